#include "engine/FeeTable.h"

#include <gtest/gtest.h>

#include <limits>

#include "base/Fatal.h"
#include "engine/ExpressionEvaluator.h"
#include "engine/tests/TemplateTestSupport.h"
#include "platform/mfc/StdioFile.h"

namespace {

using qv::test::TemplateTest;

class FeeTableTest : public TemplateTest {
 protected:
  int Read(const std::string& name, std::string* printed = nullptr) {
    CStdioFile file;
    const std::string path = std::string(QV_TEST_DATA_DIR) + "/" + name;
    EXPECT_TRUE(file.Open(path.c_str(), CFile::modeRead));
    testing::internal::CaptureStdout();
    const int errors = ReadFeeTables(file, name);
    const std::string output = testing::internal::GetCapturedStdout();
    if (printed) *printed = output;
    return errors;
  }
  void SetUp() override {
    TemplateTest::SetUp();
    ASSERT_EQ(Read("tables.tsf"), 0);
  }
  double Value(int table, double x, double y = 0) {
    const FeeEntry entry = R_TAB(table, x, y);
    EXPECT_TRUE(entry.IsNumber());
    return entry.number;
  }
};

TEST_F(FeeTableTest, BandsCompareInWholeHundredths) {
  const struct {
    int table;
    double x;
    double value;
  } cases[] = {
      {1, 100, 10}, {1, 100.004, 10}, {1, 100.01, 20}, {1, 500, 30}, {1, 0, 10},
      {2, 100, 20}, {2, 99.99, 10},   {2, 299.99, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.table << " " << c.x);
    EXPECT_EQ(Value(c.table, c.x), c.value);
  }
}

TEST_F(FeeTableTest, OpenEndedStepsContinueTheLastBand) {
  const struct {
    int table;
    double x;
    double value;
  } cases[] = {
      {3, 200, 20}, {3, 250, 25}, {3, 251, 30}, {3, 300, 30}, {3, 300.01, 35},
      {4, 199.99, 20}, {4, 200, 25}, {4, 250, 30},  // under "<" the band's end belongs to the next step
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.table << " " << c.x);
    EXPECT_EQ(Value(c.table, c.x), c.value);
  }
}

TEST_F(FeeTableTest, InterpolationIsLinearWithoutClamping) {
  EXPECT_EQ(Value(5, 150), 15);
  EXPECT_EQ(Value(5, 300), 30);
  EXPECT_EQ(Value(5, 50), 10);
}

// The ends of a band of zero width are found in one cell, which it answers; a division by
// its width would give no number.
TEST_F(FeeTableTest, ABandOfZeroWidthAnswersTheCellAtItsEnds) {
  qv::test::WriteBytes(folder.Path("null.tsf"),
                       "*tabelle 1 <= i1\n 0 100\n---\n| 5 15\n"
                       "*tabelle 2 <= i1\n 100 200 200\n---\n| 10 20 30\n"
                       "*tabelle 3 <= i1\n 100 200 +0\n---\n| 10 20 +5\n"
                       "*tabelle 4 <= <= i1 i2\n 0 100\n---\n 0 | 1 3\n 10 | 5 7\n");
  CStdioFile file;
  ASSERT_TRUE(file.Open(folder.Path("null.tsf").c_str(), CFile::modeRead));
  ASSERT_EQ(ReadFeeTables(file, "null.tsf"), 0);
  const struct {
    int table;
    double x, y;
    double value;
  } cases[] = {
      {1, 0, 0, 5},   {1, -20, 0, 5},  // at or below a first value of 0: the band from 0 to 0
      {1, 50, 0, 10},                  // the band beside it, which has a width
      {2, 250, 0, 20},                 // past two equal last values: the cell of both, not the last
      {3, 250, 0, 20},                 // past an open end in steps of 0
      {4, 0, 5, 3},                    // zero width in x, halfway in y from 1 to 5
  };
  for (const auto& c : cases) EXPECT_EQ(Value(c.table, c.x, c.y), c.value) << c.table << " " << c.x;
}

// Ascending bounds are searched by halving; bounds that fall keep the walk to the first
// band that holds the value, so both find the same band.
TEST_F(FeeTableTest, AnAxisWhoseBoundsFallIsWalkedToTheFirstBandThatHoldsTheValue) {
  qv::test::WriteBytes(folder.Path("fallend.tsf"), "*tabelle 1 <=\n 300 100 200\n-----\n| 30 10 20\n");
  CStdioFile file;
  ASSERT_TRUE(file.Open(folder.Path("fallend.tsf").c_str(), CFile::modeRead));
  ASSERT_EQ(ReadFeeTables(file, "fallend.tsf"), 0);
  const struct {
    double x;
    double value;
  } cases[] = {{50, 30}, {150, 30}, {300, 30}, {301, 20}};
  for (const auto& c : cases) EXPECT_EQ(Value(1, c.x), c.value) << c.x;
}

TEST_F(FeeTableTest, RelativeEntriesInTheMiddleExpand) {
  const FeeTable& table = FindFeeTable(6);
  std::vector<double> axis, cells;
  for (const FeeEntry& entry : table.x.entries) axis.push_back(entry.number);
  for (const FeeEntry& entry : table.cells) cells.push_back(entry.number);
  EXPECT_EQ(axis, (std::vector<double>{0, 10, 20, 30, 40, 50}));
  EXPECT_EQ(cells, (std::vector<double>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(Value(6, 25), 4);
}

TEST_F(FeeTableTest, TwoDimensionsAndTextCells) {
  EXPECT_EQ(Value(7, 2, 20), 22);
  EXPECT_EQ(Value(7, 1, 15), 21);
  EXPECT_EQ(GetTableDimension(7), 2);
  const FeeEntry text = R_TAB(8, 150, 0);
  EXPECT_FALSE(text.IsNumber());
  EXPECT_EQ(text.text, "$x * 2");

  InitScriptVariables();
  SetScriptNumber('x', 7);
  CurrentErrorFrame() = {"P", ""};
  EXPECT_EQ(EvalScriptExpression("$T(8, 150)").number, 300);
  EXPECT_EQ(GetScriptNumber('x'), 7);
  EXPECT_EQ(EvalScriptExpression("$T(7, 2, 20)").number, 22);
  try {
    EvalScriptExpression("$T(7, 2)");
    FAIL();
  } catch (const CScriptRunError& error) {
    EXPECT_EQ(error.GetText(), "Position P: $Tabellenzugriff: Falsche Parameterzahl\n");
  }
}

TEST_F(FeeTableTest, BandBoundsWithAndWithoutMerging) {
  InitScriptVariables();
  CurrentErrorFrame() = {"P", ""};
  EXPECT_EQ(EvalScriptExpression("$UX(1, 150)").number, 100);
  EXPECT_EQ(EvalScriptExpression("$OX(1, 150)").number, 200);
  EXPECT_EQ(EvalScriptExpression("$UX(9, 150, 10)").number, 0);  // 100 and 200 share the cell 1
  EXPECT_EQ(EvalScriptExpression("$OX(9, 150, 10)").number, 200);
  EXPECT_EQ(EvalScriptExpression("$UX(9, 350, 10)").number, 200);
  EXPECT_EQ(EvalScriptExpression("$OX(9, 350, 10)").number, 400);
  EXPECT_EQ(EvalScriptExpression("$OY(7, 15, 1)").number, 20);
}

TEST_F(FeeTableTest, LookupErrorsEndTheRunNotTheProgram) {
  try {
    R_TAB(99, 1, 0);
    FAIL();
  } catch (const CScriptRunError& error) {
    EXPECT_EQ(error.GetText(), "Tabelle 99 nicht gefunden");
    EXPECT_EQ(error.GetHelpId(), kHelpTableMissing);
  }
}

// Tables the reader accepts can still fail a lookup: a number needed from a text cell, an
// interpolation whose band runs downwards, merged bounds over a text cell.
TEST_F(FeeTableTest, EachLookupErrorComesFromALegalTable) {
  qv::test::WriteBytes(folder.Path("lookup.tsf"),
                       "*tabelle 92 <=\n 0 10 +5\n---\n| 1 abc +1\n"
                       "*tabelle 93 <= i1\n 100 200\n---\n| 10 abc\n"
                       "*tabelle 94 <= i1\n -10 100\n---\n| 1 2\n"
                       "*tabelle 95 <= ZX\n 100 200\n---\n| 1 abc\n");
  CStdioFile file;
  ASSERT_TRUE(file.Open(folder.Path("lookup.tsf").c_str(), CFile::modeRead));
  ASSERT_EQ(ReadFeeTables(file, "lookup.tsf"), 0);
  const struct {
    int table;
    double x;
    bool bounds;
    const char* message;
  } cases[] = {
      {92, 20, false, "R_TAB: nur Zahlen erlaubt"},  // a step past the open end added to a text cell
      {93, 150, false, "R_TAB: nur Zahlen erlaubt"},  // interpolated towards a text cell
      {94, -20, false, "R_TAB, Lin. Interpol.: Minimum gr\xF6\xDF" "er als Maximum"},  // the band from 0 down to -10
      {95, 50, true, "Tabellengrenzen zusammenfassen:\nungeeignete Tabelle"},  // the neighbour band is a text
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    FeeBounds bounds;
    try {
      R_TAB(c.table, c.x, 0, c.bounds ? &bounds : nullptr);
      ADD_FAILURE();
    } catch (const CScriptRunError& error) {
      EXPECT_EQ(error.GetText(), c.message);
      EXPECT_EQ(error.GetHelpId(), kHelpTableLookup);
    }
  }
}

TEST_F(FeeTableTest, ReaderErrorsAreCountedAndPrinted) {
  std::string printed;
  EXPECT_EQ(Read("broken.tsf", &printed), 3);
  EXPECT_EQ(printed,
            "broken.tsf (5): Warnung: \xC3\x9C" "berfl\xC3\xBC" "ssige Trennzeile\n"
            "broken.tsf (6): Fehler: Tabellennummer doppelt definiert\n"
            "broken.tsf (7): Fehler: Aufeinanderfolgende relative Werte\n"
            "broken.tsf (10): Fehler: Ung\xC3\xBCltige Tabellen-ID\n");
}

std::string ManyTables(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "*tabelle " + std::to_string(i) + " <=\n 0\n-\n| 1\n";
  return text;
}

std::string ManyRows(int count) {
  std::string text = "*tabelle 1 <= <=\n 0\n-\n";
  for (int i = 0; i < count; ++i) text += std::to_string(i) + " | 1\n";
  return text;
}

std::string ManyColumns(int count) {
  std::string text = "*tabelle 1 <=\n";
  for (int i = 0; i < count; ++i) text += " " + std::to_string(i);
  return text + "\n-\n| 1\n";
}

// Every diagnostic of the reader, each from a small damaged table: the one line it prints
// (the message in 1252 as UTF-8) and whether it counts as an error.
TEST_F(FeeTableTest, EachReaderDiagnosticComesFromItsDamage) {
  const std::string two = "*tabelle 1 <= <=\n 0 10\n---\n";  // a two-dimensional head
  const std::string one = "*tabelle 1 <=\n 0 10\n---\n";     // a one-dimensional head
  const struct {
    std::string file;
    unsigned line;
    bool error;
    const char* message;
  } cases[] = {
      {"-----\n", 1, false, "\xC3\x9C" "berfl\xC3\xBC" "ssige Trennzeile"},
      {"| 1 2\n", 1, true, "Keine Tabelle Definiert"},
      {"*tabelle 1 <=\n 0 10000000000000000\n---\n| 1 2\n", 2, true, "Zahl zu gro\xC3\x9F"},
      {"*tabelle\n", 1, true, "Weitere Angaben fehlen"},
      {"*tabelle x1 <=\n", 1, true, "Ung\xC3\xBCltige Tabellen-ID"},
      {"*tabelle 1 <= i3\n", 1, true, "Syntaxfehler in Tabellendefinition"},
      {ManyTables(1) + ManyTables(1), 5, true, "Tabellennummer doppelt definiert"},
      {"*tabelle 1 i1\n", 1, true, "Falsche Tabellendimension"},
      {"*tabelle 1 <= i2\n 0\n-\n| 1\n", 1, false, "Keine y-Dimension, y-Interpolation ignoriert"},
      {ManyTables(41), 161, true, "Zu viele Tabellen"},
      {"*tabelle 1 <=\n", 1, true, "vorzeitiges Dateiende"},  // no column line
      {"*tabelle 1 <=\n| 1\n", 2, true, "Falsche Zeilenart"},  // a row for the column line
      {"*tabelle 1 <=\n 0 10\n", 2, true, "Vorzeitiges Dateiende"},  // no separator
      {"*tabelle 1 <=\n 0 10\n 20\n", 3, true, "Falsche Zeilenart"},  // a column line for the separator
      {one, 3, true, "vorzeitiges Dateiende"},  // no row
      {one + "5 | 1 2\n", 4, true, "Keine eindimensionale Zeile"},
      {two + "| 1 2\n", 4, true, "Eindimensionale Zeile in zweidimensionaler Tabelle"},
      {two + "0 | 1 2\n5 1 2\n", 5, true, "| fehlt"},
      {ManyRows(101), 104, true, "Zu viele Zeilen"},
      {two + "ab | 1 2\n", 4, true, "konstante Zahl erwartet"},  // a row's value
      {"*tabelle 1 <=\n 0 ab\n---\n| 1 2\n", 2, true, "konstante Zahl erwartet"},  // a column's value
      {two + "+5 | +1 +2\n", 4, true, "Relative erste Zeile"},
      {two + "0 | 1 2\n+5 | +1 +1\n+5 | +1 +1\n", 6, true, "Aufeinanderfolgende relative Zeilen"},
      {two, 3, true, "Keine zweidimensionale Zeile"},
      {ManyColumns(61), 2, true, "Zu viele Eintr\xC3\xA4ge"},  // read
      {"*tabelle 1 <=\n 0 +0.01 100000000\n----\n| 1 +1 2\n", 4, true, "Zu viele Eintr\xC3\xA4ge"},  // expanded
      {"*tabelle 1 <=\n +5 10\n---\n| +1 2\n", 2, true, "Relativer Wert in erster Spalte"},
      {"*tabelle 1 <=\n 0 +5 +5 20\n---\n| 1 +1 +1 2\n", 2, true, "Aufeinanderfolgende relative Werte"},
      {one + "| 1\n", 4, true, "Leere Spalte in erster Tabellenzeile"},
      {one + "| * 2\n", 4, true, "'*' nicht in erster Spalte erlaubt"},
      {"*tabelle 1 <=\n 0 +5 20\n---\n| 1 2 3\n", 4, true, "Tabellenwert mu\xC3\x9F relativ sein"},
      {one + "| 1 +2\n", 4, true, "Tabellenwert darf nicht relativ sein"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    qv::test::WriteBytes(folder.Path("t.tsf"), c.file);
    CStdioFile file;
    ASSERT_TRUE(file.Open(folder.Path("t.tsf").c_str(), CFile::modeRead));
    testing::internal::CaptureStdout();
    const int errors = ReadFeeTables(file, "t.tsf");
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(errors, c.error ? 1 : 0);
    EXPECT_EQ(printed, "t.tsf (" + std::to_string(c.line) + "): " + (c.error ? "Fehler" : "Warnung") + ": " +
                           c.message + "\n");
  }
}

// A step of 0.01 between 0 and 10^8 was expanded cell by cell (a hang, gigabytes); a
// two-dimensional table without rows threw from its lookup; numbers past 64-bit hundredths
// and NaN were converted without a check.
TEST_F(FeeTableTest, TablesBeyondTheFormatsLimitsAreReaderErrorsAndOddValuesLookupErrors) {
  const auto read = [&](const std::string& text, std::string& printed) {
    qv::test::WriteBytes(folder.Path("limits.tsf"), text);
    CStdioFile file;
    EXPECT_TRUE(file.Open(folder.Path("limits.tsf").c_str(), CFile::modeRead));
    testing::internal::CaptureStdout();
    const int errors = ReadFeeTables(file, "limits.tsf");
    printed = testing::internal::GetCapturedStdout();
    return errors;
  };
  std::string printed;
  EXPECT_EQ(read("*tabelle 1 <=\n 0 +0.01 100000000\n----\n| 1 +1 2\n"
                 "*tabelle 2 < <\n 10 20\n----\n"
                 "*tabelle 3 <=\n 0 100000000000000000\n----\n| 1 2\n",
                 printed),
            3);
  EXPECT_EQ(printed,
            "limits.tsf (5): Fehler: Zu viele Eintr\xC3\xA4ge\n"
            "limits.tsf (8): Fehler: Keine zweidimensionale Zeile\n"
            "limits.tsf (9): Fehler: Zahl zu gro\xC3\x9F\n");
  // Expanded to exactly the 6000 cells of the store.
  EXPECT_EQ(read("*tabelle 4 <=\n 0 +1 5999\n----\n| 1 +1 2\n", printed), 0);
  EXPECT_EQ(Value(4, 5998), 5999);
  for (const double x : {std::numeric_limits<double>::quiet_NaN(), 1e300, -1e16}) {
    SCOPED_TRACE(x);
    try {
      R_TAB(4, x, 0);
      ADD_FAILURE();
    } catch (const CScriptRunError& error) {
      EXPECT_EQ(error.GetText(), "R_TAB: Wert au\xDF" "erhalb des Zahlenbereichs");
      EXPECT_EQ(error.GetHelpId(), kHelpTableLookup);
    }
  }
}

struct Ended {
  int code;
};

TEST_F(FeeTableTest, LoadErrorsAtStartUpEndTheProgram) {
  std::optional<FatalBox> shown;
  SetFatalBoxHook([&shown](const FatalBox& box) { shown = box; });
  SetProcessEndHook([](int code) { throw Ended{code}; });
  const std::string broken = std::string(QV_TEST_DATA_DIR) + "/broken.tsf";
  const std::string missing = folder.Path("fehlt.tsf");
  testing::internal::CaptureStdout();
  EXPECT_THROW(LoadFeeTables(broken), Ended);
  testing::internal::GetCapturedStdout();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->text, "Fehler 3 beim Lesen von " + broken);
  EXPECT_EQ(shown->helpId, 30189u);
  EXPECT_THROW(LoadFeeTables(missing), Ended);
  EXPECT_EQ(shown->text, "Fehler 2 beim \xD6" "ffnen von " + missing);
  EXPECT_EQ(shown->helpId, 30187u);
  SetProcessEndHook([](int code) { std::exit(code); });
  SetFatalBoxHook(nullptr);
}

}  // namespace
