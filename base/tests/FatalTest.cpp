/*
 * Tests the fatal-error path. FatalError formats its text, writes it to standard error in UTF-8
 * after the caption, hands a FatalBox to the box hook and ends through the process-end hook with
 * code 99. AllocZero, TerminateProgram and FatalMessage reach the same end. FatalBoxTest turns the
 * end into a thrown ProcessEnded so the recorded box can be inspected afterwards, and its TearDown
 * puts the hooks back for later tests. FatalEndTest runs paths that must really end inside
 * EXPECT_EXIT children and checks their exit code and standard error.
 */
#include "base/Fatal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "base/AllocZero.h"
#include "base/tests/PipeTestSupport.h"
#include "platform/win32/BlockingCalls.h"
#include "platform/runtime/CodePage.h"

namespace {

// Thrown by the process-end hook in place of exiting, carrying the code the process would have
// ended with.
struct ProcessEnded {
  int exitCode;
};

// Shows the fatal box by recording it, and ends "the process" by throwing ProcessEnded,
// so the test sees what would have been shown.
class FatalBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Assigning into the optional copies the box, so it stays readable after the throw has unwound
    // FatalError.
    SetFatalBoxHook([this](const FatalBox& box) { shown = box; });
    SetHelpHook([this](DWORD contextId) { helpOpened = contextId; });
    SetProcessEndHook([](int exitCode) { throw ProcessEnded{exitCode}; });
  }
  void TearDown() override {
    SetFatalBoxHook(nullptr);
    SetHelpHook(nullptr);
    // Restores a hook that really exits, so fatal calls outside this fixture end the process
    // again.
    SetProcessEndHook([](int exitCode) { std::exit(exitCode); });
    SetFatalBoxOwner(nullptr);
  }

  // Runs a fatal call and answers the exit code it ended with.
  template <class F>
  int EndCodeOf(F fatal) {
    try {
      fatal();
    } catch (const ProcessEnded& ended) {
      return ended.exitCode;
    }
    // -1 marks a call that came back without ending; no fatal call here is expected to give it.
    return -1;
  }

  std::optional<FatalBox> shown;
  std::optional<DWORD> helpOpened;
};

TEST_F(FatalBoxTest, BoxWithoutHelpIdHasNoHelpButton) {
  HWND owner = reinterpret_cast<HWND>(0x10001);
  SetFatalBoxOwner(owner);
  testing::internal::CaptureStderr();
  EXPECT_EQ(EndCodeOf([] { FatalError(0, "Datei %s fehlt", "a.dat"); }), 99);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Fataler Fehler: Datei a.dat fehlt\n");

  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->owner, owner);
  EXPECT_EQ(shown->caption, "Fataler Fehler");
  EXPECT_EQ(shown->text, "Datei a.dat fehlt");
  // With help id 0 the type has no MB_HELP and onHelp stays empty.
  EXPECT_EQ(shown->type, MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
  EXPECT_EQ(shown->helpId, 0u);
  EXPECT_FALSE(shown->onHelp);
}

TEST_F(FatalBoxTest, BoxWithHelpIdHasAHelpButtonOpeningItsTopic) {
  EXPECT_EQ(EndCodeOf([] { FatalError(30365, "Kein Speicher"); }), 99);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->type & MB_HELP, MB_HELP);
  EXPECT_EQ(shown->helpId, 30365u);
  ASSERT_TRUE(shown->onHelp);
  EXPECT_FALSE(helpOpened);
  // onHelp forwards the box's help id to whatever help hook is set when it is pressed.
  shown->onHelp();
  EXPECT_EQ(helpOpened, 30365u);

  // Without a help hook, Help does nothing.
  SetHelpHook(nullptr);
  helpOpened.reset();
  shown->onHelp();
  EXPECT_FALSE(helpOpened);
}

TEST_F(FatalBoxTest, LongTextsAreCutAt2047) {
  const std::string text(3000, 'y');
  testing::internal::CaptureStderr();
  EXPECT_EQ(EndCodeOf([&] { FatalError(0, "%s", text); }), 99);
  // The 3000 characters are cut to 2047, on standard error and in the box alike.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Fataler Fehler: " + std::string(2047, 'y') + "\n");
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->text.GetLength(), 2047);
}

TEST_F(FatalBoxTest, StandardErrorGetsUtf8) {
  testing::internal::CaptureStderr();
  // The text is in CP1252: on standard error each of its two non-ASCII bytes becomes a two-byte
  // UTF-8 sequence.
  EndCodeOf([] { FatalError(0, "%s", "Gr\xF6\xDF" "e"); });
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Fataler Fehler: Gr\xC3\xB6\xC3\x9F" "e\n");
}

TEST(AllocZero, GivesZeroFilledBlocks) {
  auto* block = static_cast<unsigned char*>(AllocZero(100));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(block[i], 0) << i;
  FreeMem(block);
  // Even a zero-byte request yields a non-null block, and FreeMem accepts both that block and
  // nullptr.
  void* empty = AllocZero(0);
  EXPECT_NE(empty, nullptr);
  FreeMem(empty);
  FreeMem(nullptr);
}

// The paths that really end the process run in a child process.
class FatalEndTest : public ::testing::Test {
 protected:
  // The threadsafe style runs the child as a fresh run of the test binary, so hooks set inside
  // EXPECT_EXIT affect only the child.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Writes what the fatal box would show to standard error.
void PrintBox(const FatalBox& box) {
  // The box text is converted from CP1252 so the death-test pattern can match the UTF-8 umlaut of
  // the expected message.
  std::fprintf(stderr, "box %u: %s\n", static_cast<unsigned>(box.helpId), qv::Cp1252ToUtf8(box.text).c_str());
}

TEST_F(FatalEndTest, FailedAllocationIsFatalWithHelpTopic) {
  // An allocator that answers nullptr makes AllocZero raise the out-of-memory error with help
  // topic 30365 and end with 99.
  EXPECT_EXIT(
      {
        SetZeroAllocator([](size_t, size_t) -> void* { return nullptr; });
        SetFatalBoxHook(PrintBox);
        AllocZero(64);
      },
      testing::ExitedWithCode(99), "box 30365: Nicht genügend Hauptspeicher");
}

TEST_F(FatalEndTest, TerminationRunsTheExitStepThenEndsWith99) {
  EXPECT_EXIT(
      {
        SetExitStepHook([] { std::fputs("exit step\n", stderr); });
        TerminateProgram();
      },
      testing::ExitedWithCode(99), "exit step");
}

TEST_F(FatalEndTest, AFatalErrorInsideTheExitStepDoesNotRunItAgain) {
  // The exit step raises a fatal error itself. Ending with 99 rather than 3 shows that the nested
  // FatalError did not enter the step again.
  EXPECT_EXIT(
      {
        SetExitStepHook([] {
          static int runs = 0;
          if (++runs > 1) std::_Exit(3);  // a second run would free everything twice
          FatalError(0, "Fehler beim Beenden");
        });
        TerminateProgram();
      },
      testing::ExitedWithCode(99), "Fehler beim Beenden");
}

TEST_F(FatalEndTest, FatalMessageGoesThroughThePipeThenEnds) {
  // FatalMessage puts its formatted text as a kind-8 packet into the pipe registered for
  // MSGCHANNEL_BOX, then runs the exit step and ends with 99. The sink is static so it outlives
  // its registration.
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
        SetExitStepHook([] { std::fputs("exit step\n", stderr); });
        FatalMessage("Satz %d kaputt", 12);
      },
      testing::ExitedWithCode(99), "kind 8: Satz 12 kaputt\nexit step");
}

}  // namespace

// Presses Help once, then takes the box's default.
class HelpOnce : public qv::Responder {
 public:
  // pressed_ is what makes the first call answer IDHELP and every later call on the same responder
  // answer nothing.
  std::optional<qv::BlockingAnswer> Answer(const qv::BlockingCall&) override {
    if (pressed_) return std::nullopt;
    pressed_ = true;
    return qv::BlockingAnswer{IDHELP, {}};
  }

 private:
  bool pressed_ = false;
};

TEST_F(FatalEndTest, TheBoxIsTheSystemMessageBoxWhoseHelpOpensTheTopic) {
  // No box hook is set here, so the box goes through the blocking-call layer. The process-end hook
  // reads the first logged call, with its caption, text and choice count, before really exiting;
  // the ")" is escaped for the regex.
  EXPECT_EXIT(
      {
        HelpOnce responder;
        qv::SetResponder(&responder);
        SetHelpHook([](DWORD topic) { std::fprintf(stderr, "help %u\n", static_cast<unsigned>(topic)); });
        SetProcessEndHook([](int code) {
          const qv::BlockingCall& call = qv::BlockingCallLog().at(0).call;
          std::fprintf(stderr, "box \"%s\" \"%s\" %zu choices\n", call.caption.c_str(), call.text.c_str(),
                       call.choices.size());
          std::exit(code);
        });
        FatalError(30369, "SEARCH_FILE: ) fehlt");
      },
      testing::ExitedWithCode(99), "help 30369\n(.|\n)*box \"Fataler Fehler\" \"SEARCH_FILE: \\) fehlt\" 2 choices");
}
