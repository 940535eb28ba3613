#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace fw::sdk {

// The device's date and time, as the SDKs read it for expiry, time-outs and
// time stamps. Tests and scenarios inject their own.
using WallTime = std::chrono::system_clock::time_point;
using WallClock = std::function<WallTime()>;

inline WallTime systemNow() { return std::chrono::system_clock::now(); }

// "2025-03-01T09:30:00.250Z": UTC with milliseconds.
std::string isoUtc(WallTime time);

}  // namespace fw::sdk
