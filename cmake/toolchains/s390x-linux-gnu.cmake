# Debian s390x with s390x-linux-gnu-g++; runs its tests under qemu-s390x.
set(triplet s390x-linux-gnu)
set(multiarch s390x-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(qemu qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
