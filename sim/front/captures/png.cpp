// The panel as a PNG: a two-colour palette picture through libpng.
#include "sim/front/captures/glass.h"
#include "sim/front/captures/pictures.h"
#include "sim/front/captures/table.h"

#include <png.h>

#include <cerrno>
#include <utility>
#include <vector>

namespace sim::front {

bool write_png(std::FILE* file, const Panel& panel, int scale)
{
    // dark() yields 0 or 1, and that value is the index into this colour map, so the background
    // has to come first and the ink second.
    const Rgb colours[2] = {background(panel.lit), ink(panel.lit, panel.volume)};
    const uint32_t width = static_cast<uint32_t>(PanelWidth * scale);
    const uint32_t height = static_cast<uint32_t>(PanelHeight * scale);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
    // Integer division maps each picture pixel back to its panel pixel: at scale 3, px 0 to 2 read
    // column 0 and px 3 to 5 column 1.
    for (uint32_t py = 0; py < height; py++)
        for (uint32_t px = 0; px < width; px++)
            pixels[py * width + px] = dark(panel, static_cast<int>(px) / scale, static_cast<int>(py) / scale);

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = 2;
    // A row stride of 0 tells libpng that the rows are packed without padding, as pixels is
    // filled.
    const bool ok = png_image_write_to_stdio(&image, file, 0, pixels.data(), 0, colours) != 0;
    png_image_free(&image);
    return ok;
}

bool write_png_and_close(std::FILE* file, const Panel& panel, int scale)
{
    // Cleared so that a value left by an earlier call is not taken for the cause of this failure.
    errno = 0;
    const bool written = write_png(file, panel, scale) && std::fflush(file) == 0;
    // Kept before fclose, which may overwrite errno. If only the close fails, its own errno
    // stands; a failed write that set none reports EIO.
    const int saved = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written)
        errno = saved ? saved : EIO;
    return written && closed;
}

bool write_png(const std::string& path, int scale)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    return file && write_png_and_close(file, panel_now(), scale);
}

namespace capture::png {
namespace {

std::FILE* Still = nullptr; // --png's file, open from the start of the run

} // namespace

std::string open(const Output& output)
{
    Still = std::fopen(output.path.c_str(), "wb");
    return Still ? "" : cannot_write(output.path);
}

std::string finish(const Output& output)
{
    // Emptying Still first means that a second finish finds no file and cannot close it twice.
    std::FILE* file = std::exchange(Still, nullptr);
    return !file || write_png_and_close(file, panel_now(), output.scale) ? "" : cannot_write(output.path);
}

} // namespace capture::png
} // namespace sim::front
