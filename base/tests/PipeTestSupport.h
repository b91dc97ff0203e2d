#pragma once
// Test sinks registered like the program's own: a box sink (kinds 4, 8, 16, 64; order key
// 100; channel 4) and a status sink (kinds 1, 2; order key 99; channel 2), on a handler
// installed for the test's thread.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/BaseStrings.h"
#include "base/MsgPipe.h"

namespace qv::test {

// Records every packet that reaches it. Like the box sink it shows nothing when the
// packet is already answered; otherwise it "shows" the packet and answers with its reply
// (without one, the default index, like the status sink).
class RecordingSink : public CMsgPipeBase {
 public:
  RecordingSink(std::string name, int32_t channel, std::vector<std::string>* callOrder = nullptr)
      : CMsgPipeBase(channel), name_(std::move(name)), callOrder_(callOrder) {}

  int32_t Put(CMSGPacket& packet) override {
    if (callOrder_) callOrder_->push_back(name_);
    calls.push_back(packet);
    if (packet.answer != -1) return packet.answer;
    shown.push_back(packet);
    packet.answer = reply.value_or(packet.defaultIndex);
    return packet.answer;
  }

  std::optional<int32_t> reply;
  std::vector<CMSGPacket> calls;  // as they arrived
  std::vector<CMSGPacket> shown;

 private:
  std::string name_;
  std::vector<std::string>* callOrder_;
};

class PipeTest : public ::testing::Test {
 protected:
  static constexpr int32_t kBoxMask = 92;
  static constexpr int32_t kStatusMask = 3;

  void SetUp() override {
    RegisterBaseStrings();
    CTMsgPipeHandler::SetCurrent(&handler);
    CMsgPipeHandler::GetPacket() = CMSGPacket{};
    ASSERT_EQ(handler.AddPipe(&box, kBoxMask, 100, 0), 1);
    ASSERT_EQ(handler.AddPipe(&status, kStatusMask, 99, 0), 1);
  }
  void TearDown() override { CTMsgPipeHandler::SetCurrent(nullptr); }

  std::vector<std::string> callOrder;
  RecordingSink box{"box", MSGCHANNEL_BOX, &callOrder};
  RecordingSink status{"status", MSGCHANNEL_STATUS, &callOrder};
  CMsgPipeHandler handler;
};

}  // namespace qv::test
