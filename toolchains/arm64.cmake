# 64-bit Raspberry Pi OS (Pi 3, 4, 400, 5, 500, Zero 2 W, CM5): Debian's arm64.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(TOVANEL_TRIPLET aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -cpu cortex-a53 -L /usr/${TOVANEL_TRIPLET})
set(TOVANEL_DEB_ARCHITECTURE arm64)
set(TOVANEL_DEB_MACHINES aarch64)
set(TOVANEL_BUILD_NAME "64-bit (arm64)")
