// Which GPIO block a board has, from its device tree's compatible strings
// and, where they name no Pi's SoC, from /dev/gpiomem0's being there.
#include "pi/chip.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace pi {
void PrintTo(GpioChip chip, std::ostream* out)
{
    *out << (chip == GpioChip::Rp1 ? "RP1" : "BCM2835");
}
} // namespace pi

namespace {

using pi::GpioChip;

using namespace std::string_literals;

TEST(GpioChip, ComesFromTheDeviceTreeAndElseFromRp1sBlock)
{
    const struct {
        const char* board;
        std::string compatible; // the file's bytes; "none": no file
        GpioChip withBlock, withoutBlock;
    } cases[] = {
        {"Pi 5", "raspberrypi,5-model-b\0brcm,bcm2712\0"s, GpioChip::Rp1, GpioChip::Rp1},
        {"Pi 500", "raspberrypi,500\0brcm,bcm2712\0"s, GpioChip::Rp1, GpioChip::Rp1},
        {"CM5", "raspberrypi,5-compute-module\0brcm,bcm2712\0"s, GpioChip::Rp1, GpioChip::Rp1},
        {"Pi 4", "raspberrypi,4-model-b\0brcm,bcm2711\0"s, GpioChip::Bcm2835, GpioChip::Bcm2835},
        {"Pi 3", "raspberrypi,3-model-b\0brcm,bcm2837\0"s, GpioChip::Bcm2835, GpioChip::Bcm2835},
        {"Pi 1", "raspberrypi,model-b\0brcm,bcm2835\0"s, GpioChip::Bcm2835, GpioChip::Bcm2835},
        {"another board", "acme,board\0"s, GpioChip::Rp1, GpioChip::Bcm2835},
        {"empty", "", GpioChip::Rp1, GpioChip::Bcm2835},
        {"no file", "none", GpioChip::Rp1, GpioChip::Bcm2835},
        // A last string without its NUL may have been cut: it names nothing.
        {"truncated without NUL", "raspberrypi,5-model-b\0brcm,bcm2712"s, GpioChip::Rp1, GpioChip::Bcm2835},
        {"cut in the SoC's name", "raspberrypi,4-model-b\0brcm,bcm27"s, GpioChip::Rp1, GpioChip::Bcm2835},
        {"a longer name", "brcm,bcm27120\0"s, GpioChip::Bcm2835, GpioChip::Bcm2835},
        {"the SoC's name within another", "xbrcm,bcm2712\0"s, GpioChip::Rp1, GpioChip::Bcm2835},
    };
    for (const auto& c : cases) {
        const test::TempDir dir;
        const std::string compatible = c.compatible == "none" ? dir / "compatible" : dir.write("compatible", c.compatible);
        const std::string block = dir.write("gpiomem0", "");
        EXPECT_EQ(pi::DetectChip(compatible.c_str(), block.c_str()), c.withBlock) << c.board << ", with /dev/gpiomem0";
        EXPECT_EQ(pi::DetectChip(compatible.c_str(), (dir / "none").c_str()), c.withoutBlock)
            << c.board << ", without /dev/gpiomem0";
    }
}

} // namespace
