/*
 * Checks ParseHostCommand on the host's lines (post, send, neko, release, quit): each accepted
 * line gives its kind and fields, and each refused one gives nothing and a non-empty error.
 */
#include "host/HostCommand.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(HostCommandTest, ReadsTheCommandsOfTheRun) {
  std::string error;
  auto post = ParseHostCommand("post 1589", error);
  ASSERT_TRUE(post);
  EXPECT_EQ(post->kind, HostCommand::Kind::Post);
  EXPECT_EQ(post->message, 1589u);
  // Repeated spaces between fields are accepted.
  auto send = ParseHostCommand("send  1602", error);
  ASSERT_TRUE(send);
  EXPECT_EQ(send->kind, HostCommand::Kind::Send);
  EXPECT_EQ(send->message, 1602u);
  // Decimals are held in hundredths (1.5 gives 150, 18.50 gives 1850); the text keeps its inner
  // double space.
  auto neko = ParseHostCommand("neko 256 1.5 18.50 Lichtpausen  A0", error);
  ASSERT_TRUE(neko);
  EXPECT_EQ(neko->costKind, 256);
  EXPECT_EQ(neko->quantity, 150);
  EXPECT_EQ(neko->amount, 1850);
  EXPECT_EQ(neko->text, "Lichtpausen  A0");
  // A neko line without text gives an empty text.
  EXPECT_EQ(ParseHostCommand("neko 1 1 2", error)->text, "");
  EXPECT_EQ(ParseHostCommand("release", error)->kind, HostCommand::Kind::Release);
  EXPECT_EQ(ParseHostCommand("quit", error)->kind, HostCommand::Kind::Quit);
}

TEST(HostCommandTest, RefusesOtherLines) {
  // Refused include a zero, negative or oversized cost kind, a decimal comma, trailing characters,
  // and extra words after release or quit.
  for (const char* line : {"", "post", "post 1590", "post 0x635", "send 1589 1", "post 1589x", "neko", "neko 0 1 1",
                           "neko -1 1 1", "neko 1 x 1", "neko 1 1 1,50", "neko 99999999999 1 1", "release 1", "quit now", "book"}) {
    std::string error;
    EXPECT_FALSE(ParseHostCommand(line, error)) << line;
    EXPECT_FALSE(error.empty()) << line;
  }
}

}  // namespace
}  // namespace qv
