// Pictures of the panel: a PNG still and a GIF film at the tick rate.
#pragma once

#include "sim/front/captures/look.h"
#include "sim/front/run/run.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace sim::front {

// The panel as a PNG, each panel pixel a square of scale x scale. False
// when libpng could not write it.
bool write_png(std::FILE* file, const Panel& panel, int scale);
// The same into a file opened for it, which it closes. False, with errno
// set, when the picture or the close failed.
bool write_png_and_close(std::FILE* file, const Panel& panel, int scale);

// An animated GIF, written as the run goes: add() once per tick, with the
// tick's length and the panel as it stands; a frame is written once the next different
// one comes, so identical ticks make one longer frame. Each frame holds only
// the rectangle that changed since the frame before.
class Film {
public:

    Film() = default;
    Film(const Film&) = delete;
    Film& operator=(const Film&) = delete;
    ~Film();

    // Creates the file. False with error() set when it cannot be written.
    bool open(const std::string& path, int scale);
    void add(const Panel& panel, uint32_t ms);
    // Writes the last frame and the trailer, closes the file.
    bool close();
    const std::string& error() const { return error_; }

private:
    void put_pending();
    bool fail(const char* what, int code);

    void* gif_ = nullptr; // GifFileType
    int scale_ = DefaultScale;
    std::optional<Panel> pending_, shown_;
    uint32_t pending_ms_ = 0;
    std::string error_;
};

} // namespace sim::front
