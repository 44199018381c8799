# Settings of the WebAssembly build (emcmake cmake): the program and the
# virtual board for the page in web/, nothing that needs the Pi.

# em++ brings its own C library headers; with -I/usr/include they clash, so
# the one header the program takes from the host is copied alone.
find_path(BCM2835_HOST_HEADER_DIR bcm2835.h PATHS /usr/include /usr/local/include
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(BCM2835_INCLUDE_DIR ${CMAKE_BINARY_DIR}/bcm2835-include)
file(COPY ${BCM2835_HOST_HEADER_DIR}/bcm2835.h DESTINATION ${BCM2835_INCLUDE_DIR})

# The tests and benchmarks run natively.
set(TOVANEL_TESTS OFF)
