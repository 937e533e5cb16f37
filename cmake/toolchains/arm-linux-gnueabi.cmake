# Debian armel with arm-linux-gnueabi-g++; runs its tests under qemu-arm.
set(triplet arm-linux-gnueabi)
set(multiarch arm-linux-gnueabi)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(qemu qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
