// The virtual board: what tests and tovanel-sim see of the pins, the LCD
// controller, the buttons, the virtual files and the glass.
//
// The program reaches the board only through the seven bcm2835 functions;
// the virtual board defines them over this model, so whatever the program
// does to the pins is what lands here.
//
// Names throughout sim/: a function that a header declares is snake_case
// (lcd(), program_name()), a function of a file's own, in its unnamed
// namespace, PascalCase (TryOutputs()); so are types, constants and a
// file's own variables. Locals and members are snake_case, a class's
// private members ending in '_'.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sim/board/command_log.h"
#include "sim/board/command_set.h"

// --- the seam --------------------------------------------------------------
//
// Besides the seven bcm2835 functions, which the virtual board defines in
// place of the library's (sim/board/pins.cpp), the program reaches it
// through these symbols: every program holding the virtual board is linked
// with --wrap for them, declared in one table, cmake/wraps.cmake. Each, the
// file that defines its __wrap_ (for an interposed symbol, its __wrap_ or,
// in a dynamic link, the symbol itself), and what the program gets from it:
//
//   fopen                                  sim/board/files.cpp          the virtual files (set_file)
//   fopen64                                sim/board/files.cpp          the same, as glibc names it for
//                                                                       large-file builds
//   time                                   sim/board/clock.cpp          the time of day in virtual time
//   clock_gettime                          sim/board/clock.cpp          the same; the monotonic clocks
//                                                                       are now_ms()
//   gettimeofday                           sim/board/clock.cpp          the time of day in virtual time
//   localtime                              sim/board/clock.cpp          the zone is UTC
//   localtime_r                            sim/board/clock.cpp          the zone is UTC
//   mktime                                 sim/board/clock.cpp          the zone is UTC
//   usleep                                 sim/board/program_time.cpp   a bcm2835_delay: a tick
//   sleep                                  sim/board/program_time.cpp   a bcm2835_delay: a tick
//   nanosleep                              sim/board/program_time.cpp   a bcm2835_delay: a tick (and
//                                                                       std::this_thread::sleep_for)
//   clock_nanosleep                        sim/board/program_time.cpp   a bcm2835_delay: a tick
//   _ZNSt6chrono3_V212system_clock3nowEv   sim/board/program_time.cpp   std::chrono::system_clock::now()
//                                                                       in virtual time
//   _ZNSt6chrono3_V212steady_clock3nowEv   sim/board/program_time.cpp   std::chrono::steady_clock::now()
//                                                                       in virtual time
//   open                                   sim/board/program_files.cpp  the virtual files, by descriptor
//   openat                                 sim/board/program_files.cpp  the same, from a folder
//   open64                                 sim/board/program_files.cpp  open, as glibc names it for
//                                                                       large-file builds
//   openat64                               sim/board/program_files.cpp  openat, the same
//   __open_2                               sim/board/program_files.cpp  open, checked by _FORTIFY_SOURCE
//   __open64_2                             sim/board/program_files.cpp  open64, the same
//   __openat_2                             sim/board/program_files.cpp  openat, the same
//   __openat64_2                           sim/board/program_files.cpp  openat64, the same
//   fopen                                  sim/board/program_files.cpp  in a dynamic link, fopen for the
//                                                                       shared libraries' calls
//   fopen64                                sim/board/program_files.cpp  the same for fopen64
//                                                                       (std::ifstream's)
//   stat                                   sim/board/program_files.cpp  a virtual file as a read-only
//                                                                       regular file of its size, or
//                                                                       missing (std::filesystem's)
//   lstat                                  sim/board/program_files.cpp  the same (no file is a link)
//   fstatat                                sim/board/program_files.cpp  the same, from a folder
//   access                                 sim/board/program_files.cpp  a virtual file there and readable
//                                                                       only, or missing
//   faccessat                              sim/board/program_files.cpp  the same, from a folder
//   stat64                                 sim/board/program_files.cpp  stat, as glibc names it for
//                                                                       large-file builds (libstdc++'s
//                                                                       on 32-bit ARM)
//   lstat64                                sim/board/program_files.cpp  lstat, the same
//   fstatat64                              sim/board/program_files.cpp  fstatat, the same
//   main                                   sim/front/cli/start.cpp      the twin's options read first;
//                                                                       the program's main gets those
//                                                                       after --
//
// The sleeps and the C++ clocks are the twins' and the pages' alone
// (tovanel_program_time), so are the other ways of opening a file and of
// asking after one (tovanel_program_files), main the twins'
// (tovanel_start): a harness linked with the virtual board keeps the
// host's waits, files and its own main.

namespace sim {

// --- the whole board -------------------------------------------------------

// Back to power-on: pins unconfigured, controller in its reset state with
// RAM cleared, clock at 0, no trace, buttons released, bcm2835_init
// succeeding, the virtual files at their defaults. Tests call it first.
void reset();

// Virtual time in milliseconds, advanced only by bcm2835_delay.
uint64_t now_ms();

// bcm2835_init returns 0 (after a message on stderr, like the library)
// while this is set.
void fail_init(bool fail);

// Called at the start of every bcm2835_delay, before the clock moves,
// with the requested milliseconds. Empty function: none.
void on_delay(std::function<void(uint32_t ms)> hook);

// --- the program's ticks ---------------------------------------------------

// What a front end calls a tick (the moment to take a picture, play a
// press, check the end of a run) is a sleep of the program, of any length:
// every bcm2835_delay except those of a reset of the LCD controller, from
// the fall of its reset line until it takes its first byte after it (the
// driver's reset pulse and recovery). A program looping on 50 ms, 100 ms
// (the demo) or 1 s sleeps gets one tick a sleep; one that never resets
// the controller gets a tick at every sleep.
//
// Called at the start of each tick's sleep, after the delay hook and before
// the clock moves, with the tick's number (1 the first) and the sleep's
// length. nullptr: none. reset() clears it.
using TickHook = void (*)(uint64_t tick, uint32_t ms);
void on_tick(TickHook hook);
// Ticks begun since reset().
uint64_t ticks();

// A program that draws without ever sleeping gets no tick, and a front end
// waiting for one would wait for ever. Called once when the program has
// completed SleeplessFrames pictures (Controller::frames) since its latest
// tick began, or since reset() before the first: no program that sleeps
// between its pictures comes near it. nullptr: none. reset() clears it.
constexpr uint32_t SleeplessFrames = 10000;
using SleeplessHook = void (*)();
void on_sleepless(SleeplessHook hook);

// --- pins ------------------------------------------------------------------

enum class Call : uint8_t { Init, Fsel, SetPud, Set, Clr, Lev, Delay };

struct TraceEntry {
    Call call;
    uint8_t pin;   // 0 for Init and Delay
    uint32_t arg;  // mode for Fsel, pud for SetPud, level read for Lev,
                   // ms for Delay, result for Init, 0 otherwise
    bool operator==(const TraceEntry&) const = default;
};

// Recording is off after reset(); while on, every call of the seven
// functions is appended. The trace is for tests and grows without bound
// (about 80,000 entries a tick of the demo): long runs leave it off and use
// observe_pins instead.
void record(bool on);
const std::vector<TraceEntry>& trace();
void clear_trace();

enum class Fsel : uint8_t { Unset, Input, Output };
enum class Pull : uint8_t { None, Down, Up };

struct Pin {
    Fsel fsel;
    Pull pull;
    bool level;    // what bcm2835_gpio_lev would read now
    bool driven;   // an output that has been set or cleared at least once
};
Pin pin(uint8_t gpio);

// A push-button between the pin and ground: held, it reads low whatever the
// pull; released, an input with pull-up reads high.
void hold(uint8_t gpio, bool down);

// --- the board's wiring ----------------------------------------------------

// The lines from the Pi's header (BCM GPIO numbers) to the LCD controller
// and the backlight.
constexpr uint8_t LineA0 = 7;
constexpr uint8_t LineSelect = 8;
constexpr uint8_t LineData = 10;
constexpr uint8_t LineClock = 11;
constexpr uint8_t LineReset = 25;
constexpr uint8_t LineBacklight = 18;

// The five push-buttons, by the names on the board: button i is bit 1 << i
// of the program's button mask.
constexpr int ButtonCount = 5;
constexpr std::array<const char*, ButtonCount> ButtonNames = {"up", "prev", "light", "next", "down"};
// The button of a name of ButtonNames or of its number "0".."4".
std::optional<int> button_named(const std::string& name);

// The board's revision, as the virtual Pi's /proc/cpuinfo states it: 1 for
// the first boards (codes 0002 and 0003, also with the warranty and
// over-voltage flags), 2 for every later one. A cpuinfo without a Revision
// line, or none at all, leaves the header as on the first boards.
int board_revision();
// The GPIO of button 0..4 on this board: button 1 is wired to GPIO 21 on a
// revision 1 board and to GPIO 27 on every later one.
uint8_t button_line(int button);
// Holds button 0..4 of the board down, or lets it go.
void press(int button, bool down);

// Every line of the board, named as the program names its pin.
struct Line {
    const char* name; // "PinLcdData", "PinButton1"
    uint8_t gpio;
};
constexpr size_t LineCount = 6 + ButtonCount;
// The buttons' lines as this board's revision wires them.
std::array<Line, LineCount> lines();

// Pin calls that the real GPIO block would not honour. A set or clear of a
// pin that is not an output only changes its output latch; the line follows
// the latch once the pin is made an output.
struct PinFaults {
    uint32_t before_init = 0; // pin calls while bcm2835_init has not succeeded
    uint32_t not_output = 0;  // set or clear of a pin that is not an output
    uint32_t bad_pin = 0;     // GPIO number above 53
    bool operator==(const PinFaults&) const = default;
};
PinFaults pin_faults();

// Called after each call of the seven functions took effect, with the entry
// the trace would get; for captures of the wire that must not grow with the
// run. nullptr: none. Kept across reset().
using PinObserver = void (*)(const TraceEntry& call);
void observe_pins(PinObserver observer);

// --- the LCD controller ----------------------------------------------------

struct Faults {
    uint32_t short_bytes = 0;     // deselected in the middle of a byte
    uint32_t deselected_bits = 0; // rising clock edges while not selected
    uint32_t unknown_commands = 0;
    uint32_t column_overflow = 0; // data byte with the column past 131
    uint32_t bad_page = 0;        // page address 9..15
    uint32_t total() const
    {
        return short_bytes + deselected_bits + unknown_commands + column_overflow + bad_page;
    }
};

// The display RAM: 132 columns of 9 pages, page 8 the icon row.
constexpr uint8_t ColumnCount = 132;
constexpr uint8_t PageCount = 9;

struct Controller {
    std::array<std::array<uint8_t, ColumnCount>, PageCount> ram{}; // [page][column]
    uint8_t column = 0, page = 0, start_line = 0;
    bool seg_reversed = false, com_reversed = false;
    bool all_on = false, inverse = false, display_on = false;
    bool bias_1_7 = false;
    uint8_t power = 0;       // booster 4, regulator 2, follower 1
    uint8_t ratio = 4;       // regulator resistor ratio
    uint8_t volume = 32;     // electronic volume, 6 bits
    uint8_t apc = 0x90;      // advanced program control parameter
    bool in_reset = false;   // reset pin held low
    uint32_t hw_resets = 0;  // falling edges of the reset pin
    CommandLog commands;     // the command bytes taken, parameters included
    uint64_t data_bytes = 0;
    uint32_t frames = 0;     // data writes that completed page 7, column 131
    Faults faults;
};
const Controller& lcd();

// A byte the controller took, as it decoded it.
struct TakenByte {
    bool data;              // display data (A0 high); the rest is for command bytes
    uint8_t byte;
    const Command* command; // its row of CommandSet; nullptr: no command the chip knows
    bool parameter;         // the value of that two-byte command, not a command of its own
};

// Called for every byte the controller takes, after it took effect.
// nullptr: none. Kept across reset().
using ByteObserver = void (*)(const TakenByte& taken);
void observe_bytes(ByteObserver observer);

// --- what a person sees ----------------------------------------------------

// The panel: PanelColumns x PanelRows pixels on segments 127..0 and commons
// 0..63 (glass.cpp), which the segment-reversed setting puts at RAM columns
// GlassColumnOffset..ColumnCount - 1. The virtual board's own numbers,
// kept apart from the program's: each is the other's check.
constexpr uint8_t PanelColumns = 128;
constexpr uint8_t PanelRows = 64;
constexpr uint8_t PanelPages = PanelRows / 8;
constexpr uint8_t GlassColumnOffset = ColumnCount - PanelColumns;
constexpr size_t GlassBytes = size_t{PanelColumns} * PanelPages;
using Glass = std::array<uint8_t, GlassBytes>;

// The glass in the framebuffer's layout (pixel (x, y) = bit y % 8 of byte
// x * PanelPages + y / 8), derived from the controller's RAM through its
// display settings. Blank while the display is off or the power is not
// fully on.
Glass glass();
bool glass_pixel(uint8_t x, uint8_t y);
bool backlight(); // level of the backlight pin
uint8_t contrast(); // electronic volume

// --- the time of day -------------------------------------------------------

// The program's time, clock_gettime, gettimeofday, localtime, localtime_r
// and mktime read virtual time (every program holding the virtual board is
// linked with --wrap for them): the time of day starts at the clock's start
// and moves with now_ms(), the monotonic clocks are now_ms() itself, the
// zone is UTC. In the twins and the pages (tovanel_program_time) so do the
// program's calls of libstdc++'s std::chrono::system_clock::now() and
// steady_clock::now(), and its sleeps (usleep, sleep, nanosleep,
// clock_nanosleep) are bcm2835_delay's, ticks of virtual time.
constexpr int64_t DefaultClockStart = 1798135200; // 2026-12-24T18:00:00 UTC
// Unix seconds of the virtual time 0; reset() sets DefaultClockStart.
void set_clock_start(int64_t unix_seconds);
int64_t clock_start();
// The host's monotonic clock in milliseconds, which the wraps hide from
// everything linked with the virtual board: for front ends that keep a run
// in step with real time.
int64_t host_monotonic_ms();

// --- virtual files ---------------------------------------------------------

constexpr const char* CpuinfoPath = "/proc/cpuinfo";
constexpr const char* ThermalPath = "/sys/class/thermal/thermal_zone0/temp";
constexpr const char* LoadavgPath = "/proc/loadavg";

// The program's fopen of CpuinfoPath, ThermalPath and LoadavgPath reads
// these instead of the host's; the thermal zone and the load drift with
// virtual time. In the twins and the pages (tovanel_program_files) so do
// open, openat and their 64-bit and _FORTIFY_SOURCE forms, wherever they
// are called from: std::ifstream and std::fstream of libstdc++ included;
// and stat, lstat, fstatat, access, faccessat (and glibc's stat64, lstat64,
// fstatat64) see a virtual file as a read-only regular file of its size,
// std::filesystem's status, exists and file_size included.
// std::nullopt: the file does not exist. Any other path goes to the host.
void set_file(const std::string& path, std::optional<std::string> content);
// A /proc/cpuinfo as a Pi's kernel writes it, with the given code on its
// "Revision" line ("000e" after reset); an empty code leaves the line out.
std::string cpuinfo(const std::string& revision);
// The /proc/cpuinfo of a first board of revision 1 or 2 ("0002", "000e"), or
// for 0 one without a Revision line.
std::string cpuinfo_of_revision(int revision);
// Serves the host file host_path in place of path, read afresh at every
// open as read_host_file() reads it, at most SmallFileLimit bytes; a host
// file that is missing, or that it refuses, is a missing file.
void redirect_file(const std::string& path, const std::string& host_path);

// The kernel's small files (cpuinfo, a thermal zone) hold a few hundred
// bytes; sysfs gives its files a size of 4096.
constexpr size_t SmallFileLimit = 4096;
// A host file read whole, as the kernel's small files are read: a regular
// file only (a FIFO, a device or a folder is refused at once, never waited
// on), of at most limit bytes. True with its bytes in text; false with the
// reason in error, "is a FIFO, not a file", and errno set.
bool read_host_file(const std::string& path, size_t limit, std::string& text, std::string& error);
// Virtual files (streams and descriptors) that the program opened and has
// not closed yet. reset() does not touch it: a file left open stays counted.
uint32_t open_streams();

// Whether path is a virtual file (one of set_file's and redirect_file's, or
// a default); the others are the host's.
bool is_virtual_file(const char* path);
// The virtual file at path opened as open(2) with these flags opens it: a
// descriptor of a read-only file in memory holding its contents now, or -1
// with errno (EACCES for writing, ENOENT for a missing file). A path that
// is not virtual is ENOENT.
int open_virtual_file(const char* path, int flags);
// The same as a stream, as fopen opens it: nullptr with errno on failure.
FILE* fopen_virtual_file(const char* path, const char* mode);
// The size that stat (program_files.cpp) gives the virtual file at path, as
// the Pi's kernel gives its own: 0 for a file of /proc and a page (4096)
// for one of /sys, whatever an open reads there; the length of what an
// open would read now for a file of any other place. False with errno as
// open_virtual_file's for a missing file (ENOENT) or a refused one.
bool virtual_file_size(const char* path, size_t& size);

} // namespace sim
