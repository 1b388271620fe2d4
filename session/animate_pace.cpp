/*
 * Converts between animation speeds and positions on a logarithmic slider, where equal distances
 * multiply the speed equally.
 */
#include "animate_pace.h"

#include <algorithm>
#include <cmath>

#include "session_texts.h"
#include "status_texts.h"

int speedSliderPosition(int speed) {
    // Speed 1 gives position 0 and speed 10 one decade's positions; log10 needs a speed above 0.
    return static_cast<int>(std::lround(kSpeedPositionsPerDecade * std::log10(speed)));
}

int speedAtSliderPosition(int position) {
    return std::clamp(static_cast<int>(std::lround(std::pow(
                          10.0, static_cast<double>(position) / kSpeedPositionsPerDecade))),
                      kSlowestAnimateSpeed, kFastestAnimateSpeed);
}

std::string speedText(int speed) {
    return fillIn(session_texts::kSpeedFormat, {std::to_string(speed)});
}
