// A terminal for the live board's tests: a tmux server of the test's own,
// one window of a given size running a shell command, read back as text.
#pragma once

#include <string>

namespace test {

class Tmux {
public:
    // Starts command in a detached window of columns x rows, in dir.
    Tmux(int columns, int rows, const std::string& dir, const std::string& command);
    ~Tmux();
    Tmux(const Tmux&) = delete;
    Tmux& operator=(const Tmux&) = delete;

    static bool installed();

    // tmux send-keys arguments: key names ("Right", "C-z") or quoted text.
    void keys(const std::string& args) const;
    void resize(int columns, int rows) const;
    // The window's text, one line per row; with_colours keeps the SGR escapes.
    std::string screen(bool with_colours = false) const;
    // A tmux format of the pane, "#{alternate_on}".
    std::string format(const std::string& what) const;
    // Waits (real time, at most seconds) until the screen holds text.
    bool wait_for(const std::string& text, int seconds = 10) const;

private:
    std::string tmux(const std::string& args) const;
    std::string socket_;
};

// A shell command's standard output.
std::string output_of(const std::string& command);

} // namespace test
