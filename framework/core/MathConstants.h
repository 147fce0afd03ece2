#pragma once

// The float constants every angle conversion uses, so that both builds round alike.
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

inline float DegreesToRadians(float degrees) { return degrees * kPi / 180.0f; }
inline float RadiansToDegrees(float radians) { return radians * 180.0f / kPi; }
