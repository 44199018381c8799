# 32-bit Raspberry Pi OS on ARMv7 boards (Pi 2 and later): Debian's armhf
# (ARMv7, Thumb-2, hard float), linked against the OS's glibc (2.34 or
# newer: a Bookworm-based OS).
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(TOVANEL_TRIPLET arm-linux-gnueabihf)
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm-static -cpu cortex-a7 -L /usr/${TOVANEL_TRIPLET})
set(TOVANEL_DEB_ARCHITECTURE armhf)
set(TOVANEL_DEB_MACHINES armv7l armv8l aarch64)
set(TOVANEL_BUILD_NAME "ARMv7 (armhf)")
# On an ARMv6 CPU (Pi 1, Zero) tovanel-demo says it needs ARMv7 (cpucheck/).
set(TOVANEL_NEEDS_ARMV7 ON)
