/*
 * Checks the text helpers against fixed inputs: splitting, field extraction, prefix and substring
 * tests, in-place replacement, removal of backtick codes, byte-wise case folding and filtering,
 * and number parsing. Each test calls a helper directly and compares the result with an expected
 * string, vector or number. The table-driven test adds the input and delimiter to any failure
 * message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TextUtils.h"

using Pieces = std::vector<std::string>;

TEST(TextUtils, SplitTextKeepsEmptyPiecesBetweenAndAfterDelimiters) {
  struct Case {
    std::string text;
    std::string delimiter;
    Pieces pieces;
  };
  // A trailing delimiter yields a final empty piece and a leading one an empty first piece, but
  // empty text yields no pieces at all rather than one empty piece.
  const Case cases[] = {
      {"a,b,", ",", {"a", "b", ""}},      {",a", ",", {"", "a"}}, {"abc", ",", {"abc"}}, {"", ",", {}},
      {"a<>b<>c", "<>", {"a", "b", "c"}}, {"abc", "", {"abc"}},  // an empty delimiter must not loop forever
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitText(c.text, c.delimiter), c.pieces) << c.text << " at " << c.delimiter;
  }
}

TEST(TextUtils, SplitByCharacterAppendsLikeALineReader) {
  Pieces out = {"kept"};
  // The existing element stays at the front, so pieces are appended. The trailing comma after b
  // adds no final empty piece here, unlike SplitText with "a,b,".
  SplitByCharacter(",a,,b,", out, ',');
  EXPECT_EQ(out, (Pieces{"kept", "", "a", "", "b"}));
  Pieces none;
  SplitByCharacter("", none, ',');
  EXPECT_TRUE(none.empty());
}

TEST(TextUtils, PopFirstFieldDropsEmptyPiecesAtTheFrontOfTheRest) {
  std::string text = "a,,b";
  // Removing "a" and its delimiter also skips the empty piece between the two commas, which leaves
  // "b" rather than ",b".
  EXPECT_EQ(PopFirstField(text, ","), "a");
  EXPECT_EQ(text, "b");
  text = "x|y|z";
  EXPECT_EQ(PopFirstField(text, "|"), "x");
  EXPECT_EQ(text, "y|z");
  text = "";
  EXPECT_EQ(PopFirstField(text, ","), "");
  EXPECT_EQ(text, "");
}

TEST(TextUtils, DelimitedFieldCountsFieldsFromZero) {
  EXPECT_EQ(DelimitedField("a,b,c", 0, ','), "a");
  EXPECT_EQ(DelimitedField("a,b,c", 1, ','), "b");
  EXPECT_EQ(DelimitedField("a,b,c", 2, ','), "c");
  EXPECT_EQ(DelimitedField("a,b,c", 3, ','), "");
  EXPECT_EQ(DelimitedField("a,,c", 1, ','), "");
  EXPECT_EQ(DelimitedField("a,b,c", -1, ','), "");
  // The first field is 5000 bytes long and field 1 is still found after it.
  EXPECT_EQ(DelimitedField(std::string(5000, 'x') + ",y", 1, ','), "y");
}

TEST(TextUtils, PrefixContainmentAndReplacement) {
  EXPECT_TRUE(StartsWith("abc", ""));
  EXPECT_TRUE(StartsWith("abc", "ab"));
  EXPECT_FALSE(StartsWith("ab", "abc"));
  EXPECT_FALSE(StartsWith("abc", "b"));
  EXPECT_TRUE(TextContains("abc", ""));
  EXPECT_TRUE(TextContains("abc", "bc"));
  EXPECT_FALSE(TextContains("abc", "cb"));

  std::string target = "aaa";
  ReplaceAllOccurrences("a", "aa", target);  // inserted text is not searched again
  EXPECT_EQ(target, "aaaaaa");
  ReplaceAllOccurrences("", "x", target);  // nothing to find: unchanged, and it ends
  EXPECT_EQ(target, "aaaaaa");
  target = "one two one";
  ReplaceAllOccurrences("one", "", target);
  EXPECT_EQ(target, " two ");
}

TEST(TextUtils, StripBacktickCodesRemovesColourCodes) {
  EXPECT_EQ(StripBacktickCodes("`4red`` word"), "red word");
  EXPECT_EQ(StripBacktickCodes("end`"), "end");
  EXPECT_EQ(StripBacktickCodes("plain"), "plain");
}

TEST(TextUtils, CaseFoldingAndFilteringWorkByteByByte) {
  EXPECT_EQ(ToLowerText("MiXeD 123"), "mixed 123");
  // Bytes above 127 are neither negative indexes nor changed.
  EXPECT_EQ(ToLowerText("\xC3\x89\xFF"), "\xC3\x89\xFF");
  // With true, the slash and colon go while letters, hyphen and dot stay. With false, the tab, DEL
  // and bytes above 127 go while the printable tilde stays.
  EXPECT_EQ(FilterCharacters("a/b:c-d.e", true), "abc-d.e");
  EXPECT_EQ(FilterCharacters("a\tb~\x7F\xC3\xA9", false), "ab~");
}

TEST(TextUtils, NumbersFromText) {
  EXPECT_EQ(TextToInt("  -42abc"), -42);
  EXPECT_EQ(TextToInt("+7"), 7);
  EXPECT_EQ(TextToInt("x1"), 0);
  // Values beyond the int32 range clamp to INT32_MAX or INT32_MIN instead of wrapping. Leading
  // spaces and a sign are accepted, and parsing stops at the first non-digit.
  EXPECT_EQ(TextToInt("99999999999"), INT32_MAX);
  EXPECT_EQ(TextToInt("-99999999999"), INT32_MIN);
  EXPECT_FLOAT_EQ(TextToFloat(" 2.5e1x"), 25.0f);
  EXPECT_FLOAT_EQ(TextToFloat("nope"), 0.0f);
  // 255 is the largest value that fits in a byte and 256 the first that does not.
  EXPECT_EQ(CodeFitsInByte(255), std::optional<bool>(true));
  EXPECT_EQ(CodeFitsInByte(256), std::optional<bool>(false));
}
