# What a cross build (toolchains/) changes in the programs and the tests.
if(TOVANEL_STATIC_DEMO)
  # Only the demo: the virtual board finds the C library's fopen at run time
  # (dlsym), which a static program cannot do.
  target_link_options(tovanel-demo PRIVATE -static)
endif()

# ctest starts the test programs through the emulator, but the end-to-end
# tests start the programs themselves: they put the same emulator in front,
# as a shell prefix of quoted words.
if(TARGET e2e_tests AND CMAKE_CROSSCOMPILING_EMULATOR)
  set(prefix "")
  foreach(word ${CMAKE_CROSSCOMPILING_EMULATOR})
    string(APPEND prefix "'${word}' ")
  endforeach()
  target_compile_definitions(e2e_tests PRIVATE "TOVANEL_EMULATOR=\"${prefix}\"")
endif()
