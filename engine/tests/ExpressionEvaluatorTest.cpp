/*
 * Tests the script evaluator on the template fixture: numbers and texts from expressions, errors
 * framed with a position and the expression, statements that assign or are dropped, and
 * interpolation of variables into text with format suffixes. Each test's variables start from the
 * InitScriptVariables call in SetUp; the decimal-character test calls it again after changing the
 * installation settings, and its expected output depends on that second call. ErrorOf sets the
 * error frame before each evaluation, so a thrown CScriptRunError carries "Position P:" and the
 * expression.
 */
#include "engine/ExpressionEvaluator.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/tests/TemplateTestSupport.h"

namespace {

using qv::test::TemplateTest;

class ExpressionTest : public TemplateTest {
 protected:
  // The base fixture is set up first, so the script variables are initialised on top of its
  // environment.
  void SetUp() override {
    TemplateTest::SetUp();
    InitScriptVariables();
  }
  // The framed error text of evaluating the expression, or nullopt when it succeeds.
  std::optional<std::string> ErrorOf(std::string_view expression) {
    // The frame's position "P" and expression text become the first and last lines of the message
    // that the errors test compares against.
    try {
      CurrentErrorFrame() = {"P", std::string(expression)};
      EvalScriptExpression(expression);
    } catch (const CScriptRunError& error) {
      // Every failed evaluation is expected to carry the same script-error help id.
      EXPECT_EQ(error.GetHelpId(), kHelpScriptError);
      return std::string(static_cast<std::string_view>(error.GetText()));
    }
    return std::nullopt;
  }
};

TEST_F(ExpressionTest, OperatorsReduceOnePendingOperatorPerIncomingOne) {
  // With x at 2, the conditional cases take 10 for "$x > 1" and 20 for "$x > 5".
  SetScriptNumber('x', 2);
  const struct {
    const char* expression;
    double value;
  } cases[] = {
      {"2 + 3 * 4", 14},
      {"2 * 3 + 4", 10},
      {"10 - 2 * 3 + 1", 3},  // 10 - (2 * 3 + 1)
      {"-5 + 2", -3},
      {"!0", 1},
      {"3 > 2 & 2 > 1", 1},
      {"(10 - 2) * 3", 24},
      {"7 / 2", 3.5},
      {"1 <> 2", 1},
      {"1 != 1", 0},
      {"5.", 5},
      {"0.1 + 0.2", 0.1 + 0.2},
      {"123456789012345 + 1", 123456789012346},        // whole numbers up to 15 digits
      {"12345678901234567 * 1", 12345678901234567.0},  // longer ones rounded as a double
      {"$B($x > 1 ? 10 : 20)", 10},
      {"$B($x > 5 ? 10 : 20)", 20},
      {"$B($x)", 2},
      {"", 0},
  };
  // The trace names the expression, so a failing case in the loop can be identified.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    const ScriptWert value = EvalScriptExpression(c.expression);
    ASSERT_TRUE(value.IsNumber());
    EXPECT_DOUBLE_EQ(value.number, c.value);
  }
}

// "123456789012345" has 15 characters and stays a ShortText; the 16-character text becomes an
// OwnedText, so the boundary lies between 15 and 16.
TEST_F(ExpressionTest, TextsJoinAndShortTextsStayInsideTheValue) {
  const ScriptWert joined = EvalScriptExpression("\"ab\" + \"cd\"");
  EXPECT_EQ(joined.kind, ScriptWert::ShortText);
  EXPECT_EQ(joined.text, "abcd");
  EXPECT_EQ(EvalScriptExpression("\"123456789012345\"").kind, ScriptWert::ShortText);
  EXPECT_EQ(EvalScriptExpression("\"1234567890123456\"").kind, ScriptWert::OwnedText);
}

TEST_F(ExpressionTest, ErrorsAreFramedWithPositionAndText) {
  const struct {
    const char* expression;
    const char* message;
  } cases[] = {
      {"1 / 0", "Division durch 0"},
      {"\"a\" + 1", "Falscher Datentyp"},
      {"(1 > 0 ? 1 : 2)", "Operator-Stack-Unterlauf"},
      {"1\t+ 2", "Syntaxfehler: 1\t+ 2"},
      {"inf", "Syntaxfehler: inf"},
      {".5", "Syntaxfehler: .5"},
      {"1e5", "Syntaxfehler: 1e5"},
      {"\"abc", "Vorzeitiges Stringende: \"abc"},
      {"$q", "Variable q nicht definiert"},
      {"$B(1 ? 2)", "Fehler in bedingter Auswertung:  2)"},
      {"$Q 1", "'(' fehlt"},
      {"1 2", "Operator-Stack-Unterlauf"},
      {"+", "Operanden-Stack-Unterlauf"},
      {"((((((((((((((((((((((1))))))))))))))))))))))", "Operator-Stack-\xDC" "berlauf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    // Each expected text has the form "Position P: " + message + newline + expression, for example
    // "Position P: Division durch 0\n1 / 0".
    EXPECT_EQ(ErrorOf(c.expression), "Position P: " + std::string(c.message) + "\n" + c.expression);
  }
}

// Only "name = expression" assigns; with a leading $ the "=" is read as a comparison and its
// result is discarded.
TEST_F(ExpressionTest, StatementsAssignOrEvaluate) {
  ExecScriptStatement("a = 1 + 2", "P");
  EXPECT_EQ(GetScriptNumber('a'), 3);
  ExecScriptStatement("\xE4 = $a * 2", "P");
  EXPECT_EQ(GetScriptNumber('\xE4'), 6);
  ExecScriptStatement("$a = 4", "P");  // a comparison, dropped
  EXPECT_EQ(GetScriptNumber('a'), 3);
  ExecScriptStatement("   ", "P");
  // A failing right side and a non-name left side are both expected to throw, each framed with the
  // whole statement.
  try {
    ExecScriptStatement("a = 1 / 0", "P");
    FAIL();
  } catch (const CScriptRunError& error) {
    EXPECT_EQ(error.GetText(), "Position P: Division durch 0\na = 1 / 0");
  }
  try {
    ExecScriptStatement("1 = 2", "P");
    FAIL();
  } catch (const CScriptRunError& error) {
    EXPECT_EQ(error.GetText(), "Position P: kein Variablenname\n1 = 2");
  }
}

TEST_F(ExpressionTest, NumbersPrintWithTheInstallationsDecimalCharacters) {
  // DEZPKT gives the decimal character and DEZSEP the thousands separator, so 1234567.5 prints as
  // "1.234.567,50".
  environment.installation = {{"DEZPKT", ","}, {"DEZSEP", "."}};
  InitScriptVariables();
  SetScriptNumber('a', 1234567.5);
  EXPECT_EQ(InterpolateText("$a", "P"), "1.234.567,50");
  SetScriptNumber('a', 3);
  EXPECT_EQ(InterpolateText("$a", "P"), "3");
  SetScriptNumber('a', 1234.5);
  EXPECT_EQ(InterpolateText("[$a[10.2]]", "P"), "[  1.234,50]");  // the separator takes a fill blank
}

TEST_F(ExpressionTest, NumbersWithoutAFormatShowTwoDecimalsOnlyWithAFraction) {
  const struct {
    double value;
    const char* shown;
  } cases[] = {
      {-3.5, "-3.50"},
      {-0.001, "-0.00"},
      {-0.0, "-0"},
      {0.125, "0.12"},  // an exact half goes to the even digit, as printf rounds
      {2.675, "2.67"},  // the double lies below the half
      {1e20, "100000000000000000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    SetScriptNumber('a', c.value);
    EXPECT_EQ(InterpolateText("$a", "P"), c.shown);
  }
}

// "[w.p]" sets width and decimals, "[a:b]" takes a for exactly 1, and "[a|b]" takes a for
// non-zero. For texts, a negative width pads on the right and ".2" keeps two characters.
TEST_F(ExpressionTest, FormatSuffixesChooseWidthsAndTexts) {
  SetScriptNumber('a', 3.14159);
  SetScriptNumber('n', 1);
  SetScriptNumber('z', 0);
  SetScriptString('t', "Haus");
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"$a[10.2]", "      3.14"},
      {"$a", "3.14"},
      {"$n[Stück:Stücke]", "Stück"},
      {"$a[Stück:Stücke]", "Stücke"},
      {"$z[voll|leer]", "leer"},
      {"$n[voll|leer]", "voll"},
      {"$n[$n Teil:Teile]", "1 Teil"},
      {"$t[6]", "  Haus"},
      {"$t[-6]|", "Haus  |"},
      {"$t[6.2]", "    Ha"},
      {"\\$a bleibt", "\\$a bleibt"},
      {"$STR($a, \"5.1\")", "  3.1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(InterpolateText(c.text, "P"), c.shown);
  }
}

TEST_F(ExpressionTest, FormatSuffixesThatAreNoNumberFormatAreRefused) {
  SetScriptNumber('a', 3);
  // Each text is "$a[" + spec + "]"; for "$a[n]", substr(3, 5 - 4) gives "n".
  for (const char* text : {"$a[n]", "$a[*]", "$a[%s]", "$a[1x]"}) {
    SCOPED_TRACE(text);
    try {
      InterpolateText(text, "P");
      FAIL();
    } catch (const CScriptRunError& error) {
      const std::string spec = std::string(text).substr(3, std::string(text).size() - 4);
      EXPECT_EQ(error.GetText(), "Position P: Syntaxfehler: " + spec + "\n" + text);
    }
  }
  try {
    // Without the closing bracket, the error names the missing ']' instead of a syntax error.
    InterpolateText("$a[10", "P");
    FAIL();
  } catch (const CScriptRunError& error) {
    EXPECT_EQ(error.GetText(), "Position P: Formatangabe: ']' fehlt\n$a[10");
  }
}

}  // namespace
