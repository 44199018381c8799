// The board left dark: the display off and the backlight off.
#pragma once

// 1 = done, 0 = the GPIO block could not be opened (nothing touched then).
int DarkBoard();
