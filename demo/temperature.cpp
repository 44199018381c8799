// The SoC temperature: one reading every fourth tick, the history of the
// last 128 readings and view 1, which graphs the newest 112 of them.
#include "demo/demo.h"
#include "demo/output.h"
#include "graphics/lcd.h"

#include <cstdio>

char TempString[32];

namespace {

constexpr const char* ThermalZoneFile = "/sys/class/thermal/thermal_zone0/temp";

constexpr int HistoryWords = 128;
constexpr uint16_t NoReading = 0;

// The kernel writes the zone as a signed int of millidegrees; anything
// outside that range did not come from it.
constexpr int64_t MillidegreesLimit = 2147483647;
constexpr int32_t MillidegreesPerTenth = 100;

constexpr int8_t FontReading = 1;
constexpr int8_t FontScale = 0;
constexpr uint8_t DegreeSign = 176; // in the reading's font; 176 is a shade block in font 0

// The graph: column 127 holds history word 0, column 16 word 111.
constexpr uint8_t AxisColumn = 15;
constexpr uint8_t FirstPlotColumn = 16;
constexpr uint8_t LastPlotColumn = LcdColumns - 1;
constexpr uint8_t LastRow = LcdRows - 1;
// 29.0 degrees sits just below the glass; every half degree is one row up.
constexpr uint16_t ScaleFloor = 290;
constexpr uint16_t TenthsPerRow = 5;
constexpr int FloorRow = LcdRows;

enum class Line { Usable, Unusable };

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// One line of at most size - 1 characters, without its line feed. A line
// that does not fit, or holds a zero byte, would be read as some other
// number, so it is refused whole.
Line ReadLine(std::FILE* file, char* line, int size)
{
    int length = 0;
    for (;;) {
        const int c = std::fgetc(file);
        if (c == EOF || c == '\n')
            break;
        if (c == '\0' || length == size - 1)
            return Line::Unusable;
        line[length++] = static_cast<char>(c);
    }
    line[length] = '\0';
    return Line::Usable;
}

// Millidegrees with an optional sign, blanks allowed around the number and a
// carriage return after it; nothing else.
bool ParseMillidegrees(const char* text, int32_t& millidegrees)
{
    const char* p = text;
    while (IsBlank(*p))
        p++;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        p++;
    if (!IsDigit(*p))
        return false;
    int64_t magnitude = 0;
    for (; IsDigit(*p); p++) {
        magnitude = magnitude * 10 + (*p - '0');
        if (magnitude > MillidegreesLimit)
            return false;
    }
    while (IsBlank(*p) || *p == '\r')
        p++;
    if (*p != '\0')
        return false;
    millidegrees = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return true;
}

bool ReadMillidegrees(int32_t& millidegrees)
{
    std::FILE* file = std::fopen(ThermalZoneFile, "r");
    if (!file)
        return false;
    char line[sizeof TempString];
    const Line read = ReadLine(file, line, sizeof line);
    std::fclose(file);
    return read == Line::Usable && ParseMillidegrees(line, millidegrees);
}

// Digits, point, one digit, degree sign, C. A minus only where the tenths are
// below zero, so -0.05 degrees reads 0.0 like the line that was printed.
void FormatTemperature(int32_t tenths)
{
    const int32_t magnitude = tenths < 0 ? -tenths : tenths;
    std::snprintf(TempString, sizeof TempString, "%s%ld.%ld%cC", tenths < 0 ? "-" : "",
                  static_cast<long>(magnitude / 10), static_cast<long>(magnitude % 10),
                  static_cast<char>(DegreeSign));
}

uint16_t HistoryValue(int32_t tenths)
{
    if (tenths < 1 || tenths > UINT16_MAX)
        return NoReading;
    return static_cast<uint16_t>(tenths);
}

void PushHistory(uint16_t value)
{
    for (int k = HistoryWords - 1; k > 0; k--)
        DemoMem[k] = DemoMem[k - 1];
    DemoMem[0] = value;
}

// A mark two rows high; above the scale it leaves the glass at the top
// instead of coming round again at the bottom.
void PlotMark(uint8_t x, uint16_t tenths)
{
    if (tenths <= ScaleFloor)
        return;
    const int row = FloorRow - (tenths - ScaleFloor) / TenthsPerRow;
    for (int y = row; y <= row + 1; y++)
        if (y >= 0)
            LCD_PutPixel(x, static_cast<uint8_t>(y), 1);
}

} // namespace

void DemoCpuTemperatureInit()
{
    for (int k = 0; k < HistoryWords; k++)
        DemoMem[k] = NoReading;
}

void LogCpuTemperature()
{
    TempString[0] = '\0';
    uint16_t value = NoReading;
    int32_t millidegrees = 0;
    if (ReadMillidegrees(millidegrees)) {
        // Truncated toward zero: 48.312 degrees is 48.3, -5.38 is -5.3.
        const int32_t tenths = millidegrees / MillidegreesPerTenth;
        char line[16];
        std::snprintf(line, sizeof line, "%ld\r\n", static_cast<long>(tenths));
        DemoPrintLine(line);
        FormatTemperature(tenths);
        value = HistoryValue(tenths);
    }
    PushHistory(value);
}

void DemoCpuTemperature()
{
    LCD_ClearScreen();
    LCD_SetPenColor(1);
    LCD_SetFont(FontReading);
    LCD_PrintXY(40, 0, "CPU:");
    LCD_PrintXY(80, 0, TempString);
    LCD_SetFont(FontScale);
    LCD_PrintXY(0, 0, "60-");
    LCD_PrintXY(0, 18, "50-");
    LCD_PrintXY(0, 37, "40-");
    LCD_PrintXY(0, 56, "30-");
    LCD_DrawLine(AxisColumn, 0, AxisColumn, LastRow);
    for (int x = FirstPlotColumn; x <= LastPlotColumn; x++)
        PlotMark(static_cast<uint8_t>(x), DemoMem[LastPlotColumn - x]);
}
