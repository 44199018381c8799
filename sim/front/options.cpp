// tovanel-sim's command line. The program itself takes no arguments, so the
// options are read before main by a start-up function of the virtual board
// (glibc hands argc and argv to those as well), and the run is steered from
// the delay hook: every tick of the program begins with its 100 ms sleep.
#include "board/board.h"
#include "sim/front/capture.h"
#include "sim/front/frontend.h"
#include "sim/front/live.h"
#include "sim/sim.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace sim::front {
namespace {

// OnDelay counts a delay as a tick only when it is exactly this long; the program's other delays
// pass without moving the run on.
constexpr uint32_t TickMs = 100;
constexpr int64_t TourTicksPerView = 30;
// Far beyond any run; int64_t, since long is 32 bits on 32-bit ARM.
constexpr int64_t MaxTicks = int64_t{1} << 40;
constexpr int ViewCount = 7;
// An index into ButtonNames, where 3 is "next", and into PinButton by way of Hold.
constexpr uint8_t NextButton = 3;

constexpr const char* CpuinfoPath = "/proc/cpuinfo";
constexpr const char* ThermalPath = "/sys/class/thermal/thermal_zone0/temp";

constexpr const char* ButtonNames[5] = {"up", "prev", "light", "next", "down"};
constexpr const char* ViewNames[ViewCount] = {
    "logo", "CPU temperature graph", "bitmap", "font samples", "vector graphics", "bubbles", "text",
};

constexpr const char* Usage =
    "usage: tovanel-sim [OPTION]...\n"
    "Runs the Tovanel board demo on a virtual board in virtual time.\n"
    "\n"
    "  --ticks N             end with status 0 after N ticks (100 ms each) and\n"
    "                        print the glass\n"
    "  --tour                walk through the seven views, printing each one\n"
    "  --live                run in real time in the terminal (the default\n"
    "                        without --ticks or --tour)\n"
    "  --press BUTTON@TICK   hold BUTTON during tick TICK (1 = the first tick);\n"
    "                        BUTTON is 0..4 or up, prev, light, next, down\n"
    "  --ascii               print the glass as '#' and '.' instead of half blocks\n"
    "  --revision 0|1|2      board revision in /proc/cpuinfo (0: no Revision line)\n"
    "  --temp MILLIDEGREES   fixed SoC temperature, e.g. 48312\n"
    "  --temp-file PATH      serve the thermal zone from a host file, read anew\n"
    "                        at every reading\n"
    "  --no-thermal          no thermal zone file at all\n"
    "  --fail-init           make bcm2835_init fail as without GPIO access\n"
    "  --help                show this help\n"
    "\n"
    "Without --ticks or --tour the demo runs in real time in the terminal;\n"
    "keys 1..5 or u p l n d press a button, q ends.\n";

// One press lasts one tick: Buttons holds it at the start of this tick's sleep and releases it at
// the start of the next. Ticks count from 1, as OnDelay numbers them.
struct Press {
    uint8_t button;
    int64_t tick;
};

struct Options {
    // Empty when --ticks was not given, which differs from 0: a count of 0 prints the glass at the
    // first tick's sleep and ends there.
    std::optional<int64_t> ticks;
    bool tour = false;
    bool live = false;
    TextStyle style = TextStyle::Blocks;
    std::vector<Press> presses;
    int64_t tick = 0; // ticks begun so far
};

// A local static is built at its first use, so the options exist when Start parses into them
// before main, whatever the order of other start-up code.
Options& Opts()
{
    static Options options;
    return options;
}

std::string Help()
{
    return std::string(Usage) + "\nPictures and the wire:\n" + capture::usage();
}

// Being noreturn, it lets callers use an optional right after their check without another branch.
// Usage errors end with status 2.
[[noreturn]] void Fail(const std::string& message)
{
    std::fprintf(stderr, "tovanel-sim: %s\n%s", message.c_str(), Help().c_str());
    std::exit(2);
}

// The whole text must be one decimal number within low and high, both included. Null, empty, out
// of range and trailing characters ("12x") all give nullopt.
std::optional<int64_t> Number(const char* text, int64_t low, int64_t high)
{
    if (!text || !*text)
        return std::nullopt;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (errno || *end || value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<uint8_t> ButtonNumber(const std::string& name)
{
    for (uint8_t i = 0; i < 5; i++)
        if (name == ButtonNames[i] || name == std::to_string(i))
            return i;
    return std::nullopt;
}

// "next@5" splits at index 4 into button 3 and tick 5. Without an '@' the whole text is tried as
// the button and the tick stays empty, so it fails even when the button is valid.
Press ParsePress(const char* text)
{
    const std::string arg = text ? text : "";
    const size_t at = arg.find('@');
    const auto button = ButtonNumber(arg.substr(0, at));
    const auto tick = at == std::string::npos ? std::nullopt : Number(arg.c_str() + at + 1, 1, MaxTicks);
    if (!button || !tick)
        Fail("bad --press '" + arg + "': expected BUTTON@TICK");
    return {*button, *tick};
}

// Moves i on to the value, so the loop in Parse does not read it as an option. After the call
// argv[i] is the value, which is why the messages in Parse quote it from there. Whatever follows
// is taken, even if it begins with dashes.
const char* Value(int argc, char** argv, int& i)
{
    if (i + 1 >= argc)
        Fail(std::string("option ") + argv[i] + " needs a value");
    return argv[++i];
}

const capture::Option* CaptureOption(const std::string& name)
{
    size_t count = 0;
    const capture::Option* table = capture::options(count);
    for (size_t i = 0; i < count; i++)
        if (name == table[i].name)
            return &table[i];
    return nullptr;
}

// Options take effect in the order given, and a later --ticks replaces an earlier one while each
// --press adds to the list. --help exits as soon as it is reached, so a bad option before it still
// fails first.
void Parse(int argc, char** argv)
{
    Options& o = Opts();
    for (int i = 1; i < argc; i++) {
        const std::string opt = argv[i];
        if (opt == "--help") {
            std::fputs(Help().c_str(), stdout);
            std::exit(0);
        } else if (opt == "--ticks") {
            o.ticks = Number(Value(argc, argv, i), 0, MaxTicks);
            if (!o.ticks)
                Fail(std::string("bad tick count '") + argv[i] + "'");
        } else if (opt == "--tour") {
            o.tour = true;
        } else if (opt == "--live") {
            o.live = true;
        } else if (opt == "--press") {
            o.presses.push_back(ParsePress(Value(argc, argv, i)));
        } else if (opt == "--ascii") {
            o.style = TextStyle::Ascii;
        } else if (opt == "--revision") {
            // Indexed by the option's value, so the range given to Number must match the size of
            // this table.
            static const char* const codes[3] = {"", "0002", "000e"};
            const auto revision = Number(Value(argc, argv, i), 0, 2);
            if (!revision)
                Fail(std::string("bad revision '") + argv[i] + "': expected 0, 1 or 2");
            set_file(CpuinfoPath, cpuinfo(codes[*revision]));
        } else if (opt == "--temp") {
            const auto milli = Number(Value(argc, argv, i), -1000000, 1000000);
            if (!milli)
                Fail(std::string("bad temperature '") + argv[i] + "'");
            set_file(ThermalPath, std::to_string(*milli) + "\n");
        } else if (opt == "--temp-file") {
            redirect_file(ThermalPath, Value(argc, argv, i));
        } else if (opt == "--no-thermal") {
            // No content stands for a file that does not exist, unlike an empty string.
            set_file(ThermalPath, std::nullopt);
        } else if (opt == "--fail-init") {
            fail_init(true);
        } else if (const capture::Option* c = CaptureOption(opt)) {
            // Only an option that takes a value may consume the next argument; for the others
            // Value is not called and i stays put.
            const std::string error = capture::set(opt, c->value ? Value(argc, argv, i) : nullptr);
            if (!error.empty())
                Fail(error);
        } else {
            Fail("unknown option '" + opt + "'");
        }
    }
    // Conflicts are checked after the loop so that the order of the options does not matter. At
    // this point presses holds only those from --press; Tour adds its own later.
    if (o.tour && (o.ticks || !o.presses.empty()))
        Fail("--tour takes the buttons itself; it does not go with --ticks or --press");
    if (o.live && (o.ticks || o.tour))
        Fail("--live runs until it is ended; it does not go with --ticks or --tour");
    if (capture::drives_run() && (o.ticks || o.tour || o.live))
        Fail("--shots steers the run itself; it does not go with --ticks, --tour or --live");
}

void PrintGlass(const std::string& heading)
{
    const Options& o = Opts();
    std::string text = "== " + heading + " (backlight " + (backlight() ? "on" : "off") + ", contrast "
                       + std::to_string(contrast()) + ") ==\n";
    text += glass_text(o.style);
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

// The exit status comes from capture::finish(), so every normal end of the run in OnDelay and Tour
// has to pass through here.
[[noreturn]] void Finish()
{
    std::exit(capture::finish());
}

void Hold(uint8_t button, bool down)
{
    // PinButton is filled by the program's own set-up, which has run
    // before the first tick.
    hold(PinButton[button], down);
}

// At the start of tick t's sleep: the buttons of the ticks before are
// released, those of tick t held, so the poll after the sleep sees them.
void Buttons(int64_t t)
{
    // Releases come in a pass of their own before the holds. With the same button pressed at ticks
    // 4 and 5, a single pass could hold it for 5 and then release it for 4, depending on the order
    // in the list.
    for (const Press& p : Opts().presses)
        if (p.tick == t - 1)
            Hold(p.button, false);
    for (const Press& p : Opts().presses)
        if (p.tick == t)
            Hold(p.button, true);
}

// Views change every 30 ticks: tick 30 prints view 0, tick 60 view 1 and tick 210 view 6, where
// the run ends. That exit also keeps view within ViewNames.
void Tour(int64_t t)
{
    if (t % TourTicksPerView != 0)
        return;
    const int64_t view = t / TourTicksPerView - 1;
    PrintGlass("view " + std::to_string(view) + ": " + ViewNames[view]);
    if (view == ViewCount - 1)
        Finish();
    std::fputs("\n", stdout);
    // Dated with the current tick, which works because OnDelay calls Buttons(t) after this: the
    // button goes down in this same sleep.
    Opts().presses.push_back({NextButton, t});
}

// Runs once for each delay of the program. The checks that may end the run come first, then the
// sources of new presses, and Buttons last so that it sees what they added for this tick.
void OnDelay(uint32_t ms)
{
    if (ms != TickMs)
        return; // the controller's reset delays at start-up
    Options& o = Opts();
    const int64_t t = ++o.tick;
    if (capture::tick(t))
        Finish();
    // Tick t has only begun here, so N whole ticks are over at the start of tick N + 1: --ticks 5
    // prints at the sixth sleep.
    if (o.ticks && t == *o.ticks + 1) {
        PrintGlass("glass after " + std::to_string(*o.ticks) + " ticks");
        Finish();
    }
    if (o.tour)
        Tour(t);
    // Live is what remains when nothing else steers the run; --live itself matters only to the
    // conflict checks in Parse.
    if (!o.ticks && !o.tour && !capture::drives_run()) {
        const int button = live::tick(ms, o.style);
        if (button >= 0)
            o.presses.push_back({static_cast<uint8_t>(button), t});
    }
    Buttons(t);
}

// Parse goes first because capture::start() depends on the options it passes on, and the hook is
// set only once both have succeeded. A failure exits here, before main has run.
[[gnu::constructor]] void Start(int argc, char** argv)
{
    Parse(argc, argv);
    if (const std::string error = capture::start(); !error.empty()) {
        std::fprintf(stderr, "tovanel-sim: %s\n", error.c_str());
        std::exit(2);
    }
    // By address: GCC's UBSan on 32-bit ARM takes a function named as a
    // reference for misaligned when its address carries the Thumb bit.
    on_delay(&OnDelay);
}

} // namespace
} // namespace sim::front
