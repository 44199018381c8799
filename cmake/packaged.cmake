# The programs that go into the Debian package (cmake/package.cmake).
#
# What debhelper does to a package's programs: no .comment or .note section
# (the compilers' version strings, dh_strip), and the relocations bound and
# made read-only at start (the hardening flags' relro and now).
# The kit's libraries lose the same sections (cmake/kit.cmake).
set(tovanel_unneeded_sections .comment .note)
list(TRANSFORM tovanel_unneeded_sections PREPEND --remove-section= OUTPUT_VARIABLE tovanel_remove_unneeded)

function(tovanel_packaged_program target)
  target_link_options(${target} PRIVATE LINKER:-z,relro LINKER:-z,now)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} ${tovanel_remove_unneeded} $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()
