# The seam: every symbol of the program that the virtual board takes at link
# time (ld --wrap=SYMBOL sends the program's calls of SYMBOL to
# __wrap_SYMBOL, and __real_SYMBOL to the library's own). Besides these the
# program reaches the board through the seven bcm2835 functions, which the
# virtual board defines in place of the library (sim/board/pins.cpp).
#
# One row a group: the target whose every user is linked with the wraps,
# where they apply (everywhere, or outside a browser's build), the symbols.
# sim/sim.h lists what each symbol stands for and the file that defines its
# __wrap_; the test Seam.EveryWrapIsListed holds this table, that list and
# the definitions against each other.
#
# A new wrap: a row here (or a symbol in a row), its __wrap_ in the file
# that serves it, and its line in sim/sim.h's table.

# tovanel_wrap(TARGET EVERYWHERE|NOT_IN_BROWSER SYMBOL...)
function(tovanel_wrap target where)
  set_property(GLOBAL APPEND PROPERTY TOVANEL_WRAPPED_SYMBOLS ${ARGN})
  if(where STREQUAL "NOT_IN_BROWSER" AND EMSCRIPTEN)
    return()
  elseif(NOT where MATCHES "^(EVERYWHERE|NOT_IN_BROWSER)$")
    message(FATAL_ERROR "tovanel_wrap(${target}): ${where} is neither EVERYWHERE nor NOT_IN_BROWSER")
  endif()
  list(TRANSFORM ARGN PREPEND "LINKER:--wrap=" OUTPUT_VARIABLE options)
  target_link_options(${target} INTERFACE ${options})
endfunction()

# Every program holding the virtual board: its files and its clocks.
tovanel_wrap(tovanel_sim EVERYWHERE fopen)
tovanel_wrap(tovanel_sim EVERYWHERE time clock_gettime gettimeofday localtime localtime_r mktime)
# Emscripten's C library has no fopen64 of its own.
tovanel_wrap(tovanel_sim NOT_IN_BROWSER fopen64)

# The twins and the pages alone: the program's sleeps and C++ clocks, in
# virtual time; a harness holding the virtual board keeps the host's.
tovanel_wrap(tovanel_program_time EVERYWHERE usleep sleep nanosleep clock_nanosleep)
# libstdc++'s system_clock::now() and steady_clock::now(), which a
# browser's build (libc++) does not have.
tovanel_wrap(tovanel_program_time NOT_IN_BROWSER
  _ZNSt6chrono3_V212system_clock3nowEv _ZNSt6chrono3_V212steady_clock3nowEv)

# The twins: the program's main sees its own arguments alone.
tovanel_wrap(tovanel_start EVERYWHERE main)
