// Any command line of tovanel-sim (words split at NUL bytes) and any page
// address (the same bytes): each is read through the option table and the
// captures' without a crash, each error is one line, and a command line taken whole
// gives a run whose presses all come within its ticks.
#include "sim/front/captures/table.h"
#include "sim/front/run/options.h"
#include "sim/front/run/run.h"
#include "sim/sim.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what, const std::string& error)
{
    std::fprintf(stderr, "options: %s; error \"%s\"\n", what, error.c_str());
    std::abort();
}

void OneLine(const std::string& error)
{
    if (error.find('\n') != std::string::npos)
        Fail("an error of more than one line", error);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sim::front;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> words = {"tovanel-sim"};
    for (size_t start = 0; start <= bytes.size();) {
        const size_t end = std::min(bytes.find('\0', start), bytes.size());
        words.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    sim::reset();
    Run run;
    const std::string error = parse(static_cast<int>(words.size()), argv.data(), run, capture::options());
    OneLine(error);
    if (error.empty() && !run.help && !run.version && run.ticks)
        for (const Press& p : run.presses)
            if (p.tick < 1 || p.tick > *run.ticks)
                Fail("a press outside the run's ticks", std::to_string(p.tick));

    sim::reset();
    Run page;
    for (const std::string& e : parse_address(bytes, page))
        OneLine(e);
    sim::reset();
    return 0;
}
