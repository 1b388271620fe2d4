#pragma once

// Animate's pace, in instructions a second.
inline constexpr int kSlowestAnimateSpeed = 1;
inline constexpr int kFastestAnimateSpeed = 1000;
inline constexpr int kDefaultAnimateSpeed = 5;
