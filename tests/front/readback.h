// Pictures read back with libpng and giflib, for tests of what tovanel-sim
// writes: every picture as RGB pixels, a GIF as the screen after each frame.
#pragma once

#include <gif_lib.h>
#include <png.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace readback {

using Colour = std::array<uint8_t, 3>;

struct Image {
    int width = 0, height = 0;
    std::vector<Colour> pixels; // row by row

    const Colour& at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
    bool operator==(const Image&) const = default;
};

inline std::optional<Image> png(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return std::nullopt;
    image.format = PNG_FORMAT_RGB;
    Image out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return out;
}

struct Film {
    std::vector<Image> screens;  // the whole screen as each frame leaves it
    std::vector<int> delays;     // centiseconds per frame
    bool loops = false;          // the NETSCAPE2.0 loop extension is there
};

// Frames painted over the screen in turn, as a viewer shows them.
inline std::optional<Film> gif(const std::string& path)
{
    int error = 0;
    GifFileType* file = DGifOpenFileName(path.c_str(), &error);
    if (!file)
        return std::nullopt;
    if (DGifSlurp(file) != GIF_OK || !file->SColorMap) {
        DGifCloseFile(file, &error);
        return std::nullopt;
    }
    Film film;
    Image screen;
    screen.width = file->SWidth;
    screen.height = file->SHeight;
    screen.pixels.assign(static_cast<size_t>(screen.width) * screen.height, Colour{});
    for (int i = 0; i < file->ImageCount; i++) {
        const SavedImage& frame = file->SavedImages[i];
        const GifImageDesc& d = frame.ImageDesc;
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : file->SColorMap;
        for (int y = 0; y < d.Height; y++)
            for (int x = 0; x < d.Width; x++) {
                const GifColorType c = map->Colors[frame.RasterBits[y * d.Width + x]];
                screen.pixels[static_cast<size_t>((d.Top + y) * screen.width + d.Left + x)] = {c.Red, c.Green, c.Blue};
            }
        GraphicsControlBlock control{};
        DGifSavedExtensionToGCB(file, i, &control);
        film.delays.push_back(control.DelayTime);
        film.screens.push_back(screen);
        for (int e = 0; e < frame.ExtensionBlockCount; e++)
            if (frame.ExtensionBlocks[e].Function == APPLICATION_EXT_FUNC_CODE)
                film.loops = true;
    }
    DGifCloseFile(file, &error);
    return film;
}

} // namespace readback
