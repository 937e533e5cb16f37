# What every cross build with Debian's cross compilers shares.  The file
# for one target sets `triplet` (the compiler's prefix), `multiarch` (where
# Debian's multiarch packages put its libraries, libgtest-dev:<arch> among
# them) and, for a target that this machine cannot run, `qemu`.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER ${triplet}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${multiarch})
if(qemu)
  # The tests run the foreign programs through qemu-user, which finds the
  # target's dynamic loader and libraries under the cross compiler's root.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${qemu} -L /usr/${triplet})
endif()
