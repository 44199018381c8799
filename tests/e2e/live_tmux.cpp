/*
 * Drives tmux through one shell command per call and takes whatever that command prints. The calls
 * on one object meet at the same server through the socket path set in the constructor, the only
 * state kept. Errors are dropped, so a failed command reads as empty text and shows up in a test
 * as a wait that times out.
 */
#include "e2e/live_tmux.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace test {

std::string output_of(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

namespace {

// One word for sh, whatever it holds.
std::string Quoted(const std::string& text)
{
    std::string out = "'";
    // A quote closes the word, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace

bool Tmux::installed()
{
    return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

Tmux::Tmux(int columns, int rows, const std::string& dir, const std::string& command)
{
    // The server's socket in the test's own folder, which goes with it: a
    // socket in tmux's folder of the user would outlive the server.
    socket_ = dir + "/tmux.socket";
    // No status line: the window is the terminal, row for row.
    const std::string conf = dir + "/tmux.conf";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // tmux reads it.
    std::ofstream(conf) << "set -g status off\nset -g escape-time 0\n";
    tmux("-f '" + conf + "' new-session -d -s board -x " + std::to_string(columns) + " -y " + std::to_string(rows)
         + " -c " + Quoted(dir) + " " + Quoted(command));
}

Tmux::~Tmux()
{
    tmux("kill-server");
}

std::string Tmux::tmux(const std::string& args) const
{
    return output_of("tmux -S " + Quoted(socket_) + " " + args + " 2>/dev/null");
}

void Tmux::keys(const std::string& args) const
{
    // args reach sh unquoted, so the caller's own quotes group words: 'stty -a' Enter is two
    // arguments.
    tmux("send-keys -t board " + args);
}

void Tmux::resize(int columns, int rows) const
{
    tmux("resize-window -t board -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

std::string Tmux::screen(bool with_colours) const
{
    return tmux(std::string("capture-pane -p ") + (with_colours ? "-e " : "") + "-t board");
}

std::string Tmux::format(const std::string& what) const
{
    // Without the quotes sh would take #{ as the start of a comment.
    std::string out = tmux("display-message -p -t board '" + what + "'");
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

bool Tmux::wait_for(const std::string& text, int seconds) const
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // Text that spans two rows never matches, as a newline parts them.
    while (std::chrono::steady_clock::now() < end) {
        if (screen().find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

} // namespace test
