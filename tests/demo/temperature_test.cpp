// The temperature reading (what the thermal zone file may hold, what is
// printed, shown and kept), the history and the graph of view 1.
#include "demo/demo.h"
#include "graphics/lcd.h"
#include "sim/sim.h"
#include "support/support.h"
#include "support/text_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// Feeds LogCpuTemperature thermal files of chosen content and checks what it prints, what it
// leaves in TempString and what it stores in DemoMem; the graph tests then draw that state with
// DemoCpuTemperature and compare pixels. TempString and DemoMem are globals shared by both
// functions, so each fixture resets them before a test. The graph tests either write DemoMem
// directly or take readings first, and draw afterwards. The literal below is split because C is a
// hex digit and would otherwise be read as part of the escape.
const std::string Degrees = "\xB0" "C"; // code 176 is the degree sign of font 1

class Temperature : public testing::Test {
protected:
    void SetUp() override
    {
        test::power_on();
        std::memset(DemoMem, 0, sizeof DemoMem);
        // A leftover text makes a failed reading visible: it has to empty TempString, not just
        // leave it alone.
        std::strcpy(TempString, "stale");
    }
    // One reading of a file with this content; returns what it printed.
    static std::string log(std::optional<std::string> content)
    {
        // An empty optional stands for a missing file, which is a different case from a file with
        // empty content.
        sim::set_file(sim::ThermalPath, std::move(content));
        return test::stdout_of([] { LogCpuTemperature(); });
    }
    static std::string log_millidegrees(int millidegrees) { return log(std::to_string(millidegrees) + "\n"); }
};

struct Reading {
    const char* what;
    std::optional<std::string> file;
    std::string printed; // empty: no reading
    std::string shown;   // TempString
    // Tenths of a degree; 0 when there was no reading or when the value does not fit 0 to 65535.
    uint16_t kept;       // history word 0
};

// Tenths are millidegrees divided by 100, cut toward zero: 48399 gives 483, and -50 gives 0
// without a sign. 6553599 gives 65535, the most a history word holds; 6553600 is still printed and
// shown but kept as 0. The row with the zero byte passes its length, as the string would otherwise
// end at that byte, and splits the literal so that the digits after \0 do not join the octal
// escape.
const Reading Readings[] = {
    {"five digits", "48312\n", "483\r\n", "48.3" + Degrees, 483},
    {"five digits, tenths truncated", "48399\n", "483\r\n", "48.3" + Degrees, 483},
    {"no line feed", "48312", "483\r\n", "48.3" + Degrees, 483},
    {"carriage return", "48312\r\n", "483\r\n", "48.3" + Degrees, 483},
    {"blanks around", "  48312 \t\n", "483\r\n", "48.3" + Degrees, 483},
    {"second line ignored", "48312\nxyz\n", "483\r\n", "48.3" + Degrees, 483},
    {"four digits", "9500\n", "95\r\n", "9.5" + Degrees, 95},
    {"six digits", "100500\n", "1005\r\n", "100.5" + Degrees, 1005},
    {"one digit", "7\n", "0\r\n", "0.0" + Degrees, 0},
    {"a tenth", "100\n", "1\r\n", "0.1" + Degrees, 1},
    {"just under a tenth", "99\n", "0\r\n", "0.0" + Degrees, 0},
    {"zero", "0\n", "0\r\n", "0.0" + Degrees, 0},
    {"plus sign", "+48312\n", "483\r\n", "48.3" + Degrees, 483},
    {"negative", "-5380\n", "-53\r\n", "-5.3" + Degrees, 0},
    {"negative, under a tenth", "-50\n", "0\r\n", "0.0" + Degrees, 0},
    {"negative, a tenth", "-100\n", "-1\r\n", "-0.1" + Degrees, 0},
    {"largest storable", "6553599\n", "65535\r\n", "6553.5" + Degrees, 65535},
    {"too large to store", "6553600\n", "65536\r\n", "6553.6" + Degrees, 0},
    {"int range, top", "2147483647\n", "21474836\r\n", "2147483.6" + Degrees, 0},
    {"int range, bottom", "-2147483647\n", "-21474836\r\n", "-2147483.6" + Degrees, 0},
    {"missing file", std::nullopt, "", "", 0},
    {"empty file", "", "", "", 0},
    {"empty line", "\n", "", "", 0},
    {"blanks only", "   \n", "", "", 0},
    {"letters", "abc\n", "", "", 0},
    {"sign only", "-\n", "", "", 0},
    {"trailing garbage", "48312abc\n", "", "", 0},
    {"decimal point", "48.312\n", "", "", 0},
    {"blank inside", "48 312\n", "", "", 0},
    {"zero byte inside", std::string("483\0" "12\n", 7), "", "", 0},
    {"beyond int range", "2147483648\n", "", "", 0},
    {"far beyond int range", "99999999999999999999\n", "", "", 0},
    {"line longer than the buffer", std::string(40, '0') + "48312\n", "", "", 0},
};

TEST_F(Temperature, ReadingIsPrintedShownAndKept)
{
    for (const Reading& r : Readings) {
        SCOPED_TRACE(r.what);
        std::strcpy(TempString, "stale");
        // A marker for the shift: it must turn up in word 1, and word 0 must be overwritten even
        // when the reading fails.
        DemoMem[0] = 777;
        const uint32_t streams = sim::open_streams();
        EXPECT_EQ(log(r.file), r.printed);
        EXPECT_EQ(sim::open_streams(), streams) << "the file is closed after every reading";
        EXPECT_EQ(std::string(TempString), r.shown);
        EXPECT_EQ(DemoMem[0], r.kept);
        EXPECT_EQ(DemoMem[1], 777) << "the history moves on whether or not there was a reading";
        EXPECT_LT(std::strlen(TempString), sizeof TempString);
    }
}

TEST_F(Temperature, InitClearsOnlyTheHistory)
{
    std::fill(std::begin(DemoMem), std::end(DemoMem), 0xBEEF);
    std::strcpy(TempString, "kept");
    DemoCpuTemperatureInit();
    // Words 128 to 255 lie past the history and must keep their pattern.
    for (int k = 0; k < 256; k++)
        EXPECT_EQ(DemoMem[k], k < 128 ? 0 : 0xBEEF) << "word " << k;
    EXPECT_STREQ(TempString, "kept");
}

TEST_F(Temperature, HistoryShiftsNewestFirstAndDropsTheOldest)
{
    // Readings 100.0, 100.1, ... 113.9 degrees: 140 of them, one missing.
    for (int i = 0; i < 140; i++) {
        if (i == 135)
            log(std::nullopt);
        else
            log_millidegrees((1000 + i) * 100);
    }
    // Word k holds reading 139 - k, so word 3 is reading 136 (1136), word 4 the missing 135 and
    // word 127 reading 12 (1012).
    EXPECT_EQ(DemoMem[0], 1139);
    EXPECT_EQ(DemoMem[3], 1136);
    EXPECT_EQ(DemoMem[4], 0) << "the missing reading";
    EXPECT_EQ(DemoMem[5], 1134) << "the file is tried again after a miss";
    EXPECT_EQ(DemoMem[127], 1012);
    // SetUp zeroed this word, so a shift running one word too far would leave reading 11 here.
    EXPECT_EQ(DemoMem[128], 0) << "the history is words 0 to 127 only";
}

TEST_F(Temperature, EveryReadingPrintsOneLine)
{
    // The language does not fix the order of these calls, but each returns only its own output, so
    // the joined text follows the written order.
    const std::string out = log("40000\n") + log(std::nullopt) + log("-1500\n") + log("61000\n");
    EXPECT_EQ(out, "400\r\n-15\r\n610\r\n");
}

// --- view 1 ----------------------------------------------------------------

class Graph : public Temperature {
protected:
    void SetUp() override
    {
        Temperature::SetUp();
        // Six characters of font 1 from column 80 reach column 127, where the newest mark goes; an
        // empty text keeps glyphs out of the comparison.
        TempString[0] = '\0';
    }
    // The pixels that the history adds to the picture of an empty one.
    static std::set<test::Pixel> marks()
    {
        // Draws once with a zeroed history, which leaves no marks, and once with the real one; the
        // difference is the marks. A mark on a pixel already dark from a label or the axis does
        // not show up in the result.
        std::vector<uint16_t> history(DemoMem, DemoMem + 128);
        std::fill(DemoMem, DemoMem + 128, 0);
        DemoCpuTemperature();
        const auto empty = test::dark_pixels();
        // Also leaves DemoMem as it was found, so a test can take more readings and call this
        // again.
        std::copy(history.begin(), history.end(), DemoMem);
        DemoCpuTemperature();
        const auto full = test::dark_pixels();
        // Marks may only add dark pixels; one that cleared a pixel would go unseen in the
        // difference below.
        EXPECT_TRUE(std::includes(full.begin(), full.end(), empty.begin(), empty.end()));
        std::set<test::Pixel> added;
        std::set_difference(full.begin(), full.end(), empty.begin(), empty.end(),
                            std::inserter(added, added.end()));
        return added;
    }
};

struct Mark {
    uint16_t tenths;
    std::vector<int> rows; // in the newest reading's column, 127
};

// A mark is two rows high and moves up one row per 5 tenths, its upper row being 62 -
// floor((tenths - 300) / 5). 400 gives 62 - 20 = 42, so rows 42 and 43. At the ends it is clipped:
// 295 starts at row 63 and 615 at row -1, leaving one row each.
const Mark Marks[] = {
    {0, {}},          {290, {}},         {291, {}},         {294, {}},     {295, {63}},   {299, {63}},
    {300, {62, 63}},  {304, {62, 63}},   {305, {61, 62}},   {400, {42, 43}}, {500, {22, 23}}, {600, {2, 3}},
    {610, {0, 1}},    {614, {0, 1}},     {615, {0}},        {619, {0}},    {620, {}},     {999, {}},
    // Above the scale a mark stays off the top; it must not come round into
    // the bottom rows.
    {1574, {}},       {1575, {}},        {1600, {}},        {1900, {}},    {65535, {}},
};

TEST_F(Graph, MarkRowsOnTheHalfDegreeScale)
{
    for (const Mark& m : Marks) {
        SCOPED_TRACE(m.tenths);
        DemoMem[0] = m.tenths;
        std::set<test::Pixel> expected;
        for (int row : m.rows)
            expected.insert({127, row});
        EXPECT_EQ(marks(), expected);
    }
}

TEST_F(Graph, ColumnsShowTheNewest112Readings)
{
    DemoMem[0] = 400;   // column 127
    DemoMem[5] = 450;   // column 122
    DemoMem[111] = 450; // column 16
    // Word k goes to column 127 - k, so this one would land on column 15, the axis.
    DemoMem[112] = 600; // stored, not shown
    DemoMem[127] = 600;
    const std::set<test::Pixel> expected = {{127, 42}, {127, 43}, {122, 32}, {122, 33}, {16, 32}, {16, 33}};
    EXPECT_EQ(marks(), expected);
}

TEST_F(Graph, EachReadingMovesTheMarksOneColumnLeft)
{
    // Rows clear of the labels, which reach column 17.
    log_millidegrees(45000);
    log_millidegrees(35000);
    // The last reading left its text here; the missing files below empty it themselves.
    TempString[0] = '\0';
    EXPECT_EQ(marks(), (std::set<test::Pixel>{{126, 32}, {126, 33}, {127, 52}, {127, 53}}));
    // Moves 45.0 from word 1 to word 111, the last one shown; the next miss pushes it off the
    // graph and the one after that 35.0.
    for (int i = 0; i < 110; i++)
        log(std::nullopt);
    EXPECT_EQ(marks(), (std::set<test::Pixel>{{16, 32}, {16, 33}, {17, 52}, {17, 53}}));
    log(std::nullopt);
    EXPECT_EQ(marks(), (std::set<test::Pixel>{{16, 52}, {16, 53}}));
    log(std::nullopt);
    EXPECT_TRUE(marks().empty());
}

// Text is opaque: every pixel of a cell follows its glyph's bits.
void expect_text(int x, int y, int font, const std::string& text, int skip_column)
{
    test::paint_text(font, static_cast<uint8_t>(x), static_cast<uint8_t>(y), text.c_str(),
                     [&](int column, int row, bool dark) {
                         // Lets a caller leave out the column where the axis crosses the text; -1
                         // matches no column.
                         if (column == skip_column)
                             return;
                         EXPECT_EQ(test::pixel(column, row), dark)
                             << "\"" << text << "\" at column " << column << ", row " << row;
                     });
}

// 48.3 degrees puts its mark at 62 - floor(183 / 5) = 26, hence rows 26 and 27 in the last check.
// That check starts at row 16 from column 40 on, because the two font 1 texts fill the rows above.
TEST_F(Graph, LabelsReadingAndAxis)
{
    log_millidegrees(48312);
    test::fill_framebuffer(0xFF); // whatever the previous view left
    PenColor = 0;                 // and whatever pen it left
    DemoCpuTemperature();

    expect_text(40, 0, 1, "CPU:", -1);
    expect_text(80, 0, 1, "48.3" + Degrees, -1);
    // The axis is drawn over the labels' cells.
    expect_text(0, 0, 0, "60-", 15);
    // Three characters of font 0, six columns each, cover columns 0 to 17, so the axis at column
    // 15 cuts through the dash.
    expect_text(0, 18, 0, "50-", 15);
    expect_text(0, 37, 0, "40-", 15);
    expect_text(0, 56, 0, "30-", 15);
    for (int y = 0; y < 64; y++)
        EXPECT_TRUE(test::pixel(15, y)) << "axis, row " << y;
    // Beside them only the reading's mark: the rest of the screen was cleared.
    for (int x = 18; x < 128; x++)
        for (int y = x < 40 ? 0 : 16; y < 64; y++)
            ASSERT_EQ(test::pixel(x, y), x == 127 && (y == 26 || y == 27)) << x << ", " << y;
}

TEST_F(Graph, EmptyReadingShowsTheLabelAlone)
{
    log(std::nullopt);
    test::fill_framebuffer(0xFF);
    DemoCpuTemperature();
    expect_text(40, 0, 1, "CPU:", -1);
    // The label's four cells of 8 columns end at 71. Neither text nor a mark may follow, as the
    // failed reading stored 0.
    for (int x = 72; x < 128; x++)
        for (int y = 0; y < 64; y++)
            ASSERT_FALSE(test::pixel(x, y)) << x << ", " << y;
}

} // namespace
