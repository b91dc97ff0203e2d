/*
 * Tests the framework's exceptions. Each throw function must throw its class by pointer, error
 * messages must name the file and be cut to fit the buffer, and ReportError must hand its text to
 * an installed report handler. MessageOf fills its buffer with 'x' first, so any unwritten or
 * unterminated text would show in the result.
 */
#include "platform/mfc/Exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/tests/Caught.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace {

using qv::test::CatchFrom;

std::string MessageOf(const CException& e, UINT size = 256) {
  std::vector<char> buffer(size, 'x');
  return e.GetErrorMessage(buffer.data(), size) ? std::string(buffer.data()) : "<none>";
}

TEST(CException, ThrowFunctionsThrowTheirClassByPointer) {
  const struct {
    void (*thrower)();
    const CRuntimeClass* expected;
  } cases[] = {
      {&AfxThrowUserException, RUNTIME_CLASS(CUserException)},
      {&AfxThrowNotSupportedException, RUNTIME_CLASS(CNotSupportedException)},
      {&AfxThrowInvalidArgException, RUNTIME_CLASS(CInvalidArgException)},
      {&AfxThrowMemoryException, RUNTIME_CLASS(CMemoryException)},
      {[] { AfxThrowArchiveException(CArchiveException::badClass, "a.zae"); }, RUNTIME_CLASS(CArchiveException)},
      {[] { AfxThrowFileException(CFileException::diskFull, 112, "b.txt"); }, RUNTIME_CLASS(CFileException)},
  };
  for (const auto& c : cases) {
    // Caught as the base class, so GetRuntimeClass shows the class actually thrown.
    auto e = CatchFrom<CException>(c.thrower);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->GetRuntimeClass(), c.expected);
  }
  // The memory exception needs no memory: every throw shares one object, which Delete keeps.
  auto one = CatchFrom<CMemoryException>(&AfxThrowMemoryException);
  auto two = CatchFrom<CMemoryException>(&AfxThrowMemoryException);
  EXPECT_EQ(one.get(), two.get());
}

TEST(CException, ErrorMessagesNameTheFileAndFitTheBuffer) {
  EXPECT_EQ(MessageOf(CUserException()), "<none>");
  EXPECT_EQ(MessageOf(CNotSupportedException()), "Dieser Vorgang wird nicht unterstützt."_cp);
  EXPECT_EQ(MessageOf(CArchiveException(CArchiveException::endOfFile, "C:\\x.zae")),
            "'C:\\x.zae': Unerwartetes Dateiende.");
  EXPECT_EQ(MessageOf(CArchiveException(CArchiveException::badSchema)),
            "Das Archiv enthält eine nicht unterstützte Version einer Objektklasse."_cp);
  EXPECT_EQ(MessageOf(CFileException(CFileException::fileNotFound, 2, "a.txt")),
            "'a.txt': Die Datei wurde nicht gefunden.");
  // Cause 999 matches no known cause and gets the generic unknown-error text.
  EXPECT_EQ(MessageOf(CFileException(999)), "Unbekannter Dateifehler.");
  // A 6-byte buffer holds five characters plus the terminator.
  EXPECT_EQ(MessageOf(CFileException(CFileException::fileNotFound, 2, "a.txt"), 6), "'a.tx");

  UINT help = 7;
  char buffer[4];
  // A buffer of size 0 yields no message and sets the help id to 0.
  EXPECT_FALSE(CInvalidArgException().GetErrorMessage(buffer, 0, &help));
  EXPECT_EQ(help, 0u);
}

TEST(CException, ReportErrorGoesThroughTheInstalledHandler) {
  std::vector<std::string> reports;
  auto previous = CException::SetReportHandler([&](const CString& text, UINT type, UINT messageId) {
    reports.push_back(std::string(text) + "|" + std::to_string(type) + "|" + std::to_string(messageId));
    return 2;
  });
  // The handler's return value of 2 comes back from ReportError.
  EXPECT_EQ(CNotSupportedException().ReportError(0x30, 77), 2);
  EXPECT_EQ(CUserException().ReportError(0x30, 77), 2);
  // Restores the previous handler so later reports do not reach this test's vector.
  CException::SetReportHandler(previous);
  const std::string withText("Dieser Vorgang wird nicht unterstützt.|48|0"_cp);
  // 0x30 arrives as 48; with a text the message id passed on is 0, and without one it is 77 and
  // the text is empty.
  EXPECT_EQ(reports, (std::vector<std::string>{withText, "|48|77"}));
}

}  // namespace
