# What a cross build (toolchains/) changes in the programs and the tests.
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
