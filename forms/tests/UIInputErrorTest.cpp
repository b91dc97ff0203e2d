/*
 * Tests the input error texts. Codes -1 to 12 have texts of their own, and the other tested codes
 * give the general input error. The tests also cover setting and reading the shared error text,
 * and reading fixed-point input into hundredths or refusing it with a reason. Errors go either to
 * the status line or into an acknowledge box.
 */
#include "forms/UIInputError.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "base/tests/PipeTestSupport.h"
#include "platform/runtime/Literal.h"

namespace {

using namespace qv::literals;

TEST(InputErrorTest, CodesFromMinusOneToTwelveHaveTheirTextsAndOthersAreInputErrors) {
  struct Case {
    int code;
    CString text;
  };
  const Case cases[] = {
      {-1, "Feld darf nicht leer sein"},   {0, ""},
      {1, "Feld existiert nicht"},         {5, "Datum ausserhalb Gültigkeitsbereich"_cp},
      {6, "Keine ganze Zahl"},             {11, "Ungültiger Wert in Auswahlfeld"_cp},
      {12, "Text zu lang"},                {13, "Eingabefehler"},
      {99, "Eingabefehler"},               {-2, "Eingabefehler"},
  };
  for (const Case& c : cases) EXPECT_EQ(InputErrorMessage(c.code), c.text) << c.code;
}

TEST(InputErrorTest, TheTextIsSharedAndReplaced) {
  SetInputErrorText("Keine ganze Zahl");
  EXPECT_EQ(GetInputErrorText(), "Keine ganze Zahl");
  SetInputErrorText("");
  EXPECT_EQ(GetInputErrorText(), "");
}

TEST(InputErrorTest, ATypedFixedPointValueIsReadOrRefusedWithItsReason) {
  struct Case {
    const char* text;
    std::optional<int32_t> hundredths;
    const char* error;
  };
  // Values are in hundredths: "12.5" gives 1250, a comma counts as the point and surrounding
  // spaces are dropped. "-21474836.48" is exactly INT32_MIN, while its positive counterpart is out
  // of range.
  const Case cases[] = {
      {"", 0, ""},
      {"12.5", 1250, ""},
      {"-21474836.48", INT32_MIN, ""},
      {" 1,5 ", 150, ""},
      {"+3.", 300, ""},
      {"-.05", -5, ""},
      {"abc", std::nullopt, "Keine Festkommazahl"},
      {"1e2", std::nullopt, "Keine Festkommazahl"},
      {"12 h", std::nullopt, "Keine Festkommazahl"},
      {"-", std::nullopt, "Keine Festkommazahl"},
      {"0.175", std::nullopt, "Nur 2 Nachkommastellen erlaubt"},
      {"1.500", std::nullopt, "Nur 2 Nachkommastellen erlaubt"},
      {"99999999999", std::nullopt, "Zahl ausserhalb des Wertebereichs"},
      {"21474836.48", std::nullopt, "Zahl ausserhalb des Wertebereichs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The shared text is emptied first so each case sees only the reason its own input sets.
    SetInputErrorText("");
    EXPECT_EQ(ReadFixpunktInput(CFeldInhalt(c.text)), c.hundredths);
    EXPECT_EQ(GetInputErrorText(), c.error);
  }
}

class InputErrorMessages : public qv::test::PipeTest {};

TEST_F(InputErrorMessages, ReportGoesToTheStatusLineAndAcknowledgeToTheBoxWithOk) {
  // A report goes only to the status line, so the box is still empty before the acknowledge.
  ReportInputErrorMessage(6);
  ASSERT_EQ(status.calls.size(), 1u);
  EXPECT_EQ(status.calls[0].kind, MSG_STATUSLINE);
  EXPECT_EQ(status.calls[0].channel, MSGCHANNEL_STATUS);
  EXPECT_EQ(status.calls[0].text, "Keine ganze Zahl");
  EXPECT_TRUE(box.calls.empty());

  AcknowledgeInputErrorMessage(6);
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].kind, MSG_ACK);
  EXPECT_EQ(box.calls[0].choices, "&OK");
  EXPECT_EQ(box.calls[0].text, "Keine ganze Zahl");
}

}  // namespace
