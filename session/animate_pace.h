#pragma once

#include <string>

// Animate's pace, in instructions a second.
inline constexpr int kSlowestAnimateSpeed = 1;
inline constexpr int kFastestAnimateSpeed = 1000;
inline constexpr int kDefaultAnimateSpeed = 5;

// The speed slider runs evenly over the powers of ten: 20 positions from 1 to 10 a second.
inline constexpr int kSpeedPositionsPerDecade = 20;
int speedSliderPosition(int speed);
// The speed at a position, kept within Animate's range.
int speedAtSliderPosition(int position);

// The speed as the slider shows it beside itself: "5/s".
std::string speedText(int speed);
