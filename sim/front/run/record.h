// Presses on file: one BUTTON@TICK a line, written by the live board's
// --record and read by --script, so that a live run replays in virtual time.
// A script may also take pictures: "shot@TICK FILE" a line.
#pragma once

#include "sim/front/run/file_identity.h"
#include "sim/front/run/run.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace sim::front {

// The line of a press, "next@12".
std::string press_line(const Press& p);
// The word of a shot step of tick, "shot@40" (its line: the word, a blank
// and the picture's file).
std::string shot_word(int64_t tick);

// A script longer than any run's record needs is no script.
constexpr size_t ScriptLimit = size_t{1} << 20;

// Appends the presses of the script at path; false with the reason (the
// line number first) when the file cannot be read, is not a regular file of
// at most ScriptLimit bytes, holds a byte that is not text or a line that is
// not a press. Blank lines and text from '#' on are skipped.
// The tick count of a record ("# ended after N ticks", as the recorder
// writes it) goes to ticks, when given; the shot steps go to shots, and
// without shots a shot step is a bad line.
bool read_script(const std::string& path, std::vector<Press>& presses, std::string& error,
                 std::optional<int64_t>* ticks = nullptr, std::vector<ShotStep>* shots = nullptr);
// The same for a script's text.
bool parse_script(const std::string& text, std::vector<Press>& presses, std::string& error,
                  std::optional<int64_t>* ticks = nullptr, std::vector<ShotStep>* shots = nullptr);

// A record being written: each press is flushed as it comes, so that a run
// ended by a signal keeps its presses.
class Recorder {
public:
    bool open(const std::string& path);
    void add(const Press& p);
    // The closing comment: how many ticks the glass had shown at the end.
    // Empty, or why the record was not kept: the first write that failed,
    // or the file gone from its path.
    std::string close(int64_t ticks);
    ~Recorder();

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    FileIdentity identity_;
    int failed_ = 0; // the errno of the first write that failed
};

} // namespace sim::front
