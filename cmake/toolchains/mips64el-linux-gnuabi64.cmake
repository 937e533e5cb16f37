# Debian mips64el with mips64el-linux-gnuabi64-g++; runs its tests under
# qemu-mips64el.
set(triplet mips64el-linux-gnuabi64)
set(multiarch mips64el-linux-gnuabi64)
set(CMAKE_SYSTEM_PROCESSOR mips64)
set(qemu qemu-mips64el)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
