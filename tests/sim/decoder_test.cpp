// The controller's serial decoder on hand-clocked lines.
#include "sim/sim.h"
#include "wire.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

class Decoder : public testing::Test {
protected:
    void SetUp() override { wire::ready(); }
    static const sim::Controller& chip() { return sim::lcd(); }
};

TEST_F(Decoder, MostSignificantBitFirst)
{
    wire::command({0xB3, 0x12, 0x05});
    EXPECT_EQ(chip().commands, (Bytes{0xB3, 0x12, 0x05}));
    EXPECT_EQ(chip().page, 3);
    EXPECT_EQ(chip().column, 0x25);
    wire::data({0x80, 0x01});
    EXPECT_EQ(chip().ram[3][0x25], 0x80);
    EXPECT_EQ(chip().ram[3][0x26], 0x01);
    EXPECT_EQ(chip().faults.total(), 0u);
}

TEST_F(Decoder, A0CountsAtTheLastEdge)
{
    // A0 high at the start of the byte, dropped before its eighth edge: a command.
    wire::level(wire::Select, false);
    wire::level(wire::A0, true);
    wire::bits(0xAF, 7);
    wire::level(wire::A0, false);
    wire::bit(1);
    wire::level(wire::Select, true);
    EXPECT_EQ(chip().commands, Bytes{0xAF});
    EXPECT_TRUE(chip().display_on);

    // And the other way round: data.
    wire::level(wire::Select, false);
    wire::level(wire::A0, false);
    wire::bits(0x3C, 7);
    wire::level(wire::A0, true);
    wire::bit(0);
    wire::level(wire::Select, true);
    EXPECT_EQ(chip().data_bytes, 1u);
    EXPECT_EQ(chip().ram[0][0], 0x3C);
    EXPECT_EQ(chip().commands.size(), 1u);
}

TEST_F(Decoder, BitsAreTakenOnlyAtRisingEdges)
{
    // The data line moves while the clock is low and high again; only its
    // level at the rising edge counts.
    wire::level(wire::Select, false);
    wire::level(wire::A0, false);
    for (int i = 7; i >= 0; i--) {
        const bool b = 0xA7 >> i & 1;
        wire::level(wire::Clock, false);
        wire::level(wire::Data, !b);
        wire::level(wire::Data, b);
        wire::level(wire::Clock, true);
        wire::level(wire::Clock, true); // a repeated write is no edge
        wire::level(wire::Data, !b);
    }
    wire::level(wire::Select, true);
    EXPECT_EQ(chip().commands, Bytes{0xA7});
}

TEST_F(Decoder, ShortByteIsCountedAndForgotten)
{
    wire::level(wire::Select, false);
    wire::level(wire::A0, false);
    wire::bits(0xAF, 5);
    wire::level(wire::Select, true);
    EXPECT_EQ(chip().faults.short_bytes, 1u);
    EXPECT_TRUE(chip().commands.empty());

    // The next byte starts afresh.
    wire::command({0xA7});
    EXPECT_EQ(chip().commands, Bytes{0xA7});
    EXPECT_EQ(chip().faults.total(), 1u);
}

TEST_F(Decoder, EdgesWhileDeselectedAreCounted)
{
    wire::bits(0xFF, 3);
    EXPECT_EQ(chip().faults.deselected_bits, 3u);
    wire::command({0xA5});
    EXPECT_EQ(chip().commands, Bytes{0xA5}) << "stray bits do not shift into the next byte";
    EXPECT_EQ(chip().faults.total(), 3u);
}

TEST_F(Decoder, ParametersAreNotCommands)
{
    // Each parameter here would be a command of its own.
    wire::command({0x81, 0xAF, 0xF8, 0xA7, 0xAD, 0xA5, 0xFA, 0xE2, 0xFB, 0xB5, 0xFE, 0x40, 0xFF, 0xC8});
    EXPECT_EQ(chip().volume, 0xAF & 0x3F);
    EXPECT_EQ(chip().apc, 0xE2);
    EXPECT_FALSE(chip().display_on);
    EXPECT_FALSE(chip().inverse);
    EXPECT_FALSE(chip().all_on);
    EXPECT_EQ(chip().page, 0);
    EXPECT_FALSE(chip().com_reversed);
    EXPECT_EQ(chip().commands.size(), 14u) << "parameters are kept in the history";
    EXPECT_EQ(chip().faults.total(), 0u);

    // A parameter sent as data is data; the command still waits for its own.
    wire::command({0x81});
    wire::data({0x11});
    wire::command({0x05});
    EXPECT_EQ(chip().volume, 5);
}

TEST_F(Decoder, ResetHeldLowMakesTheChipDeaf)
{
    wire::command({0xAF, 0xA7, 0x2F});
    wire::level(wire::Reset, false);
    EXPECT_TRUE(chip().in_reset);
    EXPECT_EQ(chip().hw_resets, 1u);
    EXPECT_FALSE(chip().display_on);
    EXPECT_FALSE(chip().inverse);
    EXPECT_EQ(chip().power, 0);

    wire::command({0xAF});
    wire::bits(0xFF, 3); // deselected, but nobody listens
    EXPECT_FALSE(chip().display_on);
    EXPECT_EQ(chip().faults.total(), 0u);
    EXPECT_EQ(chip().commands.size(), 3u);

    // Released in the middle of a byte: the chip starts with the next one.
    wire::level(wire::Select, false);
    wire::level(wire::A0, false);
    wire::bits(0xAF, 4);
    wire::level(wire::Reset, true);
    EXPECT_FALSE(chip().in_reset);
    wire::level(wire::Select, true);
    EXPECT_EQ(chip().faults.short_bytes, 0u);
    wire::command({0xAF});
    EXPECT_TRUE(chip().display_on);

    // Pulled low in the middle of a byte: the bits so far are forgotten.
    wire::level(wire::Select, false);
    wire::bits(0xA7, 4);
    wire::level(wire::Reset, false);
    wire::level(wire::Reset, true);
    wire::bits(0xAF, 8);
    wire::level(wire::Select, true);
    EXPECT_TRUE(chip().display_on);
    ASSERT_FALSE(chip().commands.empty());
    EXPECT_EQ(chip().commands[chip().commands.size() - 1], 0xAF);
    EXPECT_EQ(chip().faults.total(), 0u);
}

} // namespace
