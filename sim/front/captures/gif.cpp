// The panel as an animated GIF through giflib, one frame per run of equal
// ticks. Colour map: the two backgrounds, then the ink of every backlight
// and volume step, so that one global map serves every frame.
#include "sim/front/captures/pictures.h"
#include "sim/front/captures/table.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

namespace sim::front {
namespace {

// Writes each panel picture late: a tick's panel is held back while the following ticks show the
// same one, and goes to the file when a different one comes or the film is closed, since only then
// is its duration known. A written frame covers just the box of pixels that differ from the frame
// before, enlarged by the scale as its lines go out. The first error is kept, stops all later
// frames and is what finish() reports. One Film serves the whole process.
constexpr int InkSteps = DarkestVolume + 1;
constexpr int ColourCount = 64; // a power of two, at least 2 + 2 * InkSteps
static_assert(2 + 2 * InkSteps <= ColourCount);
constexpr uint32_t MaxFrameMs = 65535 * 10; // GIF delays are 16 bits of centiseconds

GifColorType Colour(Rgb c)
{
    return {c.r, c.g, c.b};
}

// Indices 0 and 1 are the unlit and the lit background, then come InkSteps inks for unlit and
// InkSteps for lit. Indices() computes the same layout, so the two change together. Entries left
// over stay zero.
std::array<GifColorType, ColourCount> ColourMap()
{
    std::array<GifColorType, ColourCount> map{};
    for (int lit = 0; lit < 2; lit++) {
        map[static_cast<size_t>(lit)] = Colour(background(lit));
        for (int step = 0; step < InkSteps; step++)
            map[static_cast<size_t>(2 + lit * InkSteps + step)] = Colour(ink(lit, static_cast<uint8_t>(step)));
    }
    return map;
}

// Colour index of every panel pixel, row by row.
std::vector<uint8_t> Indices(const Panel& panel)
{
    // The backlight flag is itself the index of its background.
    const uint8_t bg = panel.lit;
    // The volume is capped at the last step: past it, an unlit panel would take its ink from the
    // lit ones.
    const uint8_t inked =
        static_cast<uint8_t>(2 + panel.lit * InkSteps + std::min(panel.volume, DarkestVolume));
    std::vector<uint8_t> out(PanelWidth * PanelHeight);
    for (int y = 0; y < PanelHeight; y++)
        for (int x = 0; x < PanelWidth; x++)
            out[static_cast<size_t>(y * PanelWidth + x)] = dark(panel, x, y) ? inked : bg;
    return out;
}

struct Box {
    int left = PanelWidth, top = PanelHeight, right = 0, bottom = 0; // right, bottom exclusive
};

// The smallest box round all differing pixels, or the whole panel when there is no frame before.
// One changed pixel at x 5, y 3 gives left 5, top 3, right 6, bottom 4.
Box Changed(const std::vector<uint8_t>& now, const std::vector<uint8_t>* before)
{
    if (!before)
        return {0, 0, PanelWidth, PanelHeight};
    Box box;
    for (int y = 0; y < PanelHeight; y++)
        for (int x = 0; x < PanelWidth; x++) {
            const size_t at = static_cast<size_t>(y * PanelWidth + x);
            if (now[at] == (*before)[at])
                continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    // A differing pixel makes right at least 1, so 0 means that none differed, as when a still
    // picture outlasts MaxFrameMs and is split.
    if (box.right == 0) // the same picture in another frame: one pixel
        return {0, 0, 1, 1};
    return box;
}

GifFileType* Gif(void* gif)
{
    return static_cast<GifFileType*>(gif);
}

} // namespace

// A film never closed loses its held frame here; only close() writes it.
Film::~Film()
{
    if (gif_)
        EGifCloseFile(Gif(gif_), nullptr);
}

// Keeps the first error, as later ones may only follow from it, and returns false for the caller
// to pass on.
bool Film::fail(const char* what, int code)
{
    if (error_.empty())
        error_ = std::string(what) + ": " + GifErrorString(code);
    return false;
}

bool Film::open(const std::string& path, int scale)
{
    scale_ = scale;
    int code = 0;
    errno = 0;
    // Not EGifOpenFileName: it makes the file readable by its owner only.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) {
        error_ = std::strerror(errno);
        return false;
    }
    GifFileType* gif = EGifOpenFileHandle(fd, &code);
    if (!gif) {
        ::close(fd);
        error_ = GifErrorString(code);
        return false;
    }
    // Held from here on, so that a failure below still leaves the file to be closed by close() or
    // the destructor.
    gif_ = gif;
    auto colours = ColourMap();
    ColorMapObject* map = GifMakeMapObject(ColourCount, colours.data());
    // The version goes out with the screen descriptor, so it is set before it.
    EGifSetGifVersion(gif, true);
    const bool ok = EGifPutScreenDesc(gif, PanelWidth * scale, PanelHeight * scale, 8, 0, map) == GIF_OK;
    GifFreeMapObject(map);
    if (!ok)
        return fail("screen", gif->Error);
    // Loop for ever.
    static const uint8_t loop[3] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) != GIF_OK
        || EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") != GIF_OK || EGifPutExtensionBlock(gif, 3, loop) != GIF_OK
        || EGifPutExtensionTrailer(gif) != GIF_OK)
        return fail("loop", gif->Error);
    return true;
}

void Film::add(const Panel& panel, uint32_t ms)
{
    if (!gif_)
        return;
    // Three equal ticks of 40 ms become one frame of 120 ms.
    if (pending_ && *pending_ == panel && pending_ms_ + ms <= MaxFrameMs) {
        pending_ms_ += ms;
        return;
    }
    // Comes before the two assignments below, which overwrite the held panel and its time.
    put_pending();
    pending_ = panel;
    // A single tick longer than a GIF delay can hold is shown for MaxFrameMs.
    pending_ms_ = std::min(ms, MaxFrameMs);
}

void Film::put_pending()
{
    if (!pending_ || !error_.empty())
        return;
    GifFileType* gif = Gif(gif_);
    const std::vector<uint8_t> now = Indices(*pending_);
    const std::vector<uint8_t> before = shown_ ? Indices(*shown_) : std::vector<uint8_t>{};
    const Box box = Changed(now, shown_ ? &before : nullptr);
    shown_ = pending_;
    pending_.reset();

    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT; // each frame paints over the one before
    // Rounded to the nearest centisecond: 14 ms gives 1, 15 ms gives 2. The longest frame, 655350
    // ms, gives 65535, which still fits.
    control.DelayTime = static_cast<int>((pending_ms_ + 5) / 10);
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    const int w = (box.right - box.left) * scale_;
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) != GIF_OK
        || EGifPutImageDesc(gif, box.left * scale_, box.top * scale_, w, (box.bottom - box.top) * scale_, false,
                            nullptr) != GIF_OK) {
        fail("frame", gif->Error);
        return;
    }
    std::vector<GifPixelType> line(static_cast<size_t>(w));
    for (int y = box.top; y < box.bottom; y++) {
        // Each panel pixel is repeated scale_ times across: at scale 3, px 0 to 2 read the box's
        // first column and px 3 to 5 its second.
        for (int px = 0; px < w; px++)
            line[static_cast<size_t>(px)] = now[static_cast<size_t>(y * PanelWidth + box.left + px / scale_)];
        for (int repeat = 0; repeat < scale_; repeat++)
            if (EGifPutLine(gif, line.data(), w) != GIF_OK) {
                fail("frame", gif->Error);
                return;
            }
    }
}

bool Film::close()
{
    if (!gif_)
        return error_.empty();
    // The last picture has no different one after it to push it out.
    put_pending();
    int code = 0;
    errno = 0;
    const bool closed = EGifCloseFile(Gif(gif_), &code) == GIF_OK;
    // Cleared whether or not the close worked, so that the destructor does not close it again.
    gif_ = nullptr;
    if (!closed && error_.empty())
        error_ = errno ? std::strerror(errno) : GifErrorString(code);
    return error_.empty();
}

namespace capture::gif {
namespace {

Film& RunFilm()
{
    static Film film;
    return film;
}

} // namespace

std::string open(const Output& output)
{
    return RunFilm().open(output.path, output.scale) ? "" : cannot_write(output.path, RunFilm().error());
}

// The panel as it stands now is what shows during the ms that follow. A film never ends the run.
bool tick(Run&, const Output&, int64_t, uint32_t ms)
{
    RunFilm().add(panel_now(), ms);
    return false;
}

std::string finish(const Output& output)
{
    return RunFilm().close() ? "" : cannot_write(output.path, RunFilm().error());
}

} // namespace capture::gif
} // namespace sim::front
