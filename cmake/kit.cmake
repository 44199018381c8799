# The kit, for programs of the board's owners: `cmake --install BUILD
# --component kit` puts the headers (<tovanel/lcd.h>, <tovanel/board.h>),
# the graphics and board libraries, where this build has them the virtual
# board and tovanel-sim's front end (or, in a browser's build, the page's),
# the CMake package (find_package(Tovanel), with tovanel_add_program from
# cmake/program.cmake) and a pkg-config file for the Pi's program.
include(CMakePackageConfigHelpers)

set(kit_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Tovanel)

install(FILES graphics/lcd.h board/board.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tovanel COMPONENT kit)
install(TARGETS tovanel_graphics tovanel_board EXPORT TovanelTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT kit)
install(EXPORT TovanelTargets NAMESPACE Tovanel:: DESTINATION ${kit_cmake_dir}
        FILE tovanel-targets.cmake COMPONENT kit)

configure_package_config_file(cmake/tovanel-config.cmake.in ${CMAKE_BINARY_DIR}/kit/tovanel-config.cmake
                              INSTALL_DESTINATION ${kit_cmake_dir})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/kit/tovanel-config-version.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/kit/tovanel-config.cmake ${CMAKE_BINARY_DIR}/kit/tovanel-config-version.cmake
        cmake/program.cmake DESTINATION ${kit_cmake_dir} COMPONENT kit)

# pkg-config, for the Pi's program of a build without CMake:
#   g++ clock.cpp $(pkg-config --cflags --libs tovanel)
# Its prefix is found from the file's own place, so that the kit can be
# installed under any prefix.
file(RELATIVE_PATH pc_prefix /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
set(pc_prefix "\${pcfiledir}/${pc_prefix}")
string(REGEX REPLACE "/$" "" pc_prefix "${pc_prefix}")
configure_file(cmake/tovanel.pc.in ${CMAKE_BINARY_DIR}/kit/tovanel.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/kit/tovanel.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT kit)
