// The board's table in docs/pi.md, which the manual page's WIRING section is
// made of, against the virtual board's wiring: each row's GPIO as the
// board's two revisions wire its lines.
#include "sim/sim.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The table's rows, top to bottom, by the virtual board's names of their lines.
const std::vector<std::vector<std::string>> RowLines = {
    {"PinButton0", "PinButton1", "PinButton2", "PinButton3", "PinButton4"},
    {"PinLcdData", "PinLcdClock"},
    {"PinLcdReset", "PinLcdSelect", "PinLcdA0"},
    {"PinBacklight"},
};

// The first cell of each row, as the configure read the table.
std::vector<std::string> table_gpio()
{
    std::vector<std::string> cells;
    std::string_view rest = TOVANEL_BOARD_GPIO; // the cells with "|" between them
    size_t bar = 0;
    while ((bar = rest.find('|')) != std::string_view::npos) {
        cells.emplace_back(rest.substr(0, bar));
        rest.remove_prefix(bar + 1);
    }
    cells.emplace_back(rest);
    return cells;
}

std::map<std::string, int> lines_of_revision(int revision)
{
    sim::reset();
    sim::set_file(sim::CpuinfoPath, sim::cpuinfo_of_revision(revision));
    std::map<std::string, int> gpio;
    for (const sim::Line& line : sim::lines())
        gpio[line.name] = line.gpio;
    return gpio;
}

// A row's cell as the table writes it: "17, 27 (21 on revision 1 boards), 22".
std::string cell_of(const std::vector<std::string>& names, const std::map<std::string, int>& revision1,
                    const std::map<std::string, int>& revision2)
{
    std::string cell;
    for (const std::string& name : names) {
        if (!cell.empty())
            cell += ", ";
        cell += std::to_string(revision2.at(name));
        if (revision1.at(name) != revision2.at(name))
            cell += " (" + std::to_string(revision1.at(name)) + " on revision 1 boards)";
    }
    return cell;
}

TEST(WiringDoc, EveryLineOfTheBoardIsInARow)
{
    std::set<std::string> in_rows;
    for (const auto& row : RowLines)
        in_rows.insert(row.begin(), row.end());
    std::set<std::string> on_board;
    for (const sim::Line& line : sim::lines())
        on_board.insert(line.name);
    EXPECT_EQ(in_rows, on_board);
}

TEST(WiringDoc, TableGivesTheVirtualBoardsGpio)
{
    const auto revision1 = lines_of_revision(1);
    const auto revision2 = lines_of_revision(2);
    const std::vector<std::string> table = table_gpio();
    ASSERT_EQ(table.size(), RowLines.size()) << "rows in docs/pi.md's table under \"## The board\"";
    for (size_t row = 0; row < RowLines.size(); row++)
        EXPECT_EQ(table[row], cell_of(RowLines[row], revision1, revision2))
            << "row " << row + 1 << " of docs/pi.md's table under \"## The board\" (" << RowLines[row][0]
            << "...) against the virtual board (sim/board/pins.cpp, sim/sim.h)";
    sim::reset();
}

} // namespace
