# What a cross build (toolchains/) changes in the tests: ctest starts the
# test programs through the target's emulator, and the end-to-end tests
# start tovanel-demo and tovanel-sim through it too. They are given a small
# script in the program's place that starts the program under the emulator,
# so that popen, execv, a shell's exec and the signals sent to the process
# all reach the program as they do on the PC.
#
# tovanel_program_path(VAR target) sets VAR to the path the tests start the
# program by.
function(tovanel_program_path var target)
  if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(${var} "$<TARGET_FILE:${target}>" PARENT_SCOPE)
    return()
  endif()
  set(words "")
  foreach(word ${CMAKE_CROSSCOMPILING_EMULATOR} "$<TARGET_FILE:${target}>")
    string(APPEND words "'${word}' ")
  endforeach()
  set(script ${CMAKE_BINARY_DIR}/emulated/${target})
  file(GENERATE OUTPUT ${script}
       CONTENT "#!/bin/sh\n# ${target} of this build, under the target's emulator.\nexec ${words}\"$@\"\n"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(${var} ${script} PARENT_SCOPE)
endfunction()
