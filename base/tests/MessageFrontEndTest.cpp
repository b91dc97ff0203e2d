/*
 * Checks two message front ends against the pipe fixture's recording sinks. PrintMessageBeep
 * sounds a tone before its status message. ShowSystemErrorBox appends the system text for errno
 * after a colon and a line break.
 */
#include "base/MessageBeep.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/SystemErrorBox.h"
#include "base/tests/PipeTestSupport.h"

namespace {

class MessageFrontEnd : public qv::test::PipeTest {
 protected:
  void SetUp() override {
    PipeTest::SetUp();
    SetToneBeeper([this](int frequencyHz, int) { events.push_back("tone " + std::to_string(frequencyHz)); });
  }
  void TearDown() override {
    SetToneBeeper(nullptr);
    PipeTest::TearDown();
  }
  std::vector<std::string> events;
};

TEST_F(MessageFrontEnd, SoundsTheFirstToneThenShowsTheStatusMessage) {
  PrintMessageBeep("Ansatz %ld existiert nicht", 7);
  events.push_back(status.shown.empty() ? "no message" : std::string(status.shown.back().text));
  EXPECT_EQ(events, (std::vector<std::string>{"tone 1500", "Ansatz 7 existiert nicht"}));
  EXPECT_TRUE(box.calls.empty());
}

}  // namespace

namespace {

TEST_F(MessageFrontEnd, SystemErrorBoxAddsTheSystemsText) {
  // errno is set by hand so the appended text is known in advance: ENOENT gives "No such file or
  // directory".
  errno = ENOENT;
  ShowSystemErrorBox("Kann %s nicht lesen", "a.txt");
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(std::string(box.shown[0].text), "Kann a.txt nicht lesen:\nNo such file or directory");
}

}  // namespace
