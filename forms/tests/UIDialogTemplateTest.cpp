/*
 * Checks the dialog template header written by WriteDialogTemplateHeader. The cases are the exact
 * bytes of a standard probe header, the numeric form of menus and classes that start with a digit,
 * the conversion of titles from code page 1252, and the rounding of the rectangle into dialog
 * units. Each header is written into a CSharedFile and detached as bytes. ScopedFormMetrics fixes
 * the metrics that the unit conversion depends on.
 */
#include "forms/UIDialogTemplate.h"

#include <gtest/gtest.h>

#include <vector>

#include "forms/tests/FormMetrics.h"
#include "platform/mfc/MemFile.h"
#include "platform/runtime/Literal.h"
#include "platform/win32/DialogTemplate.h"
#include "platform/win32/WindowStyles.h"

namespace {

using namespace qv::literals;

// Writes one header and returns its bytes; the writer must answer 0, or the test fails.
std::vector<BYTE> Header(DWORD style, const RECT& rect, std::string_view menu, std::string_view windowClass,
                         std::string_view title) {
  CSharedFile file(1024);
  EXPECT_EQ(WriteDialogTemplateHeader(file, style, 0, 0, rect, menu, windowClass, title), 0);
  return file.Detach();
}

std::vector<BYTE> Bytes(std::initializer_list<int> values) { return {values.begin(), values.end()}; }

// The bytes after the fixed 18-byte part.
std::vector<BYTE> Names(const std::vector<BYTE>& header) { return {header.begin() + 18, header.end()}; }

class DialogTemplateTest : public ::testing::Test {
 protected:
  qv::test::ScopedFormMetrics metrics;
};

TEST_F(DialogTemplateTest, TheProbeHeaderIsTheKernelsStandardTemplate) {
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  // The placed rectangle (4, 4, 136, 76) in pixels.
  const std::vector<BYTE> header = Header(style, {400, 400, 13600, 7600}, "", "", "Test");
  EXPECT_EQ(header, Bytes({0xC4, 0x00, 0xC8, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x02, 0x00,
                           0x42, 0x00, 0x24, 0x00, 0x00, 0x00, 0x00, 0x00, 0x54, 0x00, 0x65, 0x00, 0x73, 0x00,
                           0x74, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x53, 0x00, 0x59, 0x00, 0x53, 0x00, 0x54, 0x00,
                           0x45, 0x00, 0x4D, 0x00, 0x00, 0x00}));
  // Reading the bytes back must give a width of 66 together with the title and the face name.
  const auto parsed = qv::ParseDialogTemplate(header.data());
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->rect.right - parsed->rect.left, 66);
  EXPECT_EQ(parsed->title, "Test");
  EXPECT_EQ(parsed->face, "SYSTEM");
}

TEST_F(DialogTemplateTest, MenusAndClassesStartingWithADigitAreNumbers) {
  struct Case {
    const char* menu;
    const char* windowClass;
    std::vector<BYTE> names;
  };
  const Case cases[] = {
      {"100", "", Bytes({0xFF, 0xFF, 0x64, 0x00, 0x00, 0x00, 0x00, 0x00})},
      {"", "32770", Bytes({0x00, 0x00, 0xFF, 0xFF, 0x02, 0x80, 0x00, 0x00})},
      {"M1", "", Bytes({0x4D, 0x00, 0x31, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00})},
  };
  // Only as many leading name bytes as the case lists are compared.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menu);
    const std::vector<BYTE> names = Names(Header(0, {0, 0, 0, 0}, c.menu, c.windowClass, ""));
    EXPECT_EQ(std::vector<BYTE>(names.begin(), names.begin() + static_cast<long>(c.names.size())), c.names);
  }
}

TEST_F(DialogTemplateTest, TitlesAreConvertedFrom1252) {
  const std::vector<BYTE> names = Names(Header(0, {0, 0, 0, 0}, "", "", "Ärger €"_cp));
  // Four bytes are skipped for the empty menu word and the empty class word, leaving the title in
  // UTF-16 with its terminator.
  EXPECT_EQ(std::vector<BYTE>(names.begin() + 4, names.begin() + 20),
            Bytes({0xC4, 0x00, 0x72, 0x00, 0x67, 0x00, 0x65, 0x00, 0x72, 0x00, 0x20, 0x00, 0xAC, 0x20, 0x00, 0x00}));
}

TEST_F(DialogTemplateTest, TheRectangleIsInDialogUnitsRoundedHalfUp) {
  const std::vector<BYTE> header = Header(0, {100, 300, 2101, 1099}, "", "", "");
  // In the standard template layout, bytes 10 to 17 hold x, y, cx and cy as 16-bit little-endian
  // words, after the style, the extended style and the item count.
  EXPECT_EQ(std::vector<BYTE>(header.begin() + 10, header.begin() + 18),
            Bytes({0x01, 0x00, 0x02, 0x00, 0x0A, 0x00, 0x03, 0x00}));
}

}  // namespace
