/*
 * Checks the four words of a random id, built from a date and time plus draws from the seeded
 * runtime sequence, and the id's text form of 32 uppercase hex digits.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/MersenneTwister.h"
#include "core/Random.h"
#include "core/RandomId.h"

TEST(RandomId, WordsFollowTimeAndDrawOrder) {
  SeedRandom(1);  // draws 41, 18467, 6334, 26500, 19169, 15724, 11478
  uint32_t words[4];
  MakeRandomIdWordsAt(2024, 3, 5, 10, 7, words);
  // Months since 2014: 123; ((3 * 123 + 5) * 24 + 10) * 3600 + 7.
  EXPECT_EQ(words[0], 32349607u);
  EXPECT_EQ(words[1], 41u * 18467u + 6334u);
  MersenneTwister twister;
  // The third word comes from a twister seeded with the fourth draw plus the first word and the
  // year, so it depends on all three.
  twister.Seed(26500u + 32349607u + 2024u);
  EXPECT_EQ(words[2], twister.NextBelow(200000000));
  EXPECT_EQ(words[3], 19169u * 15724u + 11478u);
}

TEST(RandomId, YearsBeforeTheFirstWrap) {
  uint32_t words[4];
  MakeRandomIdWordsAt(2013, 12, 31, 23, 59, words);
  // Month 0 of 2014: ((3 * 0 + 31) * 24 + 23) * 3600 + 59.
  EXPECT_EQ(words[0], 2761259u);
  MakeRandomIdWordsAt(2013, 1, 1, 0, 0, words);
  // January 2013 is eleven months before month 0, so the month count wraps in unsigned arithmetic.
  EXPECT_EQ(words[0], (((0u - 11u) * 3u + 1u) * 24u) * 3600u);
}

TEST(RandomId, StringsAreFreshAndWellFormed) {
  const std::string first = MakeRandomIdString();
  const std::string second = MakeRandomIdString();
  EXPECT_NE(first, second);
  for (const std::string& id : {first, second}) {
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF"), std::string::npos) << id;
  }
}
