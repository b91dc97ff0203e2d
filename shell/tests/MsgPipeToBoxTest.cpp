/*
 * Checks that the box sink turns a message packet into a dialog request and hands back its answer,
 * with AnsweringBox standing in for the dialog. The fixture makes its handler current and clears
 * the shared packet before registering the box as a pipe, so Ask on the handler reaches it. A
 * packet that already carries an answer returns it without showing anything. A remembered answer
 * for a message id answers later packets of that id without a dialog.
 */
#include "shell/MsgPipeToBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/BaseStrings.h"
#include "base/MsgPipe.h"
#include "platform/win32/BlockingCalls.h"

namespace qv::test {
namespace {

// Answers like a user and remembers what it was shown.
class AnsweringBox : public CMsgPipeToBox {
 public:
  std::vector<ChoiceRequest> shown;
  int answer = 0;
  bool tickRemember = false;

 protected:
  int Show(const ChoiceRequest& request) override {
    shown.push_back(request);
    // Sets the remember box only when the request offers one; a null pointer means this question
    // cannot be stored.
    if (request.remember != nullptr) *request.remember = tickRemember ? 1 : 0;
    return answer;
  }
};

class MsgPipeToBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterBaseStrings();  // the choices of a question
    CTMsgPipeHandler::SetCurrent(&handler);
    // The packet is shared through the handler, so without this reset a leftover from an earlier
    // test would leak into this one.
    CMsgPipeHandler::GetPacket() = CMSGPacket{};
    handler.AddPipe(&box, CMsgPipeToBox::kKindMask, CMsgPipeToBox::kOrderKey, CMsgPipeToBox::kChannel);
  }
  void TearDown() override { CTMsgPipeHandler::SetCurrent(nullptr); }

  CMsgPipeHandler handler;
  AnsweringBox box;
};

TEST_F(MsgPipeToBoxTest, PacketShowsCaptionChoicesAndIconOfItsKind) {
  CMSGPacket packet;
  packet.kind = MSG_ERROR;
  packet.caption = "Titel";
  packet.text = "Text";
  packet.defaultIndex = 0;
  box.answer = 0;
  EXPECT_EQ(box.Put(packet), 0);
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].caption, "Titel");
  EXPECT_EQ(box.shown[0].choices, "&OK");
  EXPECT_EQ(box.shown[0].iconId, 32513);
  EXPECT_EQ(box.shown[0].remember, nullptr);
  EXPECT_EQ(packet.answer, 0);

  // A packet that already has an answer returns it as is; the unchanged count of shown requests
  // proves no dialog opened.
  packet.answer = 1;
  EXPECT_EQ(box.Put(packet), 1);
  EXPECT_EQ(box.shown.size(), 1u);
}

TEST_F(MsgPipeToBoxTest, RememberedAnswerOfId17AnswersTheNextPacketWithoutDialog) {
  const auto ask = [this] {
    CMSGPacket& packet = CMsgPipeHandler::GetPacket();
    packet.caption = "Frage";
    packet.messageId = 17;
    packet.storeAllowed = 1;
    return handler.Ask(0, "Weiter?");
  };
  box.answer = 1;
  box.tickRemember = true;
  EXPECT_EQ(ask(), 1);
  ASSERT_EQ(box.shown.size(), 1u);
  // With storing allowed, the caption gains the message id, so the user can tell which answer is
  // remembered.
  EXPECT_EQ(box.shown[0].caption, "Frage (id=17)");
  EXPECT_NE(box.shown[0].remember, nullptr);
  // The first answer was remembered, so the second ask returns 1 and no second dialog is shown.
  EXPECT_EQ(ask(), 1);
  EXPECT_EQ(box.shown.size(), 1u);
}

}  // namespace
}  // namespace qv::test
