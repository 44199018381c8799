// The keys of the front ends: what each key does on the live board and on
// the page. A key is named as a browser names it: the character it types,
// or ArrowUp, ArrowDown, ArrowLeft, ArrowRight, Escape.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace sim::front {

enum class Action : uint8_t { Button, Save, Quit };

struct Key {
    Action action;
    uint8_t button = 0; // for Action::Button: 0..4
    bool operator==(const Key&) const = default;
};

struct KeyBinding {
    const char* key; // "u", "+", "ArrowUp"
    Key does;
    bool shown = false; // named in the help beside what the button does
};

std::span<const KeyBinding> key_bindings();

enum class KeyStyle { Words, Arrows, Ascii };
// The keys named for a button in the help: "Up or +" (Words), "\u2191/+"
// (Arrows, the live board's keys line), "^/+" (Ascii, the same in ASCII).
std::string shown_keys(int button, KeyStyle style);
// What the key of that name does; nullptr for a key that does nothing.
const Key* key_named(std::string_view key);

} // namespace sim::front
