/*
 * Builds one JSON object as text, piece by piece, from the tables the front ends share. Free text
 * goes through Quoted, while numbers, booleans and action names are appended as they are. The page
 * runs JSON.parse on the result at startup, so a stray comma or bare quote would make it throw.
 */
#include "web/names.h"
#include "web/panel.h"
#include "sim/front/run/keymap.h"
#include "sim/front/run/words.h"
#include "sim/front/views/views.h"
#include "sim/sim.h"

#include <cstdio>

namespace web {
namespace {

std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            // Through the cast, UTF-8 bytes from 0x80 up are not taken for control characters
            // where char is signed; they pass unchanged.
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The result is put between quotes without escaping, so names here must need none.
const char* ActionName(sim::front::Action action)
{
    switch (action) {
    case sim::front::Action::Button: return "button";
    case sim::front::Action::Save: return "save";
    case sim::front::Action::Quit: return "quit";
    }
    return "";
}

} // namespace

std::string names_json()
{
    std::string json = "{\"views\":[";
    // Empty before the first element, a comma afterwards; each array must reset it.
    const char* comma = "";
    for (const auto& view : sim::front::views::all()) {
        json += std::string(comma) + "{\"name\":" + Quoted(view.name) + ",\"file\":" + Quoted(view.file) + "}";
        comma = ",";
    }
    const sim::front::ProgramWords& words = sim::front::program_words();
    json += "],\"name\":" + Quoted(words.name) + ",\"contrast\":" + (words.contrast ? "true" : "false")
            + ",\"buttons\":[";
    comma = "";
    // An element's position is its button number, as shown_keys takes it.
    for (int i = 0; i < sim::ButtonCount; i++) {
        const sim::front::ButtonWords& button = words.buttons[static_cast<size_t>(i)];
        json += std::string(comma) + "{\"label\":" + Quoted(button.label) + ",\"does\":" + Quoted(button.does)
                + ",\"keys\":" + Quoted(sim::front::shown_keys(i, sim::front::KeyStyle::Words)) + "}";
        comma = ",";
    }
    json += "],\"keys\":[";
    comma = "";
    for (const auto& binding : sim::front::key_bindings()) {
        // The button number is written whatever the action is.
        json += std::string(comma) + "{\"key\":" + Quoted(binding.key) + ",\"action\":\"" + ActionName(binding.does.action)
                + "\",\"button\":" + std::to_string(binding.does.button) + "}";
        comma = ",";
    }
    return json + "],\"panel\":{\"width\":" + std::to_string(PanelWidth) + ",\"height\":" + std::to_string(PanelHeight)
           + ",\"columns\":" + std::to_string(sim::PanelColumns) + ",\"rows\":" + std::to_string(sim::PanelRows) + "}}";
}

} // namespace web
