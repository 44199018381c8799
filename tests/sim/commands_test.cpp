// The command set, addressing and the two resets of the emulated controller.
#include "sim/sim.h"
#include "wire.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

using Chip = sim::Controller;

// Each test starts from wire::ready(). chip() hands out a reference to the live controller, so a
// register read after a further command shows that command's effect.
class Commands : public testing::Test {
protected:
    void SetUp() override { wire::ready(); }
    static const Chip& chip() { return sim::lcd(); }
};

TEST_F(Commands, Table)
{
    // One row sends its bytes, then reads a single register through get. A row that leaves out
    // unknown expects no fault at all.
    struct Case {
        std::vector<uint8_t> bytes;
        const char* what;
        int (*get)(const Chip&);
        int expected;
        uint32_t unknown = 0;
    };
    // Many commands carry their value in the low bits: 0x65 is 0x40 + 37, and 0x2B leaves 3 in its
    // low three bits. The 0xAC row would find the display off if 0xAF were swallowed as a
    // parameter. Rows with unknown bytes read a register that has to keep its reset value.
    const Case cases[] = {
        {{0x65}, "start line", [](const Chip& c) { return int(c.start_line); }, 37},
        {{0x7F}, "start line", [](const Chip& c) { return int(c.start_line); }, 63},
        {{0xA1}, "segment reversed", [](const Chip& c) { return int(c.seg_reversed); }, 1},
        {{0xA1, 0xA0}, "segment normal", [](const Chip& c) { return int(c.seg_reversed); }, 0},
        {{0xC8}, "common reversed", [](const Chip& c) { return int(c.com_reversed); }, 1},
        {{0xC8, 0xC7}, "common: only bit 3", [](const Chip& c) { return int(c.com_reversed); }, 0},
        {{0xCF}, "common: only bit 3", [](const Chip& c) { return int(c.com_reversed); }, 1},
        {{0xA5}, "all on", [](const Chip& c) { return int(c.all_on); }, 1},
        {{0xA5, 0xA4}, "all on off", [](const Chip& c) { return int(c.all_on); }, 0},
        {{0xA7}, "inverse", [](const Chip& c) { return int(c.inverse); }, 1},
        {{0xA3}, "bias 1/7", [](const Chip& c) { return int(c.bias_1_7); }, 1},
        {{0xAF}, "display on", [](const Chip& c) { return int(c.display_on); }, 1},
        {{0xAF, 0xAE}, "display off", [](const Chip& c) { return int(c.display_on); }, 0},
        {{0x2B}, "power: booster off", [](const Chip& c) { return int(c.power); }, 3},
        {{0x23}, "resistor ratio", [](const Chip& c) { return int(c.ratio); }, 3},
        {{0x81, 0x3F}, "volume", [](const Chip& c) { return int(c.volume); }, 63},
        {{0x81, 0x46}, "volume keeps 6 bits", [](const Chip& c) { return int(c.volume); }, 6},
        {{0xFA, 0x93}, "program control", [](const Chip& c) { return int(c.apc); }, 0x93},
        {{0xB8}, "icon page", [](const Chip& c) { return int(c.page); }, 8},
        {{0x1A, 0x05}, "column nibbles", [](const Chip& c) { return int(c.column); }, 0xA5},
        {{0x05, 0x1A}, "column nibbles either order", [](const Chip& c) { return int(c.column); }, 0xA5},
        {{0xAC, 0xAF}, "static indicator off is one byte", [](const Chip& c) { return int(c.display_on); }, 1},
        {{0xE3}, "no operation", [](const Chip& c) { return int(c.display_on); }, 0},
        {{0x30}, "unknown", [](const Chip& c) { return int(c.display_on); }, 0, 1},
        {{0x82}, "unknown", [](const Chip& c) { return int(c.volume); }, 32, 1},
        {{0xD3, 0xE1, 0xF0, 0xAB}, "unknown", [](const Chip& c) { return int(c.display_on); }, 0, 4},
    };
    for (const Case& c : cases) {
        // Needed for every row, not just once per test: the registers, the fault counts and the
        // command log are all compared as if the row's bytes were the first ones sent.
        wire::ready();
        for (uint8_t b : c.bytes)
            wire::byte(false, b);
        EXPECT_EQ(c.get(chip()), c.expected) << c.what;
        EXPECT_EQ(chip().faults.unknown_commands, c.unknown) << c.what;
        EXPECT_EQ(chip().faults.total(), c.unknown) << c.what;
        // The log holds parameter bytes and unknown commands as well, in the order sent.
        EXPECT_EQ(chip().commands, c.bytes) << c.what;
    }
}

TEST_F(Commands, BadPageKeepsThePageAndIsCounted)
{
    wire::command({0xB5});
    // These ask for pages 9 and 15, while the highest page is the icon row, 8.
    for (uint8_t b : {0xB9, 0xBF})
        wire::byte(false, b);
    EXPECT_EQ(chip().page, 5);
    EXPECT_EQ(chip().faults.bad_page, 2u);
}

TEST_F(Commands, DataAdvancesTheColumnAndStopsAtTheEnd)
{
    wire::command({0x02, 0x18, 0xB2}); // column 130, page 2
    // The first two bytes fill columns 130 and 131; the other two find no column, so they change
    // no RAM but still count in data_bytes.
    wire::data({0x11, 0x22, 0x33, 0x44});
    EXPECT_EQ(chip().ram[2][130], 0x11);
    EXPECT_EQ(chip().ram[2][131], 0x22);
    EXPECT_EQ(chip().ram[3][0], 0x00) << "no wrap into the next page";
    EXPECT_EQ(chip().ram[2][0], 0x00) << "no wrap to column 0";
    EXPECT_EQ(chip().faults.column_overflow, 2u);
    EXPECT_EQ(chip().data_bytes, 4u);
    EXPECT_EQ(chip().frames, 0u) << "page 2 is not the end of a picture";

    // A column set beyond 131 by its nibbles is past the end as well.
    wire::command({0x0F, 0x1F});
    // The nibbles F and F make column 255, so this byte is dropped and adds one to the two
    // overflows above.
    wire::data({0x55});
    EXPECT_EQ(chip().faults.column_overflow, 3u);

    // The icon row takes data like any page.
    wire::command({0x00, 0x10, 0xB8});
    wire::data({0x01});
    EXPECT_EQ(chip().ram[8][0], 0x01);
}

TEST_F(Commands, FramesCountTheWriteThatEndsPage7)
{
    for (int page = 0; page < 8; page++) {
        // Starting at column 4, the 128 bytes of a page end exactly at column 131. Every page gets
        // that far, yet only page 7 counts as the end of a frame.
        wire::command({0x04, 0x10, static_cast<uint8_t>(0xB0 + page)});
        for (int x = 0; x < 128; x++)
            wire::byte(true, static_cast<uint8_t>(x + page));
    }
    EXPECT_EQ(chip().frames, 1u);
    EXPECT_EQ(chip().ram[7][131], 127 + 7);
    EXPECT_EQ(chip().ram[0][4], 0);
    EXPECT_EQ(chip().ram[0][3], 0) << "columns 0..3 are not written";
    EXPECT_EQ(chip().faults.total(), 0u);

    wire::command({0x03, 0x18, 0xB7}); // the last column alone
    // One byte is enough: the frame is counted by where the write lands, not by how many bytes
    // came before it. The same column on page 6 adds nothing.
    wire::data({0xFF});
    EXPECT_EQ(chip().frames, 2u);
    wire::command({0x03, 0x18, 0xB6});
    wire::data({0xFF});
    EXPECT_EQ(chip().frames, 2u);
}

TEST_F(Commands, ReadModifyWriteRestoresTheColumn)
{
    // 0xE0 remembers column 10. Three writes move on to 13, 0xEE goes back to 10, and the 9 then
    // replaces the 1 written there first.
    wire::command({0x0A, 0x10, 0xE0});
    wire::data({1, 2, 3});
    EXPECT_EQ(chip().column, 13);
    wire::command({0xEE});
    EXPECT_EQ(chip().column, 10);
    wire::data({9});
    EXPECT_EQ(chip().ram[0][10], 9);
    wire::command({0x0F, 0xEE}); // an end without a start changes nothing
    EXPECT_EQ(chip().column, 15);
}

// Settings away from every reset value, and some RAM.
void unusual()
{
    wire::command({0x55, 0xA1, 0xC8, 0xA5, 0xA7, 0xA3, 0x2D, 0x21, 0x81, 0x2A, 0xFA, 0x91, 0xAF, 0xB3, 0x07, 0x12});
    wire::data({0x5A});
    // Sent last, so that read-modify-write is still open, with column 0x28 remembered, when a test
    // resets the controller.
    wire::command({0xE0});
}

TEST_F(Commands, SoftwareResetKeepsTheDisplaySettings)
{
    unusual();
    wire::command({0xE2});
    const Chip& c = chip();
    // Reset:
    EXPECT_EQ(c.start_line, 0);
    EXPECT_EQ(c.column, 0);
    EXPECT_EQ(c.page, 0);
    EXPECT_FALSE(c.com_reversed);
    EXPECT_EQ(c.ratio, 4);
    EXPECT_EQ(c.volume, 32);
    // Kept:
    EXPECT_TRUE(c.seg_reversed);
    EXPECT_TRUE(c.all_on);
    EXPECT_TRUE(c.inverse);
    EXPECT_TRUE(c.bias_1_7);
    EXPECT_EQ(c.power, 5);
    EXPECT_TRUE(c.display_on);
    EXPECT_EQ(c.apc, 0x91);
    EXPECT_EQ(c.ram[3][0x27], 0x5A);
    // Read-modify-write ended: 0xEE no longer moves the column back.
    wire::command({0x05, 0xEE});
    // Had the reset left read-modify-write open, 0xEE would have moved the column to 0x28.
    EXPECT_EQ(c.column, 5);
}

TEST_F(Commands, ResetPinResetsEveryRegisterAndKeepsRam)
{
    unusual();
    // Left without its parameter on purpose: if the reset did not drop it, the 0xAF at the end
    // would be taken as a volume and the display would stay off.
    wire::command({0x81}); // a command waiting for its parameter
    wire::level(wire::Reset, false);
    wire::level(wire::Reset, true);
    const Chip& c = chip();
    // The low and high levels together make one reset.
    EXPECT_EQ(c.hw_resets, 1u);
    EXPECT_EQ(c.start_line, 0);
    EXPECT_EQ(c.column, 0);
    EXPECT_EQ(c.page, 0);
    EXPECT_FALSE(c.seg_reversed);
    EXPECT_FALSE(c.com_reversed);
    EXPECT_FALSE(c.all_on);
    EXPECT_FALSE(c.inverse);
    EXPECT_FALSE(c.bias_1_7);
    EXPECT_FALSE(c.display_on);
    EXPECT_EQ(c.power, 0);
    EXPECT_EQ(c.ratio, 4);
    EXPECT_EQ(c.volume, 32);
    // Back to its reset value from the 0x91 set by unusual(), which the software reset keeps.
    EXPECT_EQ(c.apc, 0x90);
    EXPECT_EQ(c.ram[3][0x27], 0x5A);
    wire::command({0xAF});
    EXPECT_TRUE(c.display_on) << "the pending parameter was forgotten";
}

} // namespace
