/*
 * Tests CMSGPacket's pure helpers. GetTextWithAnswer appends the chosen item of the
 * comma-separated choices, showing its "&" hot key in brackets. Reset clears the per-message
 * settings but keeps the text, the choice count and the store flag. KindToRank maps a kind bit
 * mask to a priority rank.
 */
#include "base/MsgPacket.h"

#include <gtest/gtest.h>

namespace {

TEST(MsgPacket, TextWithAnswerShowsTheChosenAnswer) {
  const struct {
    const char* choices;
    int32_t answer;
    const char* expected;
  } kCases[] = {
      {"&Ja,&Nein", 0, "Frage [J]a"},
      {"&Ja,&Nein", 1, "Frage [N]ein"},
      {"&Ja,&Nein", -1, "Frage [J]a"},   // not answered: the first choice
      {"&Ja,&Nein", -7, "Frage [J]a"},
      {"&Ja,&Nein", 2, "Frage "},        // past the end: no choice
      {",&Ja,,&Nein", 1, "Frage [N]ein"},  // empty items are skipped
      {"Ja,N&ein", 1, "Frage N[e]in"},
      {"Ja", 0, "Frage Ja"},
      {"", 0, "Frage"},
  };
  // Any negative answer picks the first choice. An index past the last non-empty item appends only
  // the separating space. An empty choice list leaves the text without a space.
  for (const auto& c : kCases) {
    CMSGPacket packet;
    packet.text = "Frage";
    packet.choices = c.choices;
    packet.answer = c.answer;
    EXPECT_EQ(packet.GetTextWithAnswer(), c.expected) << c.choices << " " << c.answer;
  }
}

TEST(MsgPacket, ResetKeepsTextChoiceCountAndStoreFlag) {
  CMSGPacket packet;
  packet.kind = MSG_ERROR;
  packet.channel = MSGCHANNEL_STATUS;
  packet.caption = "Titel";
  packet.text = "Text";
  packet.choices = "&A,&B";
  packet.choiceCount = 2;
  packet.defaultIndex = 1;
  packet.answer = 1;
  packet.timeout = 500;
  packet.messageId = 4711;
  packet.storeAllowed = 1;
  packet.extra = 9;
  packet.level = 5;
  packet.Reset();

  const CMSGPacket fresh;
  EXPECT_EQ(packet.kind, fresh.kind);
  // level 100 and MSGCHANNEL_ALL are Reset's own values, not the ones set above; kind is compared
  // with a freshly built packet instead.
  EXPECT_EQ(packet.level, 100);
  EXPECT_EQ(packet.channel, MSGCHANNEL_ALL);
  EXPECT_EQ(packet.caption, "");
  EXPECT_EQ(packet.choices, "");
  EXPECT_EQ(packet.defaultIndex, 0);
  EXPECT_EQ(packet.answer, -1);
  EXPECT_EQ(packet.timeout, 0);
  EXPECT_EQ(packet.messageId, 0);
  EXPECT_EQ(packet.extra, 0);
  EXPECT_EQ(packet.text, "Text");
  EXPECT_EQ(packet.choiceCount, 2);
  EXPECT_EQ(packet.storeAllowed, 1);
}

TEST(MsgPacket, KindRanksByItsFirstBitInPriorityOrder) {
  const struct {
    int32_t kind;
    int rank;
  } kCases[] = {{MSG_STATUSLINE, 50}, {MSG_NOTE, 60}, {MSG_WARNING, 80}, {MSG_ERROR, 90},
                {MSG_QUESTION, 100},  {MSG_INFO, 70}, {MSG_ACK, 0},      {0, 0},
                {MSG_STATUSLINE | MSG_NOTE, 60},    {MSG_INFO | MSG_WARNING, 80},
                {MSG_ERROR | MSG_QUESTION, 100}};
  // In each combined case the higher-ranked bit wins: MSG_INFO | MSG_WARNING gives 80, not 70.
  for (const auto& c : kCases) EXPECT_EQ(KindToRank(c.kind), c.rank) << c.kind;
}

}  // namespace
