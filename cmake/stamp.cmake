# The build stamp of the banner: each program carries the time of its own
# link. demo/stamp.cpp is compiled again just before the program is linked,
# and that object comes before the libraries on the link line, so the demo
# library's copy of the stamp is not pulled in.
function(tovanel_stamp target)
  set(object ${CMAKE_BINARY_DIR}/stamps/${target}.o)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  separate_arguments(flags UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}")
  add_custom_command(TARGET ${target} PRE_LINK
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/stamps
    COMMAND ${CMAKE_CXX_COMPILER} ${flags} ${tovanel_path_map} -I${PROJECT_SOURCE_DIR} -c ${PROJECT_SOURCE_DIR}/demo/stamp.cpp -o ${object}
    VERBATIM)
  target_link_options(${target} PRIVATE ${object})
endfunction()
