# Debian i386 with i686-linux-gnu-g++; runs its tests natively on amd64.
set(triplet i686-linux-gnu)
set(multiarch i386-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
