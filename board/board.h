// Board support: pin map, revision, buttons, backlight, serial byte output
// and delay. Everything reaches the GPIO block through libbcm2835.
#pragma once

#include <cstdint>

// BCM2835 GPIO line numbers, not header contact numbers.
constexpr uint8_t PinLcdData = 10;   // serial data, high = 1
constexpr uint8_t PinLcdClock = 11;  // serial clock, bit taken at the rising edge
constexpr uint8_t PinLcdReset = 25;  // low = reset
constexpr uint8_t PinLcdSelect = 8;  // chip select, low = selected
constexpr uint8_t PinLcdA0 = 7;      // low = command byte, high = data byte
constexpr uint8_t PinBacklight = 18; // high = on

extern uint8_t PinButton[5];  // GPIO of button i (mask bit 1 << i); filled by TovanelHwInit
extern uint8_t Button;        // buttons held at the latest poll
extern uint8_t ButtonMem;     // Button before the latest poll
extern uint8_t ButtonPressed; // newly pressed at the latest poll

int GetRaspberryHwRevision(); // 0 = unknown, 1 or 2
int TovanelHwInit();          // 1 = ready, 0 = GPIO access failed
void UpdateButtons();
void SpiPutc(uint8_t value);
void SetBacklight(uint8_t on);
void SleepMs(uint32_t ms);
