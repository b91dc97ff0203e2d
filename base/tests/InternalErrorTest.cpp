/*
 * Tests ReportInternalError, which puts its code as four hex digits into a fixed message. With no
 * handler set, the text goes as a kind-8 packet to the MSGCHANNEL_BOX pipe and the process ends
 * with 99. With a handler installed, the handler receives the text instead.
 */
#include "base/InternalError.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "base/Fatal.h"
#include "base/MsgPipe.h"

namespace {

TEST(InternalErrorTest, ReportInternalErrorOutsideARunShowsTheTextAndEndsWith99) {
  EXPECT_EXIT(
      {
        struct PrintingSink : CMsgPipeBase {
          PrintingSink() : CMsgPipeBase(MSGCHANNEL_BOX) {}
          int32_t Put(CMSGPacket& packet) override {
            std::fprintf(stderr, "kind %d: %s\n", packet.kind, packet.text.GetString());
            return 0;
          }
        } static sink;
        CMsgPipeHandler::GetGlobal().AddPipe(&sink, 92, 100);
        ReportInternalError(0xEFFF);
      },
      testing::ExitedWithCode(99), "kind 8: Interner Fehler 0xEFFF. Bitte rufen Sie den Quovel-Support an!");
}

TEST(InternalErrorTest, DuringARunTheInstalledHandlerTakesTheText) {
  SetInternalErrorHandler([](std::string_view text) { throw std::runtime_error(std::string(text)); });
  try {
    ReportInternalError(0x12);
    ADD_FAILURE();
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Interner Fehler 0x0012. Bitte rufen Sie den Quovel-Support an!");
  }
  // Removing the handler keeps it from catching reports in later tests.
  SetInternalErrorHandler(nullptr);
}

}  // namespace
