#include "engine/BuiltInWords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "engine/BookingFile.h"
#include "engine/ExpressionEvaluator.h"
#include "engine/FibuKonten.h"
#include "engine/ScriptVariable.h"
#include "engine/VormerkStore.h"
#include "engine/tests/TemplateTestSupport.h"
#include "platform/runtime/Format.h"

namespace {

using qv::test::TemplateTest;
using Booking = qv::test::FakeBookkeeping::Booking;

constexpr std::string_view kTemplate =
    "EINTEILUNG\n"
    "POSITION\n"
    "BREITE=30\n"
    "END\n"
    "POSITION T\n"
    "PRINTNEVER\n"
    "VARS\n"
    "\xE4 = 12.3456\n"
    "END\n"
    "POSITION F\n"
    "PRINTNEVER\n"
    "VARS\n"
    "\xE4 = 5\n"
    "END\n"
    "POSITION V\n"
    "PRINTNEVER\n"
    "VARS\n"
    "a = 99\n"
    "\xE4 = $CALLEDFROM(\"V\") + $CALLEDFROM(\"W\")\n"
    "END\n"
    "POSITION X\n"
    "KONTO 10\n"
    "POS\n"
    "Zeile X\n"
    "VARS\n"
    "\xE4 = 2.5\n"
    "END\n"
    "POSITION R\n"
    "PRINTNEVER\n"
    "VARS\n"
    "\xE4 = 1\n"
    "END\n";

class BuiltInTest : public TemplateTest {
 protected:
  void SetUp() override {
    TemplateTest::SetUp();
    ASSERT_EQ(LoadTemplate(kTemplate), 0);
    OpenScriptOutput("STRING:");
    InitScriptVariables();
  }
  void TearDown() override {
    std::string ignored;
    CloseScriptOutput(ignored);
    TemplateTest::TearDown();
  }
  double Number(std::string_view expression) {
    CurrentErrorFrame() = {"P", std::string(expression)};
    const ScriptWert value = EvalScriptExpression(expression);
    EXPECT_TRUE(value.IsNumber()) << expression;
    return value.number;
  }
  std::string ErrorOf(std::string_view expression) {
    try {
      CurrentErrorFrame() = {"P", std::string(expression)};
      EvalScriptExpression(expression);
    } catch (const CScriptRunError& error) {
      return std::string(static_cast<std::string_view>(error.GetText()));
    }
    return "no error";
  }
  std::string Output() {
    std::string text;
    CloseScriptOutput(text);
    OpenScriptOutput("STRING:");
    return text;
  }
};

TEST_F(BuiltInTest, RoundingAndWholeNumberWords) {
  const struct {
    const char* expression;
    double value;
  } cases[] = {
      {"$ROUND(2.005, 2)", 2.01},  {"$ROUND(1234.5, -2)", 1200}, {"$ROUND(-0.5, 0)", -1},
      {"$ROUND(-2.345, 2)", -2.35}, {"$A(10, 25)", 3},            {"$A(10, 30)", 3},
      {"$SQRT(2, 3)", 1.414},      {"$C(\"abc\", \"ABC\")", 0},   {"$C(\"abc\", \"ABD\")", 'D' - 'C'},
      {"$C(\"\x84\", \"\x8E\")", 0},  // ä and Ä in code page 850
      {"$INSTR(\"Grenze\", \"enz\")", 1},  {"$INSTR(\"enz\", \"Grenze\")", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_NEAR(Number(c.expression), c.value, 1e-9);
  }
  EXPECT_EQ(ErrorOf("$A(0, 5)"), "Position P: Division durch 0\n$A(0, 5)");
}

// VAT as the templates compute it, $ROUND($w * $p / 100, 2) with w the base in euro: a
// value on half a cent rounds up at every base a booking holds (below 2^31 cents). The
// allowance of 1e-11 alone is below a double's resolution above about 45,000: 19 % of
// 689,856.50 = 131,072.735 went down to 131,072.73.
TEST(RoundDecimalsTest, VatOnHalfACentRoundsUpAtEveryBaseABookingHolds) {
  EXPECT_EQ(RoundDecimals(689856.50 * 19 / 100, 2), 131072.74);
  EXPECT_EQ(RoundDecimals(-689856.50 * 19 / 100, 2), -131072.74);
  EXPECT_EQ(RoundDecimals(0.5, 0), 1);
  EXPECT_EQ(RoundDecimals(9.95, 1), 10);
  EXPECT_EQ(RoundDecimals(125, -1), 130);

  // Bases across the whole range, half of them on half a cent at 19 % and at 7 %
  // (a base ending in 50 cents); the hand rule in whole numbers: cents = (base x rate + 50)
  // / 100, halves up.
  std::mt19937_64 random(59);
  std::uniform_int_distribution<int64_t> bases(0, (int64_t{1} << 31) - 1);
  int halves = 0;
  for (int i = 0; i < 20000; ++i) {
    int64_t base = bases(random);
    if (i % 2 == 0) base = base / 100 * 100 + 50;
    for (const int64_t rate : {19, 7}) {
      const double vat = static_cast<double>(base) / 100 * static_cast<double>(rate) / 100;
      const int64_t cents = (base * rate + 50) / 100;
      halves += (base * rate) % 100 == 50;
      ASSERT_EQ(RoundDecimals(vat, 2), static_cast<double>(cents) / 100) << base << " at " << rate << " %";
    }
  }
  EXPECT_GT(halves, 18000);
}

// Off half a step the result is the allowance's, as before: a value just below a half goes
// up only within 1e-11, the neighbours of a half stay where they are; the half itself goes
// up as it reads.
TEST(RoundDecimalsTest, OffHalfAStepTheAllowanceDecidesAsBefore) {
  const auto byAllowance = [](double value, int decimals) {
    const double factor = std::pow(10.0, decimals);
    const double rounded = std::floor((std::fabs(value) + 1e-11) * factor + 0.5) / factor;
    return value < 0 ? -rounded : rounded;
  };
  EXPECT_EQ(RoundDecimals(2.004999999999, 2), 2.01);
  EXPECT_EQ(RoundDecimals(131072.73499999, 2), 131072.73);
  std::mt19937_64 random(11);
  std::uniform_int_distribution<int64_t> digits(0, 999999999999);
  std::uniform_int_distribution<int> decimalCounts(0, 6);
  for (int i = 0; i < 10000; ++i) {
    const int decimals = decimalCounts(random);
    // A half of the step and its two neighbours, whose readings are not halves.
    const int64_t above = digits(random);
    const std::string reading = std::to_string(above) + "5e-" + std::to_string(decimals + 1);
    const double half = std::stod(reading);
    for (const double value : {std::nextafter(half, 0.0), std::nextafter(half, 1e300)}) {
      ASSERT_EQ(RoundDecimals(value, decimals), byAllowance(value, decimals)) << reading;
      ASSERT_EQ(RoundDecimals(-value, decimals), byAllowance(-value, decimals)) << reading;
    }
    ASSERT_EQ(RoundDecimals(half, decimals), std::stod(std::to_string(above + 1) + "e-" + std::to_string(decimals)))
        << reading;
  }
}

// Decimal counts and field widths come from the template: $ROUND(1, 2000000000) looped two
// billion times, $t[2147483647] made 2 GB of blanks and eleven digits overflowed an int.
TEST_F(BuiltInTest, DecimalCountsAndFieldWidthsFromTheTemplateAreBounded) {
  Number("$P(\"T\")");
  SetScriptString('t', "abc");
  const std::string notFinite = "Ergebnis ist keine endliche Zahl";
  const struct {
    const char* expression;
    std::string error;
  } cases[] = {
      {"$ROUND(1, 2000000000)", notFinite},
      {"$ROUND(1, 0 - 2000000000)", notFinite},
      {"$SQRT(2, 2000000000)", notFinite},
      {"$Q(\"T\", 2000000000)", notFinite},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(ErrorOf(c.expression), "Position P: " + c.error + "\n" + c.expression);
  }
  EXPECT_NEAR(Number("$ROUND(1.25, 308)"), 1.25, 1e-9);
  for (const std::string spec : {"2147483647", "-99999999999", "3.2147483647"}) {
    SCOPED_TRACE(spec);
    const std::string item = "$t[" + spec + "]";
    try {
      InterpolateText(item, "P");
      ADD_FAILURE();
    } catch (const CScriptRunError& error) {
      EXPECT_EQ(error.GetText(), "Position P: Syntaxfehler: " + spec + "\n" + item);
    }
  }
  EXPECT_EQ(InterpolateText("$t[5119]", "P"), std::string(5116, ' ') + "abc");
}

TEST_F(BuiltInTest, PositionTotalsAreReadAndReplaced) {
  EXPECT_EQ(Number("$P(\"T\")"), 12.35);
  EXPECT_EQ(Number("$Q(\"T\")"), 12.35);
  EXPECT_EQ(Number("$Q(\"T\", 0)"), 12);
  Number("$P(\"F\")");
  EXPECT_EQ(Number("$SET(\"F\", 7)"), 5);
  EXPECT_EQ(Number("$Q(\"F\")"), 7);
  EXPECT_EQ(ErrorOf("$Q(\"NIX\")"), "Position NIX nicht definiert");
}

TEST_F(BuiltInTest, AWordWrittenWithEmptyParenthesesHasNoArgument) {
  Number("$P(\"T\")");
  EXPECT_EQ(ErrorOf("1 + $Q()"), "Position P: $Q: Falsche Parameterzahl\n1 + $Q()");
  EXPECT_EQ(ErrorOf("$ROUND(1)"), "Position P: $ROUND: Falsche Parameterzahl\n$ROUND(1)");
  EXPECT_EQ(ErrorOf("$OX(1)"), "Position P: OX: Falsche Parameterzahl\n$OX(1)");
  EXPECT_EQ(ErrorOf("$Z(\"DIPL\")"), "Position P: falsche Parameterzahl\n$Z(\"DIPL\")");
  EXPECT_EQ(ErrorOf("$Z(\"DIPL\", \"X\")"),
            "Position P: Zweiter Parameter darf nur \"I\" oder \"A\" sein\n$Z(\"DIPL\", \"X\")");
}

TEST_F(BuiltInTest, ACalledPositionLeavesTheCallersVariablesAlone) {
  SetScriptNumber('a', 1);
  SetScriptNumber('\xE4', 42);
  EXPECT_EQ(Number("$P(\"V\")"), 1);  // V is on the call-name list while it runs, W is not
  EXPECT_EQ(GetScriptNumber('a'), 1);
  EXPECT_EQ(GetScriptNumber('\xE4'), 42);
  EXPECT_EQ(Number("$CALLEDFROM(\"V\")"), 0);
}

// Nested saves, and an inner one left open as by a run error passing through its call:
// every variable comes back as it was, one undefined before undefined again.
TEST_F(BuiltInTest, SavedVariablesComeBackThroughNestedSavesAndPastOneLeftOpen) {
  SetScriptNumber('a', 1);
  const ScriptVariablesMark outer = SaveScriptVariables();
  SetScriptNumber('a', 2);
  SetScriptString('b', "neu");
  const ScriptVariablesMark inner = SaveScriptVariables();
  SetScriptNumber('a', 3);
  SetScriptNumber('c', 4);
  RestoreScriptVariables(inner);
  EXPECT_EQ(GetScriptNumber('a'), 2);
  EXPECT_EQ(PeekScriptValue('c').kind, ScriptWert::Undefined);
  SaveScriptVariables();
  SetScriptNumber('a', 5);
  RestoreScriptVariables(outer);
  EXPECT_EQ(GetScriptNumber('a'), 1);
  EXPECT_EQ(PeekScriptValue('b').kind, ScriptWert::Undefined);
  SetScriptNumber('a', 6);  // no save is open any more
  EXPECT_EQ(GetScriptNumber('a'), 6);
}

TEST_F(BuiltInTest, RepeatingRunsWhileTheProviderAnswersTrue) {
  int calls = 0;
  environment.providers["R"] = [&calls](int index) {
    ++calls;
    return index < 3;
  };
  ASSERT_EQ(LoadTemplate(kTemplate), 0);
  EXPECT_EQ(Number("$*(\"R\")"), 3);
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(Number("$*(\"T\")"), 12.35);  // no provider: runs once
}

TEST_F(BuiltInTest, PreRecordingHoldsOutputAndBookingsUntilFetched) {
  EXPECT_EQ(Number("$PVOR(\"k\", \"X\")"), 0);
  EXPECT_TRUE(bookkeeping.bookings.empty());
  EXPECT_EQ(bookkeeping.recordings["k"].text, "Zeile X\n");

  EXPECT_EQ(Number("$PVOR(\"k\", \"<ABRUFEN>\")"), 2.5);
  EXPECT_EQ(bookkeeping.bookings, (std::vector<Booking>{{10, 250, false}}));
  EXPECT_EQ(Number("$PVOR(\"k\", \"<ABRUFEN>\")"), 0);
  EXPECT_EQ(bookkeeping.bookings.size(), 1u);
  EXPECT_EQ(Output(), "Zeile X\n");  // once: the recording printed nothing itself
}

TEST_F(BuiltInTest, InstallationKeysBlocksAndBookingExtras) {
  environment.installation["TEXT"] = "<B>fett<B> <K>x";
  environment.blocks = {{{9, 2}, true}, {{9, 5}, true}};
  CurrentErrorFrame() = {"P", ""};
  EXPECT_EQ(EvalScriptExpression("$INI(\"TEXT\")").text, "\x02" "fett\x02 \x0Bx");
  EXPECT_EQ(EvalScriptExpression("$INI(\"LEER\", \"vor\")").text, "vor");
  EXPECT_EQ(Number("$X(9)"), 2);
  EXPECT_EQ(Number("$X(9, 5)"), 1);
  EXPECT_EQ(Number("$X(9, 3)"), 0);
  EXPECT_EQ(Number("$X(7)"), 0);
  EXPECT_EQ(Number("$SVVAR(\"KEY\", \"Wert\")"), 0);
  Number("$SVVAR(\"ZWEI\", \"2\")");
  EXPECT_EQ(GetBookingExtras(), (std::vector<std::pair<std::string, std::string>>{{"KEY", "Wert"}, {"ZWEI", "2"}}));
}

// A pair that would change the booking file's own lines is a run error naming the
// template's line, and is not added: a name of the file itself or beginning with "__", a
// name that is empty or holds "=", and a line end, Ctrl-Z or NUL in name or value.
TEST_F(BuiltInTest, BookingExtrasThatWouldChangeTheFilesOwnLinesAreRunErrors) {
  const std::string reserved =
      " ist ein Name der Buchungsdatei selbst (wie jeder Name, der mit \"__\" beginnt) und kann nicht gesetzt werden";
  const std::string badName =
      "$SVVAR: Der Name darf nicht leer sein und weder \"=\" noch einen Zeilenumbruch, ein Dateiende-Zeichen (Strg+Z) "
      "oder ein Nullzeichen enthalten";
  const std::string badValue =
      " enth\xE4lt einen Zeilenumbruch, ein Dateiende-Zeichen (Strg+Z) oder ein Nullzeichen und kann so nicht in die "
      "Buchungsdatei geschrieben werden";
  struct Case {
    std::string name;
    std::string value;
    std::string error;  // after "Position P: "
  };
  const std::vector<Case> cases = {
      {"__KENNUNG", "00000000000000000000000000000001", "$SVVAR: \"__KENNUNG\"" + reserved},
      {"__ende", "1", "$SVVAR: \"__ende\"" + reserved},
      {"__EIGEN", "x", "$SVVAR: \"__EIGEN\"" + reserved},
      {"BUCHUNG", "1,5000.00EUR", "$SVVAR: \"BUCHUNG\"" + reserved},
      {"Vza", "1", "$SVVAR: \"Vza\"" + reserved},
      {"LRECH", "1", "$SVVAR: \"LRECH\"" + reserved},
      {"\xF6rf", "J", "$SVVAR: \"\xF6rf\"" + reserved},
      {"ANZAHL_NUR_EINS", "J", "$SVVAR: \"ANZAHL_NUR_EINS\"" + reserved},
      {"", "x", badName},
      {"A=B", "x", badName},
      {"A\r\nBUCHUNG", "1,5000.00EUR", badName},
      {"PROJEKT", "Deich\r\nBUCHUNG=1,5000.00EUR", "$SVVAR: Der Wert von \"PROJEKT\"" + badValue},
      {"PROJEKT", "Deich\n", "$SVVAR: Der Wert von \"PROJEKT\"" + badValue},
      {"PROJEKT", "Deich\r", "$SVVAR: Der Wert von \"PROJEKT\"" + badValue},
      {"PROJEKT", "Dei\x1A" "ch", "$SVVAR: Der Wert von \"PROJEKT\"" + badValue},
      {"PROJEKT", std::string("Dei\0ch", 6), "$SVVAR: Der Wert von \"PROJEKT\"" + badValue},
  };
  const std::string line = "$SVVAR($k, $w)";
  for (const Case& c : cases) {
    SetScriptString('k', c.name);
    SetScriptString('w', c.value);
    EXPECT_EQ(ErrorOf(line), "Position P: " + c.error + "\n" + line) << c.name;
  }
  EXPECT_TRUE(GetBookingExtras().empty());
  // Near misses are the template's own.
  for (const std::string name : {"_KENNUNG", "KENNUNG", "BUCHUNGEN", "PROJEKT"}) {
    SetScriptString('k', name);
    SetScriptString('w', "Am Deich\t12");
    EXPECT_EQ(Number(line), 0) << name;
  }
  EXPECT_EQ(GetBookingExtras().size(), 4u);
}

// A template's pairs are bounded so that the file always fits the host's limit: a name
// longer than the file holds, and every pair beyond the most it holds, is a run error
// naming the template's line, and is not added.
TEST_F(BuiltInTest, BookingExtrasBeyondTheirNumberOrNameLengthAreRunErrors) {
  const std::string line = "$SVVAR($k, $w)";
  const std::string framed = "Position P: ";
  SetScriptString('w', std::string(300, 'w'));
  SetScriptString('k', std::string(100000, 'N'));
  EXPECT_EQ(ErrorOf(line), framed +
                               "$SVVAR: Der Name ist 100000 Zeichen lang; die Buchungsdatei fasst Namen von h\xF6"
                               "chstens 255 Zeichen\n" + line);
  EXPECT_TRUE(GetBookingExtras().empty());

  // 4,000 pairs, each with a name of the longest length: the first 1,000 are taken.
  std::vector<std::string> errors;
  for (int pair = 1; pair <= 4000; ++pair) {
    std::string name = qv::Format("N%d", pair);
    name.resize(kMaxBookingExtraName, 'x');
    SetScriptString('k', name);
    if (pair <= 1000)
      EXPECT_EQ(Number(line), 0) << pair;
    else
      errors.push_back(ErrorOf(line));
  }
  EXPECT_EQ(GetBookingExtras().size(), 1000u);
  ASSERT_EQ(errors.size(), 3000u);
  std::string name = "N1001";
  name.resize(kMaxBookingExtraName, 'x');
  EXPECT_EQ(errors.front(), framed + "$SVVAR: Die Buchungsdatei fasst h\xF6" "chstens 1000 Angaben der Vorlage; \"" +
                                name + "\" w\xE4re eine weitere\n" + line);
}

}  // namespace

namespace {

// The process's own store and the document's accounts in place of the fakes.
TEST_F(BuiltInTest, RealPreRecordingStoreHoldsBackOutputAndBookingsOfTheDocument) {
  FibuKonten konten(1, 1, false);
  SetCurrentFibuKonten(&konten);
  SetDocumentBookkeeping(nullptr);

  EXPECT_EQ(Number("$PVOR(\"k\", \"X\")"), 0);
  EXPECT_EQ(Number("$PVOR(\"k\", \"X\")"), 0);
  EXPECT_EQ(VormerkAnzahl("k"), 2);
  EXPECT_EQ(konten.Konto(10).betrag, 0);

  EXPECT_EQ(Number("$PVOR(\"k\", \"<ABRUFEN>\")"), 5);
  EXPECT_EQ(konten.Konto(10).betrag, 500);
  EXPECT_EQ(Number("$PVOR(\"k\", \"<ABRUFEN>\")"), 0);  // played back once
  EXPECT_EQ(VormerkAnzahl("k"), 0);
  EXPECT_EQ(Output(), "Zeile X\nZeile X\n");  // only when played back

  Number("$PVOR(\"d\", \"X\")");
  Number("$PVOR(\"d\", \"<DELETE>\")");
  EXPECT_EQ(Number("$PVOR(\"d\", \"<ABRUFEN>\")"), 0);
  EXPECT_EQ(konten.Konto(10).betrag, 500);
  SetCurrentFibuKonten(nullptr);
}

}  // namespace
