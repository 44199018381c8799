#include "sim/front/run/keymap.h"

#include <iterator>

namespace sim::front {
namespace {

// The buttons of the board by their own names' letters and numbers, the
// arrows (up and down the contrast, left and right the view), and the keys
// that a contrast or a light switch suggests.
constexpr KeyBinding Bindings[] = {
    {"1", {Action::Button, 0}},    {"u", {Action::Button, 0}},     {"+", {Action::Button, 0}},
    {"=", {Action::Button, 0}},    {"ArrowUp", {Action::Button, 0}},
    {"2", {Action::Button, 1}},    {"p", {Action::Button, 1}},     {"ArrowLeft", {Action::Button, 1}},
    {"3", {Action::Button, 2}},    {"l", {Action::Button, 2}},     {" ", {Action::Button, 2}},
    {"b", {Action::Button, 2}},
    {"4", {Action::Button, 3}},    {"n", {Action::Button, 3}},     {"ArrowRight", {Action::Button, 3}},
    {"5", {Action::Button, 4}},    {"d", {Action::Button, 4}},     {"-", {Action::Button, 4}},
    {"_", {Action::Button, 4}},    {"ArrowDown", {Action::Button, 4}},
    {"s", {Action::Save}},         {"S", {Action::Save}},
    {"q", {Action::Quit}},         {"Q", {Action::Quit}},          {"\x03", {Action::Quit}}, // Ctrl-C
    {"Escape", {Action::Quit}},
};

} // namespace

std::span<const KeyBinding> key_bindings()
{
    return Bindings;
}

const Key* key_named(std::string_view key)
{
    for (const KeyBinding& b : Bindings)
        if (key == b.key)
            return &b.does;
    return nullptr;
}

} // namespace sim::front
