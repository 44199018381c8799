# A program for the Tovanel board, from one set of sources:
#
#   tovanel_add_program(NAME SOURCES...)
#
# makes NAME, the program for the Pi (linked with Tovanel::gpio: libbcm2835,
# or RP1's GPIO on a Pi 5), and, where the virtual board is there, NAME-sim,
# the same objects on the virtual board with every option of tovanel-sim.
# In a browser's build (emcmake) it makes the page instead: NAME-web,
# written with index.html into the folder NAME-site/ as tovanel.js and
# tovanel.wasm.
#
# The same file serves the source tree, where Tovanel::graphics and the
# others are aliases of the project's own targets, and the installed kit
# (find_package(Tovanel)), where they are imported.
#
# Options, for programs with more to them than their sources:
#   LIBRARIES lib...  linked into every program made (the demo's library)
#   TWIN name         the twin's name instead of NAME-sim
#   PAGE name         the page's target instead of NAME-web
#   SITE dir          the page's folder instead of NAME-site/ here
#   OBJECTS name      the object library of the sources instead of NAME-objects
#   ADAPTER target    what the front ends know of the program's views; by
#                     default Tovanel::no_views, for a program without any
#
# A test of the program's pictures, for CTest (enable_testing() in the
# project's top CMakeLists.txt):
#
#   tovanel_add_picture_test(NAME PROGRAM program [OPTIONS option...]
#                            [SCRIPT file] [EXPECT picture] [STDOUT file]
#                            [REFERENCES dir])
#
# adds the test NAME: program's twin runs with the options, in virtual time
# (--ticks N), in the folder NAME.pictures/ of the build tree; each PNG it
# draws there is then compared, pixel by pixel, with the reference of the
# same name in REFERENCES (by default the folder of this CMakeLists.txt).
#   EXPECT picture    the glass at the end of the run, as picture
#   SCRIPT file       the presses of file, and its shot steps: a line
#                     "shot@40 menu.png" draws the glass after tick 40
#   STDOUT file       the twin's standard output compared with file too
# A picture that differs fails the test with one line: how many pixels
# differ, their box and the paths of the drawn picture and of a diff
# picture beside it. A reference that is missing fails the test with the
# command that makes it. TOVANEL_RENEW=1 in ctest's environment rewrites
# the references of the tests it runs from their runs instead, and each
# test says which files it rewrote (ctest --verbose shows it).
# Where the kit has no twins (the Pi's kit, a browser's) it adds nothing.
#
# The words its twin and page speak of it with (the help, the live board's
# keys line, the page's title, buttons, status and announcements):
#   TITLE words       its name; by default NAME
#   BUTTONS b0 .. b4  the five buttons (up, prev, light, next, down), each
#                     "LABEL" or "LABEL|WHAT IT DOES": LABEL on the page's
#                     button and in the keys line, WHAT IT DOES in the help
#                     and the buttons' tips (LABEL again when not given); by
#                     default the board's names of the buttons
#   CONTRAST          the program changes the contrast: the status line and
#                     the page tell it
# e.g. tovanel_add_program(clock clock.cpp TITLE "Tovanel clock"
#        BUTTONS "hour +|one hour on" prev light next "hour -|one hour back")
include_guard(GLOBAL)

# The Pi's GPIO library; a browser's build has none. Global, as this file
# is read once: programs in sibling folders, each finding the kit, link it.
if(NOT EMSCRIPTEN AND NOT TARGET Tovanel::bcm2835)
  find_library(BCM2835_LIBRARY NAMES libbcm2835.a bcm2835 REQUIRED)
  add_library(Tovanel::bcm2835 UNKNOWN IMPORTED GLOBAL)
  set_target_properties(Tovanel::bcm2835 PROPERTIES IMPORTED_LOCATION ${BCM2835_LIBRARY})
endif()

function(tovanel_add_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "CONTRAST" "TWIN;PAGE;SITE;OBJECTS;ADAPTER;TITLE" "LIBRARIES;BUTTONS")
  set(sources ${arg_UNPARSED_ARGUMENTS})
  if(NOT sources)
    message(FATAL_ERROR "tovanel_add_program(${name}): no sources")
  endif()
  if(NOT arg_TWIN)
    set(arg_TWIN ${name}-sim)
  endif()
  if(NOT arg_PAGE)
    set(arg_PAGE ${name}-web)
  endif()
  if(NOT arg_SITE)
    set(arg_SITE ${CMAKE_CURRENT_BINARY_DIR}/${name}-site)
  endif()
  if(NOT arg_OBJECTS)
    set(arg_OBJECTS ${name}-objects)
  endif()
  if(NOT arg_ADAPTER)
    set(arg_ADAPTER Tovanel::no_views)
  endif()
  if(NOT arg_TITLE)
    set(arg_TITLE ${name})
  endif()
  tovanel_program_words(${name}-words ${name} "${arg_TITLE}" "${arg_BUTTONS}" ${arg_CONTRAST})

  # The program's own libraries first: they call the kit's.
  set(program ${arg_LIBRARIES} Tovanel::graphics Tovanel::board)

  # Compiled once, linked into each program.
  add_library(${arg_OBJECTS} OBJECT ${sources})
  target_link_libraries(${arg_OBJECTS} PUBLIC ${program})

  if(EMSCRIPTEN)
    tovanel_add_page(${arg_PAGE} ${arg_SITE} ${arg_OBJECTS} "${arg_ADAPTER};${name}-words" "${arg_TITLE}" ${program})
    return()
  endif()

  add_executable(${name} $<TARGET_OBJECTS:${arg_OBJECTS}>)
  target_link_libraries(${name} PRIVATE ${program} Tovanel::gpio)

  # The twin: where the kit has the virtual board's front end.
  if(TARGET Tovanel::front)
    add_executable(${arg_TWIN} $<TARGET_OBJECTS:${arg_OBJECTS}>)
    target_link_libraries(${arg_TWIN} PRIVATE Tovanel::start Tovanel::front ${arg_ADAPTER} ${name}-words ${program} Tovanel::sim
      Tovanel::program_time Tovanel::program_files)
    # A build that leaves the front end out (a cross build without libpng
    # and giflib) leaves the twins out too.
    get_target_property(left_out Tovanel::front EXCLUDE_FROM_ALL)
    if(left_out)
      set_target_properties(${arg_TWIN} PROPERTIES EXCLUDE_FROM_ALL ON)
    else()
      set_target_properties(${name} PROPERTIES TOVANEL_TWIN ${arg_TWIN})
    endif()
  endif()
endfunction()

function(tovanel_add_picture_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PROGRAM;SCRIPT;EXPECT;STDOUT;REFERENCES" "OPTIONS")
  if(arg_UNPARSED_ARGUMENTS OR NOT arg_PROGRAM)
    message(FATAL_ERROR "tovanel_add_picture_test(${name} PROGRAM program [OPTIONS option...] [SCRIPT file] "
                        "[EXPECT picture] [STDOUT file] [REFERENCES dir]): ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(EMSCRIPTEN OR NOT TARGET Tovanel::picture_test)
    return()
  endif()
  if(NOT TARGET ${arg_PROGRAM})
    message(FATAL_ERROR "tovanel_add_picture_test(${name}): no program ${arg_PROGRAM} (tovanel_add_program)")
  endif()
  get_target_property(twin ${arg_PROGRAM} TOVANEL_TWIN)
  if(NOT twin)
    return()
  endif()
  if(NOT arg_REFERENCES)
    set(arg_REFERENCES ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  cmake_path(ABSOLUTE_PATH arg_REFERENCES)
  set(run ${arg_OPTIONS})
  if(arg_SCRIPT)
    cmake_path(ABSOLUTE_PATH arg_SCRIPT)
    list(APPEND run --script ${arg_SCRIPT})
  endif()
  # The pictures are drawn into the test's folder, by the names of their
  # references.
  foreach(file IN ITEMS ${arg_EXPECT} ${arg_STDOUT})
    if(IS_ABSOLUTE ${file})
      message(FATAL_ERROR "tovanel_add_picture_test(${name}): ${file}: a name in REFERENCES, not a path")
    endif()
  endforeach()
  if(arg_EXPECT)
    list(APPEND run --png ${arg_EXPECT})
  endif()
  set(output "")
  if(arg_STDOUT)
    set(output --stdout ${arg_STDOUT})
  endif()
  add_test(NAME ${name}
    COMMAND $<TARGET_FILE:Tovanel::picture_test> ${name} ${arg_REFERENCES} ${CMAKE_CURRENT_BINARY_DIR}/${name}.pictures
            ${output} -- $<TARGET_FILE:${twin}> ${run})
endfunction()

# The program's words (TITLE, BUTTONS, CONTRAST) as the table the front
# ends read (sim/front/run/words.h), in the object library target.
function(tovanel_program_words target name title buttons contrast)
  if(NOT buttons)
    set(buttons up prev light next down)
  endif()
  list(LENGTH buttons count)
  if(NOT count EQUAL 5)
    message(FATAL_ERROR "tovanel_add_program(${name}): BUTTONS takes the five buttons' words, not ${count}")
  endif()
  set(words "${title}")
  foreach(button IN LISTS buttons)
    string(FIND "${button}" "|" bar)
    if(bar EQUAL -1)
      list(APPEND words "${button}" "${button}")
    else()
      string(SUBSTRING "${button}" 0 ${bar} label)
      math(EXPR bar "${bar} + 1")
      string(SUBSTRING "${button}" ${bar} -1 does)
      list(APPEND words "${label}" "${does}")
    endif()
  endforeach()
  if(contrast)
    list(APPEND words contrast)
  else()
    list(APPEND words "")
  endif()
  set(table "")
  foreach(word IN LISTS words)
    string(REPLACE "\\" "\\\\" word "${word}")
    string(REPLACE "\"" "\\\"" word "${word}")
    string(APPEND table "    \"${word}\",\n")
  endforeach()
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp)
  file(CONFIGURE OUTPUT ${file} @ONLY CONTENT [=[
// The words of @name@'s twin and page, written by tovanel_add_program.
extern "C" const char* const tovanel_program_words[] = {
@table@};
]=])
  add_library(${target} OBJECT ${file})
  # The labels for the page's HTML, before its script runs.
  foreach(i RANGE 4)
    math(EXPR at "1 + 2 * ${i}")
    list(GET words ${at} label)
    tovanel_html_text(label "${label}")
    set(PAGE_LABEL${i} "${label}" PARENT_SCOPE)
  endforeach()
endfunction()

# text with &, < and " written as HTML writes them, into var.
function(tovanel_html_text var text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE "\"" "&quot;" text "${text}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

# The page: the objects on the virtual board as WebAssembly, and the page
# around them in one HTML file, in the folder site.
function(tovanel_add_page target site objects adapter title)
  add_executable(${target} $<TARGET_OBJECTS:${objects}>)
  target_link_libraries(${target} PRIVATE Tovanel::page ${adapter} ${ARGN} Tovanel::sim Tovanel::program_time
    Tovanel::program_files)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME tovanel
    SUFFIX .js
    RUNTIME_OUTPUT_DIRECTORY ${site})
  # TOVANEL_PAGE_DIR: web/ of the source tree, or the kit's copy of it.
  set(page ${TOVANEL_PAGE_DIR}/page.html ${TOVANEL_PAGE_DIR}/page.css ${TOVANEL_PAGE_DIR}/page.js)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${page})
  file(READ ${TOVANEL_PAGE_DIR}/page.css PAGE_CSS)
  file(READ ${TOVANEL_PAGE_DIR}/page.js PAGE_JS)
  # The name in the page's head and heading, before its script runs.
  tovanel_html_text(PAGE_TITLE "${title}")
  configure_file(${TOVANEL_PAGE_DIR}/page.html ${site}/index.html @ONLY)
endfunction()
