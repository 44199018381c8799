// tovanel-sim from the outside: the program's own lines, the glass it
// prints and writes, its exit status and its usage errors.
#include "e2e/run.h"
#include "support/files.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

// Path of the simulator binary, set by the build. Each test runs it once for each set of options
// and cuts its output into lines: first the two the demo prints at its start, then its temperature
// readings, then a heading and the glass. The helpers check only the shape of the banner and the
// glass, while the tests count lines exactly, so that a stray or missing line shows.
const std::string Sim = TOVANEL_SIM_BIN;

using test::lines;

bool digits(const std::string& s, size_t from, size_t n)
{
    // Keeps the loop inside the string; a text too short for n digits is simply no match.
    if (s.size() < from + n)
        return false;
    for (size_t i = from; i < from + n; i++)
        if (!std::isdigit(static_cast<unsigned char>(s[i])))
            return false;
    return true;
}

// "Tovanel Demo V<version> by Quennard [Mmm dd yyyy hh:mm:ss]"
bool banner(const std::string& line)
{
    const std::string head = test::BannerHead;
    // After the head come 20 characters of date and time and the closing bracket, 21 in all.
    // Checking the size first makes every index into the stamp below valid.
    if (line.size() != head.size() + 21 || line.compare(0, head.size(), head) != 0 || line.back() != ']')
        return false;
    const std::string stamp = line.substr(head.size(), 20);
    // Checks the layout only, since the time of the build is not known here. A day below ten has a
    // blank in place of its first digit, as in "Jan  5 2026 09:07:03", so position 4 may be
    // either.
    return std::isupper(static_cast<unsigned char>(stamp[0])) && std::islower(static_cast<unsigned char>(stamp[1]))
           && stamp[3] == ' ' && (stamp[4] == ' ' || std::isdigit(static_cast<unsigned char>(stamp[4])))
           && digits(stamp, 5, 1) && stamp[6] == ' ' && digits(stamp, 7, 4) && stamp[11] == ' '
           && digits(stamp, 12, 2) && stamp[14] == ':' && digits(stamp, 15, 2) && stamp[17] == ':'
           && digits(stamp, 18, 2);
}

// The ASCII glass that follows its heading line: 64 rows of 128 pixels.
std::vector<std::string> ascii_glass(const std::vector<std::string>& out, size_t heading)
{
    // Takes all lines after the heading and not just 64, so that anything printed behind the glass
    // makes well_formed fail. heading must be a valid index into out.
    std::vector<std::string> rows(out.begin() + static_cast<long>(heading) + 1, out.end());
    return rows;
}

bool well_formed(const std::vector<std::string>& rows)
{
    if (rows.size() != 64)
        return false;
    for (const std::string& row : rows)
        if (row.size() != 128 || row.find_first_not_of("#.") != std::string::npos)
            return false;
    return true;
}

TEST(SimProgram, TicksPrintTheProgramsLinesThenTheGlass)
{
    const test::Run r = test::run(Sim, "--ticks 12 --ascii --temp 48312");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto out = lines(r.out);
    // Two lines at the start, three readings in twelve ticks, the heading and 64 rows: 70 lines.
    ASSERT_EQ(out.size(), 2u + 3 + 1 + 64) << r.out;
    EXPECT_TRUE(banner(out[0])) << out[0];
    // Looks at the raw output, because the split lines no longer show their newline. The 23
    // characters include the carriage return and the newline.
    EXPECT_EQ(r.out.substr(out[0].size() + 1, 23), "RaspberryHwRevision=2\r\n");
    for (int i = 2; i < 5; i++)
        EXPECT_EQ(out[i], "483\r") << "one reading every fourth tick";
    EXPECT_EQ(out[5], "== glass after 12 ticks (backlight on, contrast 8) ==");
    EXPECT_TRUE(well_formed(ascii_glass(out, 5)));
}

TEST(SimProgram, BlockGlassIsFramedHalfRows)
{
    const test::Run r = test::run(Sim, "--ticks 0");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto out = lines(r.out);
    // One printed row stands for two rows of pixels, so 64 become 32, and the frame adds one above
    // and one below. With the two first lines and the heading that makes 37: heading at 2, frame
    // at 3 and 36, picture from 4 to 35.
    ASSERT_EQ(out.size(), 2u + 1 + 34) << r.out;
    EXPECT_EQ(out[2], "== glass after 0 ticks (backlight on, contrast 8) ==");
    const std::string blank = "\u2502" + std::string(128, ' ') + "\u2502";
    for (size_t i = 4; i < 36; i++)
        EXPECT_EQ(out[i], blank) << "start-up uploads a blank picture, row " << i;
    EXPECT_EQ(out[3].rfind("\u250c", 0), 0u);
    EXPECT_EQ(out[36].rfind("\u2514", 0), 0u);
}

TEST(SimProgram, OptionsReachTheProgram)
{
    const test::TempDir dir;
    // Tells cutting from rounding: 39876 must give 398, where rounding would give 399.
    const std::string path = dir.write("thermal", "39876\n");

    struct {
        std::string args;
        std::vector<std::string> expected; // lines of the output, in order
    } cases[] = {
        {"--ticks 4 --revision 0", {"RaspberryHwRevision=0\r"}},
        {"--ticks 4 --revision 1", {"RaspberryHwRevision=1\r"}},
        {"--ticks 4 --temp-file " + path, {"398\r"}},
        {"--ticks 8 --temp 31000", {"310\r", "310\r"}},
        {"--ticks 5 --press light@2", {"== glass after 5 ticks (backlight off, contrast 8) =="}},
        {"--ticks 5 --press up@2 --press 0@4", {"== glass after 5 ticks (backlight on, contrast 11) =="}},
        {"--ticks 5 --press down@3 --press light@3 --press light@4",
         {"== glass after 5 ticks (backlight off, contrast 8) =="}}, // held over two ticks: one press
    };
    for (const auto& c : cases) {
        const test::Run r = test::run(Sim, c.args);
        EXPECT_EQ(r.status, 0) << c.args << "\n" << r.err;
        const auto out = lines(r.out);
        size_t at = 0;
        for (const std::string& want : c.expected) {
            while (at < out.size() && out[at] != want)
                at++;
            EXPECT_LT(at, out.size()) << c.args << ": no line '" << want << "' in\n" << r.out;
        }
    }

    const test::Run none = test::run(Sim, "--ticks 8 --no-thermal --ascii");
    // Eight ticks would otherwise bring two readings, 69 lines instead of 67.
    EXPECT_EQ(lines(none.out).size(), 2u + 1 + 64) << "no reading, no line";
}

TEST(SimProgram, FailedInitEndsWithStatus1)
{
    const test::Run r = test::run(Sim, "--fail-init --ticks 3");
    EXPECT_EQ(r.status, 1);
    const auto out = lines(r.out);
    // The two lines at the start and the failure, with no heading or glass after them.
    ASSERT_EQ(out.size(), 3u) << r.out;
    EXPECT_EQ(out[2], "TovanelHwInit() failed!\r");
    EXPECT_EQ(r.out.back(), '\n');
    EXPECT_NE(r.err.find("bcm2835_init"), std::string::npos) << r.err;
}

TEST(SimProgram, TourShowsEveryViewInTurn)
{
    const test::Run r = test::run(Sim, "--tour --temp 45500");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto out = lines(r.out);
    const char* names[] = {"logo", "CPU temperature graph", "bitmap", "font samples",
                           "vector graphics", "bubbles", "text"};
    // Lives outside the loop, so each heading is searched for from the place of the one before and
    // the views must come in the order of names.
    size_t at = 0;
    for (size_t view = 0; view < std::size(names); view++) {
        const std::string heading =
            "== view " + std::to_string(view) + ": " + names[view] + " (backlight on, contrast 8) ==";
        while (at < out.size() && out[at] != heading)
            at++;
        ASSERT_LT(at, out.size()) << heading;
        ASSERT_LT(at + 34, out.size());
        EXPECT_EQ(out[at + 1].rfind("\u250c", 0), 0u) << heading;
        EXPECT_EQ(out[at + 34].rfind("\u2514", 0), 0u) << heading;
    }
    // The last heading is followed by its 34 framed lines and nothing else.
    EXPECT_EQ(at + 35, out.size()) << "the tour ends with the last view";
}

} // namespace
