/*
 * Checks that PrintMessageBeep sounds its tone through the replaceable beeper first, then puts the
 * formatted text on the status sink, and never reaches the box sink.
 */
#include "base/MessageBeep.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/tests/PipeTestSupport.h"

namespace {

class MessageBeep : public qv::test::PipeTest {
 protected:
  void SetUp() override {
    PipeTest::SetUp();
    // The beeper records into the same list the test later appends the status text to, so the list
    // order is the call order.
    SetToneBeeper([this](int frequencyHz, int) { events.push_back("tone " + std::to_string(frequencyHz)); });
  }
  void TearDown() override {
    SetToneBeeper(nullptr);
    PipeTest::TearDown();
  }
  std::vector<std::string> events;
};

TEST_F(MessageBeep, SoundsTheFirstToneThenShowsTheStatusMessage) {
  PrintMessageBeep("Ansatz %ld existiert nicht", 7);
  events.push_back(status.shown.empty() ? "no message" : std::string(status.shown.back().text));
  EXPECT_EQ(events, (std::vector<std::string>{"tone 1500", "Ansatz 7 existiert nicht"}));
  EXPECT_TRUE(box.calls.empty());
}

}  // namespace
