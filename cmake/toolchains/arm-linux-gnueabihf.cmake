# Debian armhf with arm-linux-gnueabihf-g++; runs its tests under qemu-arm.
set(triplet arm-linux-gnueabihf)
set(multiarch arm-linux-gnueabihf)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(qemu qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
