#include "sim/picture_test/compare.h"

#include <png.h>

#include <algorithm>

namespace sim::picture_test {
namespace {

bool SamePixel(const Picture& a, const Picture& b, size_t i)
{
    return std::equal(a.rgb.begin() + static_cast<std::ptrdiff_t>(3 * i),
                      a.rgb.begin() + static_cast<std::ptrdiff_t>(3 * i + 3),
                      b.rgb.begin() + static_cast<std::ptrdiff_t>(3 * i));
}

} // namespace

bool read_png(const std::string& path, Picture& picture, std::string& error)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = image.message;
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    picture.width = image.width;
    picture.height = image.height;
    picture.rgb.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

bool write_png(const std::string& path, const Picture& picture, std::string& error)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = picture.width;
    image.height = picture.height;
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path.c_str(), 0, picture.rgb.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

Difference compare(const Picture& drawn, const Picture& reference)
{
    Difference d;
    if (drawn.width != reference.width || drawn.height != reference.height) {
        d.sizes_differ = true;
        return d;
    }
    for (uint32_t y = 0; y < drawn.height; y++)
        for (uint32_t x = 0; x < drawn.width; x++) {
            if (SamePixel(drawn, reference, static_cast<size_t>(y) * drawn.width + x))
                continue;
            if (d.pixels++ == 0) {
                d.left = d.right = x;
                d.top = d.bottom = y;
            }
            d.left = std::min(d.left, x);
            d.right = std::max(d.right, x);
            d.bottom = y;
        }
    return d;
}

Picture difference_picture(const Picture& drawn, const Picture& reference)
{
    Picture out = reference;
    for (size_t i = 0; i < out.rgb.size() / 3; i++) {
        uint8_t* p = &out.rgb[3 * i];
        if (SamePixel(drawn, reference, i)) {
            for (int c = 0; c < 3; c++)
                p[c] = static_cast<uint8_t>(192 + p[c] / 4);
        } else {
            p[0] = 255;
            p[1] = p[2] = 0;
        }
    }
    return out;
}

} // namespace sim::picture_test
