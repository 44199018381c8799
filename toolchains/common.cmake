# Shared part of the toolchain files: Debian's cross compiler for the
# triplet, its libraries under /usr/<triplet> and the multiarch packages of
# that architecture (libbcm2835-dev, libgtest-dev) under /usr.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER ${TOVANEL_TRIPLET}-g++)
set(CMAKE_C_COMPILER ${TOVANEL_TRIPLET}-gcc)
set(CMAKE_LIBRARY_ARCHITECTURE ${TOVANEL_TRIPLET})
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${TOVANEL_TRIPLET} /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
