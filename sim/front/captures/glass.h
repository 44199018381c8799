// tovanel-sim's front end: the glass for people, as text and as a picture.
#pragma once

#include "sim/front/run/run.h"

#include <string>

namespace sim::front {

// The glass as lines of text, each ended by a line feed. Blocks: Unicode
// half blocks in a frame, two rows per line. Ascii: one line per row, '#'
// for a dark pixel and '.' for a light one.
std::string glass_text(TextStyle style);

// The glass as a PNG picture, each pixel scale x scale (1..16), in the
// colours of a lit or unlit panel. False, with errno set, when the file
// cannot be written.
bool write_png(const std::string& path, int scale = DefaultScale);

} // namespace sim::front
