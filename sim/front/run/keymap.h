// The keys of the front ends: what each key does on the live board and on
// the page. A key is named as a browser names it: the character it types,
// or ArrowUp, ArrowDown, ArrowLeft, ArrowRight, Escape.
#pragma once

#include <cstdint>
#include <span>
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
};

std::span<const KeyBinding> key_bindings();
// What the key of that name does; nullptr for a key that does nothing.
const Key* key_named(std::string_view key);

} // namespace sim::front
