# Debian ppc64el with powerpc64le-linux-gnu-g++; runs its tests under
# qemu-ppc64le.
set(triplet powerpc64le-linux-gnu)
set(multiarch powerpc64le-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(qemu qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
