// The password's buffer: whole UTF-8 characters off its end, its capacity,
// and no byte of an answer left behind after a wipe or a move.
#include "lock/secret.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Lock::TSecret;

bool AllZero(const TSecret& secret) {
  for (std::size_t i = 0; i <= TSecret::kCapacity; ++i)
    if (secret.Data()[i] != 0) return false;
  return true;
}

TEST(Secret, BackspaceTakesOneWholeCharacter) {
  struct Case {
    const char* typed;
    const char* left;
    std::size_t characters;
  } cases[] = {
      {"abc", "ab", 3}, {"a\xC3\xA9", "a", 2}, {"a\xE2\x82\xAC", "a", 2}, {"\xF0\x9F\x98\x80", "", 1}, {"", "", 0},
  };
  for (const Case& c : cases) {
    TSecret secret;
    ASSERT_TRUE(secret.Append(c.typed));
    EXPECT_EQ(secret.Characters(), c.characters) << c.typed;
    secret.RemoveLastCharacter();
    EXPECT_EQ(std::string(secret.Data(), secret.Size()), c.left) << c.typed;
    EXPECT_EQ(secret.Data()[secret.Size()], 0);
  }
}

TEST(Secret, TakesNoMoreThanItsCapacity) {
  TSecret secret;
  EXPECT_TRUE(secret.Append(std::string(TSecret::kCapacity - 1, 'x')));
  EXPECT_FALSE(secret.Append("yz"));  // nothing of it, not a part
  EXPECT_EQ(secret.Size(), TSecret::kCapacity - 1);
  EXPECT_TRUE(secret.Append("y"));
  EXPECT_FALSE(secret.Append("z"));
  EXPECT_EQ(secret.Size(), TSecret::kCapacity);
}

TEST(Secret, WipeAndMoveLeaveNoByteBehind) {
  TSecret secret;
  secret.Append("hunter2");
  secret.RemoveLastCharacter();
  secret.Wipe();
  EXPECT_TRUE(secret.Empty());
  EXPECT_TRUE(AllZero(secret));

  TSecret from;
  from.Append("s3cret");
  TSecret to = std::move(from);
  EXPECT_EQ(std::string(to.Data(), to.Size()), "s3cret");
  EXPECT_TRUE(AllZero(from));
  TSecret again;
  again.Append("older, longer answer");
  again = std::move(to);
  EXPECT_EQ(std::string(again.Data()), "s3cret");  // the longer one's tail is gone too
  EXPECT_TRUE(AllZero(to));
}

}  // namespace
