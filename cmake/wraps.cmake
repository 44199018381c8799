# Every symbol wrapped at link time, in one table (ld --wrap=SYMBOL sends a
# program's calls of SYMBOL to __wrap_SYMBOL, and __real_SYMBOL to the
# library's own).
#
# The virtual board's seam: besides the seven bcm2835 functions, which the
# virtual board defines in place of the library (sim/board/pins.cpp), the
# program reaches it through the symbols of the rows of sim/'s targets.
# sim/sim.h lists what each stands for and the file that defines its
# __wrap_; the test Seam.EveryWrapIsListed holds the rows, that list and
# the definitions in sim/ against each other.
#
# The Pi's dispatcher (pi/) and the tests' and the budgets' instruments
# have rows of their own below.
#
# A row: the target whose users are linked with the wraps, where they apply
# (EVERYWHERE, or NOT_IN_BROWSER: not in a browser's build), the symbols.
# The target's own CMakeLists.txt links them with tovanel_link_wraps(TARGET).
# A new wrap: its symbol in a row here, its __wrap_ in the file that serves
# it, and its line in the table of its header (sim/sim.h for sim/'s).
#
# A row of tovanel_interpose, of the same form, takes every caller's calls
# of its symbols, the libraries' included. Where the link holds the
# libraries' objects (TOVANEL_LINK_HOLDS_LIBRARIES: a static link, the
# ARMv6 build, and a browser's) they are wrapped; a dynamic link's shared
# libraries call past --wrap, so there the target defines the symbols under
# their own names and the executable exports them, and the dynamic linker
# binds every library's calls to them first.
include_guard(GLOBAL)

if(EMSCRIPTEN OR TOVANEL_STATIC)
  set(TOVANEL_LINK_HOLDS_LIBRARIES ON)
else()
  set(TOVANEL_LINK_HOLDS_LIBRARIES OFF)
endif()

# All of them, for the tests; those of this build, to link, each with the
# linker's option that takes it.
function(tovanel_add_row function target where option)
  if(NOT where MATCHES "^(EVERYWHERE|NOT_IN_BROWSER)$")
    message(FATAL_ERROR "${function}(${target}): ${where} is neither EVERYWHERE nor NOT_IN_BROWSER")
  endif()
  set_property(GLOBAL APPEND PROPERTY TOVANEL_ROWS_OF_${target} ${ARGN})
  if(where STREQUAL "EVERYWHERE" OR NOT EMSCRIPTEN)
    list(TRANSFORM ARGN PREPEND "${option}" OUTPUT_VARIABLE options)
    set_property(GLOBAL APPEND PROPERTY TOVANEL_WRAPS_OF_${target} ${options})
  endif()
endfunction()

function(tovanel_wrap target where)
  tovanel_add_row(tovanel_wrap ${target} ${where} "--wrap=" ${ARGN})
endfunction()

function(tovanel_interpose target where)
  if(TOVANEL_LINK_HOLDS_LIBRARIES)
    tovanel_add_row(tovanel_interpose ${target} ${where} "--wrap=" ${ARGN})
  else()
    tovanel_add_row(tovanel_interpose ${target} ${where} "--export-dynamic-symbol=" ${ARGN})
  endif()
endfunction()

# tovanel_link_wraps(TARGET [PRIVATE]): every program linked with TARGET,
# or with PRIVATE the executable TARGET alone, gets the wraps of its rows.
function(tovanel_link_wraps target)
  set(scope INTERFACE)
  if(ARGN STREQUAL "PRIVATE")
    set(scope PRIVATE)
  endif()
  get_property(options GLOBAL PROPERTY TOVANEL_WRAPS_OF_${target})
  if(NOT options)
    message(FATAL_ERROR "tovanel_link_wraps(${target}): cmake/wraps.cmake has no row for it")
  endif()
  list(TRANSFORM options PREPEND "LINKER:")
  target_link_options(${target} ${scope} ${options})
endfunction()

# tovanel_wrap_flags(TARGET VAR): the wraps of TARGET's rows as one flag of
# the compiler's driver, "-Wl,--wrap=a,--wrap=b", for pkg-config's Libs.
function(tovanel_wrap_flags target var)
  get_property(options GLOBAL PROPERTY TOVANEL_WRAPS_OF_${target})
  list(JOIN options "," flags)
  set(${var} "-Wl,${flags}" PARENT_SCOPE)
endfunction()

# --- the Pi (pi/) -------------------------------------------------------------

# The six pin calls, taken by the dispatcher in front of libbcm2835 for
# RP1's GPIO (pi/dispatch.cpp); Tovanel::gpio links them.
tovanel_wrap(tovanel_gpio EVERYWHERE
  bcm2835_init bcm2835_gpio_fsel bcm2835_gpio_set_pud bcm2835_gpio_set bcm2835_gpio_clr bcm2835_gpio_lev)

# --- the virtual board (sim/) ----------------------------------------------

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

# The twins and the pages alone: every way of opening a file, for the
# libraries' calls too (std::ifstream's in libstdc++). fopen and fopen64 are
# the virtual board's own rows above; in a dynamic link these define them
# again, for the shared libraries' calls.
tovanel_interpose(tovanel_program_files EVERYWHERE open openat fopen)
# glibc's 64-bit names and _FORTIFY_SOURCE's checked forms.
tovanel_interpose(tovanel_program_files NOT_IN_BROWSER
  open64 openat64 __open_2 __open64_2 __openat_2 __openat64_2 fopen64)
# And every way of asking after a file, for std::filesystem's too.
tovanel_interpose(tovanel_program_files EVERYWHERE stat lstat fstatat access faccessat)
tovanel_interpose(tovanel_program_files NOT_IN_BROWSER stat64 lstat64 fstatat64)

# The twins: the program's main sees its own arguments alone.
tovanel_wrap(tovanel_start EVERYWHERE main)

# --- instruments of the tests and the budgets --------------------------------

# The heap test: the allocator, and the seven bcm2835 functions to tell the
# program's allocations from the virtual board's (tests/heap/heap_test.cpp).
tovanel_wrap(heap_tests EVERYWHERE malloc calloc realloc)
tovanel_wrap(heap_tests EVERYWHERE bcm2835_init bcm2835_gpio_fsel bcm2835_gpio_set_pud bcm2835_delay
  bcm2835_gpio_set bcm2835_gpio_clr bcm2835_gpio_lev)
# The budgets' count of the bytes that text and bitmap cells write:
# LCD_PrintXY and LCD_DrawBitmap (bench/budget/driver.cpp).
tovanel_wrap(tovanel-budget-cells EVERYWHERE _Z11LCD_PrintXYhhPKh _Z14LCD_DrawBitmaphhPKh)
