/*
 * Feeds text into the rich edit and reads it back through EM_STREAMIN and EM_STREAMOUT, using
 * Stream as the EDITSTREAM callback side. The cookie is the address of a Stream on the helper's
 * stack, so it is valid only during the SendMessage that uses it. Input is served a few bytes per
 * call, which forces the control to assemble RTF control words across calls. The last test checks
 * that the text limit and read-only setting block typing but not streaming.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/comctl/CommonControlRegistration.h"
#include "platform/comctl/RichEditControl.h"
#include "platform/win32/Input.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/tests/support/ControlTest.h"

namespace {

// The stream's side of the callback: serves the text in chunks of at most `chunk`
// bytes, or collects what comes out.
struct Stream {
  std::string text;
  size_t position = 0;
  // Three-byte chunks split escapes such as \'fc across callbacks.
  LONG chunk = 3;
  int calls = 0;

  // Returns 0 for no error each time. n is the smallest of the control's buffer size, chunk and
  // the bytes left; for 10 bytes with chunk 3 the calls give 3, 3, 3, 1 and then 0, and the 0 ends
  // the input.
  static DWORD In(DWORD_PTR cookie, BYTE* buffer, LONG size, LONG* transferred) {
    auto& self = *reinterpret_cast<Stream*>(cookie);
    ++self.calls;
    const size_t n = std::min<size_t>({static_cast<size_t>(size), static_cast<size_t>(self.chunk),
                                       self.text.size() - self.position});
    std::copy_n(self.text.data() + self.position, n, buffer);
    self.position += n;
    *transferred = static_cast<LONG>(n);
    return 0;
  }
  // Takes every byte offered and reports all of them as written, growing text call by call.
  static DWORD Out(DWORD_PTR cookie, BYTE* buffer, LONG size, LONG* transferred) {
    auto& self = *reinterpret_cast<Stream*>(cookie);
    ++self.calls;
    self.text.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(size));
    *transferred = size;
    return 0;
  }
};

class RichEditStreamTest : public qv::test::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    qv::RegisterCommonControls();
    dialog = MakeWindow("D", WS_POPUP | WS_VISIBLE, nullptr, 0, {0, 0, 400, 300});
    rich = Control(RICHEDIT_CLASS, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN, dialog,
                   101, {10, 10, 210, 110});
    SetFocus(rich);
  }
  void StreamIn(WPARAM format, const std::string& text) {
    // Aggregate initialisation sets only text, so position starts at 0 and chunk at 3.
    Stream stream{text};
    EDITSTREAM edit{reinterpret_cast<DWORD_PTR>(&stream), 0, &Stream::In};
    SendMessage(rich, EM_STREAMIN, format, reinterpret_cast<LPARAM>(&edit));
  }
  std::string StreamOut(WPARAM format) {
    Stream stream;
    EDITSTREAM edit{reinterpret_cast<DWORD_PTR>(&stream), 0, &Stream::Out};
    SendMessage(rich, EM_STREAMOUT, format, reinterpret_cast<LPARAM>(&edit));
    return stream.text;
  }
  void Type(std::string_view text) {
    qv::input::TypeText(text);
    Pump(dialog);
  }
  std::string Text() {
    char text[256] = {};
    GetWindowText(rich, text, sizeof text);
    return text;
  }

  HWND dialog = nullptr;
  HWND rich = nullptr;
};

TEST_F(RichEditStreamTest, RichTextStreamsInChunksAndOutAgainUnchanged) {
  StreamIn(SF_RTF, "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}\\pard Gr\\'fc\\'dfe \\b fett\\b0\\par zwei}");
  EXPECT_EQ(Text(), "Gr\xFC\xDF" "e fett\r\nzwei");
  const std::string written = StreamOut(SF_RTF);
  // Reading the control's own RTF output and writing it again must give the same bytes.
  StreamIn(SF_RTF, written);
  EXPECT_EQ(StreamOut(SF_RTF), written);
  EXPECT_EQ(StreamOut(SF_TEXT), "Gr\xFC\xDF" "e fett\r\nzwei");
}

TEST_F(RichEditStreamTest, PlainTextStreamsIn) {
  StreamIn(SF_TEXT, "a\r\nb");
  EXPECT_EQ(Text(), "a\r\nb");
}

TEST_F(RichEditStreamTest, LimitAndReadOnlyStopTypingButNotThePrograms) {
  SendMessage(rich, EM_EXLIMITTEXT, 0, 3);
  Type("abcd");
  // The limit of 3 drops the fourth typed character.
  EXPECT_EQ(Text(), "abc");
  SendMessage(rich, EM_SETREADONLY, TRUE, 0);
  EXPECT_TRUE(GetWindowLongPtr(rich, GWL_STYLE) & ES_READONLY);
  // 0 to -1 selects the whole text, so typing would replace it if it were allowed.
  SendMessage(rich, EM_SETSEL, 0, -1);
  Type("x");
  EXPECT_EQ(Text(), "abc");
  // Eleven characters go in past both the limit of 3 and the read-only state.
  StreamIn(SF_TEXT, "longer text");
  EXPECT_EQ(Text(), "longer text");
  SendMessage(rich, EM_SETREADONLY, FALSE, 0);
  EXPECT_FALSE(GetWindowLongPtr(rich, GWL_STYLE) & ES_READONLY);
}

}  // namespace
