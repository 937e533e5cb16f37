# A cross build with Debian's cross compilers, for the architecture whose
# GNU triplet is REGULA_FALSI_TRIPLET (each cross preset sets it to its own
# name); cmake/architectures gives that architecture's Debian name,
# multiarch folder, emulator and whether the proof's fast path is on.
set(CMAKE_SYSTEM_NAME Linux)
# try_compile reads this file again, in a project of its own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES REGULA_FALSI_TRIPLET)

file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../architectures lines REGEX "^[^#]")
foreach(line IN LISTS lines)
  string(REGEX MATCHALL "[^ ]+" fields "${line}")
  list(GET fields 1 line_triplet)
  if(line_triplet STREQUAL REGULA_FALSI_TRIPLET)
    set(triplet ${line_triplet})
    list(GET fields 0 debian_arch)
    list(GET fields 2 multiarch)
    list(GET fields 3 qemu)
    list(GET fields 4 fast_path)
  endif()
endforeach()
if(NOT triplet)
  message(FATAL_ERROR "cmake/architectures has no line for the triplet "
                      "\"${REGULA_FALSI_TRIPLET}\" (set REGULA_FALSI_TRIPLET)")
endif()

string(REGEX MATCH "^[^-]+" CMAKE_SYSTEM_PROCESSOR ${triplet})
set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)
# Where Debian's multiarch packages put the target's libraries:
# libgtest-dev:<arch> and libmpfi-dev:<arch> among them.
set(CMAKE_LIBRARY_ARCHITECTURE ${multiarch})

# Where apt cannot install a library of the target beside this machine's
# own (its libc6 lags the machine's), .ci/install unpacks the packages into
# a folder of their own.  The build finds and links them there, and the
# emulator loads them from there.
set(sysroot /opt/regula-falsi-sysroot/${debian_arch})
if(EXISTS ${sysroot})
  list(APPEND CMAKE_FIND_ROOT_PATH ${sysroot})
  # As system headers, whose warnings are not the project's.
  foreach(language C CXX)
    string(APPEND CMAKE_${language}_FLAGS_INIT
           " -isystem ${sysroot}/usr/include/${multiarch} -isystem ${sysroot}/usr/include")
  endforeach()
  set(libraries ${sysroot}/usr/lib/${multiarch})
  string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -L${libraries} -Wl,-rpath-link,${libraries}")
  string(APPEND CMAKE_SHARED_LINKER_FLAGS_INIT " -L${libraries} -Wl,-rpath-link,${libraries}")
endif()

# The default of the option; a -D on the command line still wins.
if(fast_path STREQUAL "off")
  set(REGULA_FALSI_FAST_PATH OFF CACHE BOOL "Prove signs in binary64 interval arithmetic before MPFI")
endif()

if(NOT qemu STREQUAL "-")
  # The tests run the foreign programs through qemu-user.  Where apt has
  # installed the target's C library (libmpfi-dev:<arch> brings it), qemu
  # runs them with that library's own dynamic loader: the cross compiler's
  # loader is of another build and, mixed with it, aborts.  Elsewhere the
  # loader and C library are the cross compiler's own, under its root.
  # In the cache, so that tools/compare-architectures runs the program the
  # way the tests do.
  if(EXISTS /lib/${multiarch}/libc.so.6)
    set(emulator ${qemu})
  else()
    set(emulator ${qemu} -L /usr/${triplet})
  endif()
  if(EXISTS ${sysroot})
    list(APPEND emulator -E LD_LIBRARY_PATH=${libraries})
  endif()
  set(CMAKE_CROSSCOMPILING_EMULATOR "${emulator}" CACHE STRING
      "The command that runs the target's programs on this machine" FORCE)
endif()
