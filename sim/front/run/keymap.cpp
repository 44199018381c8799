#include "sim/front/run/keymap.h"

#include <iterator>

namespace sim::front {
namespace {

// The buttons of the board by their own names' letters and numbers, the
// arrows (up and down the contrast, left and right the view), and the keys
// that a contrast or a light switch suggests; the arrows, Space and the
// symbols are the ones the help names.
constexpr KeyBinding Bindings[] = {
    {"1", {Action::Button, 0}},    {"u", {Action::Button, 0}},     {"+", {Action::Button, 0}, true},
    {"=", {Action::Button, 0}},    {"ArrowUp", {Action::Button, 0}, true},
    {"2", {Action::Button, 1}},    {"p", {Action::Button, 1}},     {"ArrowLeft", {Action::Button, 1}, true},
    {"3", {Action::Button, 2}},    {"l", {Action::Button, 2}},     {" ", {Action::Button, 2}, true},
    {"b", {Action::Button, 2}, true},
    {"4", {Action::Button, 3}},    {"n", {Action::Button, 3}},     {"ArrowRight", {Action::Button, 3}, true},
    {"5", {Action::Button, 4}},    {"d", {Action::Button, 4}},     {"-", {Action::Button, 4}, true},
    {"_", {Action::Button, 4}},    {"ArrowDown", {Action::Button, 4}, true},
    {"s", {Action::Save}},         {"S", {Action::Save}},
    {"q", {Action::Quit}},         {"Q", {Action::Quit}},          {"\x03", {Action::Quit}}, // Ctrl-C
    {"Escape", {Action::Quit}},
};

// A key's name in the help, in the style asked for. The keys line names the
// arrows by a character each, so that it fits 80 columns in ASCII too.
std::string KeyName(std::string_view key, KeyStyle style)
{
    static constexpr struct {
        const char* key;
        const char* words;
        const char* arrow;
        const char* ascii;
    } Named[] = {
        {"ArrowUp", "Up", "\u2191", "^"},      {"ArrowDown", "Down", "\u2193", "v"}, {"ArrowLeft", "Left", "\u2190", "<"},
        {"ArrowRight", "Right", "\u2192", ">"}, {" ", "Space", "space", "space"},
    };
    for (const auto& n : Named)
        if (key == n.key)
            return style == KeyStyle::Arrows ? n.arrow : style == KeyStyle::Ascii ? n.ascii : n.words;
    return std::string(key);
}

} // namespace

std::span<const KeyBinding> key_bindings()
{
    return Bindings;
}

std::string shown_keys(int button, KeyStyle style)
{
    // The arrows first, as a person looks for them.
    std::string arrows, others;
    for (const KeyBinding& b : Bindings) {
        if (!b.shown || b.does.action != Action::Button || b.does.button != button)
            continue;
        std::string& part = std::string_view(b.key).starts_with("Arrow") ? arrows : others;
        part += (part.empty() ? "" : style == KeyStyle::Words ? " or " : "/") + KeyName(b.key, style);
    }
    if (arrows.empty() || others.empty())
        return arrows + others;
    return arrows + (style == KeyStyle::Words ? " or " : "/") + others;
}

const Key* key_named(std::string_view key)
{
    for (const KeyBinding& b : Bindings)
        if (key == b.key)
            return &b.does;
    return nullptr;
}

} // namespace sim::front
