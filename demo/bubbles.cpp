// View 5: three bubbles bouncing between their limits, one row per frame.
// Each flattens and widens as it nears the top or bottom edge.
#include "demo/demo.h"
#include "graphics/lcd.h"

namespace {

struct Bubble {
    uint8_t column;
    uint16_t top;       // highest row of the centre
    uint16_t bottom;    // lowest row of the centre
    uint16_t radiusCap; // largest vertical radius
    uint16_t radiusSum; // horizontal plus vertical radius
};

constexpr Bubble Bubbles[] = {
    {28, 16, 48, 20, 40},
    {65, 14, 50, 20, 32},
    {102, 10, 54, 15, 35},
};
constexpr int BubbleCount = sizeof Bubbles / sizeof Bubbles[0];

// Three words per bubble in DemoMem: direction, centre row, vertical radius.
constexpr int StateWord = 200;
constexpr int WordsPerBubble = 3;
constexpr int DirectionWord = 0;
constexpr int RowWord = 1;
constexpr int RadiusWord = 2;
constexpr uint16_t MovingDown = 0;
constexpr uint16_t MovingUp = 1;

struct Start {
    uint16_t direction;
    uint16_t row;
};
// Bubble 1 starts above its top limit: its first frame only turns it.
constexpr Start Starts[BubbleCount] = {{MovingUp, 10}, {MovingDown, 40}, {MovingUp, 40}};

constexpr uint16_t LastRow = LcdRows - 1;

uint16_t* State(int bubble) { return &DemoMem[StateWord + bubble * WordsPerBubble]; }

uint16_t Smaller(uint16_t a, uint16_t b) { return a < b ? a : b; }

// At a limit the bubble turns and keeps its row for that frame.
void Step(const Bubble& bubble, uint16_t* state)
{
    uint16_t& direction = state[DirectionWord];
    uint16_t& row = state[RowWord];
    if (direction == MovingUp) {
        if (row > bubble.top)
            row--;
        else
            direction = MovingDown;
    } else {
        if (row < bubble.bottom)
            row++;
        else
            direction = MovingUp;
    }
}

void StepAndDraw(const Bubble& bubble, uint16_t* state)
{
    Step(bubble, state);
    const uint16_t row = state[RowWord];
    const uint16_t ry = Smaller(Smaller(row, static_cast<uint16_t>(LastRow - row)), bubble.radiusCap);
    state[RadiusWord] = ry;
    LCD_DrawEllipse(bubble.column, row, static_cast<uint8_t>(bubble.radiusSum - ry), static_cast<uint8_t>(ry));
}

} // namespace

void DemoBubblesInit()
{
    for (int i = 0; i < BubbleCount; i++) {
        State(i)[DirectionWord] = Starts[i].direction;
        State(i)[RowWord] = Starts[i].row;
    }
}

void DemoBubbles()
{
    LCD_ClearScreen();
    LCD_SetPenColor(1);
    for (int i = 0; i < BubbleCount; i++)
        StepAndDraw(Bubbles[i], State(i));
}
