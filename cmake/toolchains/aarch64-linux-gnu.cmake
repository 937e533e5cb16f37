# Debian arm64 with aarch64-linux-gnu-g++; runs its tests under qemu-aarch64.
set(triplet aarch64-linux-gnu)
set(multiarch aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(qemu qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
