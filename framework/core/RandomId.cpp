/*
 * Fills the four identifier words in one fixed order of calls to the shared generator: three draws
 * for the second word, one to seed the MersenneTwister alongside the time word and the year for
 * the third, then three for the fourth.
 */
#include "core/RandomId.h"

#include "core/MersenneTwister.h"
#include "core/Random.h"
#include "core/TextFormat.h"
#include "platform/SystemInfo.h"

namespace {

constexpr uint32_t kFirstYear = 2014;
constexpr uint32_t kTwisterBound = 200000000;

// r1 * r2 + r3 from three draws, in that order.
uint32_t ThreeDrawWord() {
  // Each draw is 0 to 32766, so r1 * r2 + r3 stays below 2^31 and never wraps.
  const uint32_t r1 = static_cast<uint32_t>(RandomBelow(kRandomMax));
  const uint32_t r2 = static_cast<uint32_t>(RandomBelow(kRandomMax));
  const uint32_t r3 = static_cast<uint32_t>(RandomBelow(kRandomMax));
  return r1 * r2 + r3;
}

}  // namespace

void MakeRandomIdWords(uint32_t words[4]) {
  int32_t month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
  GetLocalDateTimeParts(month, day, year, hour, minute, second);
  MakeRandomIdWordsAt(year, month, day, hour, second, words);
}

void MakeRandomIdWordsAt(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t second,
                         uint32_t words[4]) {
  // Wrapping unsigned arithmetic throughout.
  const uint32_t months = (static_cast<uint32_t>(year) - kFirstYear) * 12u + static_cast<uint32_t>(month);
  // Worked example: year kFirstYear, month 1, day 1, hour 0, second 0 gives months 1 and ((3 + 1)
  // * 24 + 0) * 3600 + 0 = 345600.
  words[0] = ((3u * months + static_cast<uint32_t>(day)) * 24u + static_cast<uint32_t>(hour)) * 3600u +
             static_cast<uint32_t>(second);
  words[1] = ThreeDrawWord();
  MersenneTwister twister;
  twister.Seed(static_cast<uint32_t>(RandomBelow(kRandomMax)) + words[0] + static_cast<uint32_t>(year));
  words[2] = twister.NextBelow(kTwisterBound);
  words[3] = ThreeDrawWord();
}

std::string MakeRandomIdString() {
  uint32_t words[4];
  MakeRandomIdWords(words);
  return FormatToString("%08X%08X%08X%08X", words[0], words[1], words[2], words[3]);
}
