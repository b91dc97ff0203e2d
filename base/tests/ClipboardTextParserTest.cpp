/*
 * Puts CF_TEXT on the Windows clipboard and walks it with a CClipboardTextParser subclass. The
 * first line is taken as a header and skipped. Each later line reaches OnLine without its line end
 * or leading blanks, and OnLine's answer decides whether the walk goes on.
 */
#include "base/ClipboardTextParser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/system/GlobalMemory.h"
#include "platform/win32/Clipboard.h"
#include "platform/mfc/tests/WindowTest.h"

namespace qv::test {
namespace {

// OnLine keeps each line and answers false once limit lines are held. With limit 2, the second
// line makes the size 2, and 2 < 2 ends the walk.
struct Collector : CClipboardTextParser {
  bool OnLine(const CString& line) override {
    lines.push_back(std::string(std::string_view(line)));
    return lines.size() < limit;
  }
  std::vector<std::string> lines;
  size_t limit = 100;
};

class ClipboardTextParserTest : public WindowTest {
 protected:
  // Emptying the clipboard keeps text from one test out of the next.
  void TearDown() override {
    if (::OpenClipboard(nullptr)) {
      ::EmptyClipboard();
      ::CloseClipboard();
    }
    WindowTest::TearDown();
  }
  void PutText(std::string_view text) {
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    // CF_TEXT takes a moveable global block holding the text with a closing NUL, so one extra byte
    // is allocated.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    auto* bytes = static_cast<char*>(::GlobalLock(block));
    std::memcpy(bytes, text.data(), text.size());
    bytes[text.size()] = '\0';
    ::GlobalUnlock(block);
    ::SetClipboardData(CF_TEXT, block);
    ::CloseClipboard();
  }
};

TEST_F(ClipboardTextParserTest, LinesAfterTheHeaderWithoutLineEndsOrLeadingBlanks) {
  PutText("HEAD\r\nFL=1,2\r\n  FL=3,4");
  Collector parser;
  EXPECT_TRUE(parser.FoundText());
  // A walk that is not stopped answers 1.
  EXPECT_EQ(parser.ParseLines(), 1);
  EXPECT_EQ(parser.lines, (std::vector<std::string>{"FL=1,2", "FL=3,4"}));
  EXPECT_EQ(parser.GetLineCount(), 2);
}

TEST_F(ClipboardTextParserTest, TheHandlerStopsTheWalkAndAnEmptyClipboardHasNoLines) {
  PutText("HEAD\nA\nB\nC\n");
  Collector stopping;
  stopping.limit = 2;
  stopping.ParseLines();
  EXPECT_EQ(stopping.lines, (std::vector<std::string>{"A", "B"}));
  // After a walk stopped by the handler the test expects a line count of 1, though two lines were
  // handed over.
  EXPECT_EQ(stopping.GetLineCount(), 1);

  ASSERT_TRUE(::OpenClipboard(nullptr));
  ::EmptyClipboard();
  ::CloseClipboard();
  Collector none;
  // An empty clipboard has no text, and ParseLines then calls OnLine for no line.
  EXPECT_FALSE(none.FoundText());
  none.ParseLines();
  EXPECT_TRUE(none.lines.empty());
}

}  // namespace
}  // namespace qv::test
