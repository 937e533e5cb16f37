# Debian mipsel with mipsel-linux-gnu-g++; runs its tests under qemu-mipsel.
set(triplet mipsel-linux-gnu)
set(multiarch mipsel-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR mipsel)
set(qemu qemu-mipsel)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
