# A program for the Tovanel board, from one set of sources:
#
#   tovanel_add_program(NAME SOURCES...)
#
# makes NAME, the program for the Pi (linked with libbcm2835), and, where
# the virtual board is there, NAME-sim, the same objects on the virtual
# board with every option of tovanel-sim. In a browser's build (emcmake)
# it makes the page instead: NAME-web, written with index.html into the
# folder NAME-site/ as tovanel.js and tovanel.wasm.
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
include_guard(GLOBAL)

# The Pi's GPIO library; a browser's build has none.
if(NOT EMSCRIPTEN AND NOT TARGET Tovanel::bcm2835)
  find_library(BCM2835_LIBRARY NAMES libbcm2835.a bcm2835 REQUIRED)
  add_library(Tovanel::bcm2835 UNKNOWN IMPORTED)
  set_target_properties(Tovanel::bcm2835 PROPERTIES IMPORTED_LOCATION ${BCM2835_LIBRARY})
endif()

function(tovanel_add_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TWIN;PAGE;SITE;OBJECTS;ADAPTER" "LIBRARIES")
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
  # The program's own libraries first: they call the kit's.
  set(program ${arg_LIBRARIES} Tovanel::graphics Tovanel::board)

  # Compiled once, linked into each program.
  add_library(${arg_OBJECTS} OBJECT ${sources})
  target_link_libraries(${arg_OBJECTS} PUBLIC ${program})

  if(EMSCRIPTEN)
    tovanel_add_page(${arg_PAGE} ${arg_SITE} ${arg_OBJECTS} ${arg_ADAPTER} ${program})
    return()
  endif()

  add_executable(${name} $<TARGET_OBJECTS:${arg_OBJECTS}>)
  target_link_libraries(${name} PRIVATE ${program} Tovanel::bcm2835)

  # The twin: where the kit has the virtual board's front end.
  if(TARGET Tovanel::front)
    add_executable(${arg_TWIN} $<TARGET_OBJECTS:${arg_OBJECTS}>)
    target_link_libraries(${arg_TWIN} PRIVATE Tovanel::start Tovanel::front ${arg_ADAPTER} ${program} Tovanel::sim
      Tovanel::program_time)
    # A build that leaves the front end out (a cross build without libpng
    # and giflib) leaves the twins out too.
    get_target_property(left_out Tovanel::front EXCLUDE_FROM_ALL)
    if(left_out)
      set_target_properties(${arg_TWIN} PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
  endif()
endfunction()

# The page: the objects on the virtual board as WebAssembly, and the page
# around them in one HTML file, in the folder site.
function(tovanel_add_page target site objects adapter)
  add_executable(${target} $<TARGET_OBJECTS:${objects}>)
  target_link_libraries(${target} PRIVATE Tovanel::page ${adapter} ${ARGN} Tovanel::sim Tovanel::program_time)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME tovanel
    SUFFIX .js
    RUNTIME_OUTPUT_DIRECTORY ${site})
  # TOVANEL_PAGE_DIR: web/ of the source tree, or the kit's copy of it.
  set(page ${TOVANEL_PAGE_DIR}/page.html ${TOVANEL_PAGE_DIR}/page.css ${TOVANEL_PAGE_DIR}/page.js)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${page})
  file(READ ${TOVANEL_PAGE_DIR}/page.css PAGE_CSS)
  file(READ ${TOVANEL_PAGE_DIR}/page.js PAGE_JS)
  configure_file(${TOVANEL_PAGE_DIR}/page.html ${site}/index.html @ONLY)
endfunction()
