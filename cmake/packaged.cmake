# The programs that go into the Debian package (cmake/package.cmake).
#
# What debhelper does to a package's programs: no .comment or .note section
# (the compilers' version strings, dh_strip), and the relocations bound and
# made read-only at start (the hardening flags' relro and now).
function(tovanel_packaged_program target)
  target_link_options(${target} PRIVATE LINKER:-z,relro LINKER:-z,now)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment --remove-section=.note $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()
