#pragma once

#include <cstdint>
#include <string>

// A random identifier that the sign-in code sends along, made fresh on every call: four words
// from the local time, the shared random generator and a MersenneTwister seeded from both.

// The four words for the current local time.
void MakeRandomIdWords(uint32_t words[4]);
// The four words for the given local time (month 1..12); minutes are not used.
void MakeRandomIdWordsAt(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t second,
                         uint32_t words[4]);
// MakeRandomIdWords as 32 upper-case hex digits, eight per word, most significant first.
std::string MakeRandomIdString();
