/*
 * Tests the calculation overview: the edition text FormatAusgabe builds from a header, the lines
 * CAnsatzRecordBuffer::Fill lists for an order's calculations and cost bearers, and the
 * CAnsatzDialog form that picks one. Kopf writes fields into a zeroed header block, Store saves a
 * calculation with that header and its bearer blocks, and Lines reads fields 141 to 145 of each
 * record back as one string.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "base/ByteOrder.h"
#include "calc/AnsatzDialog.h"
#include "calc/AnsatzRecordBuffer.h"
#include "calc/tests/OfficeFormTest.h"
#include "controls/UITable.h"
#include "engine/AnsatzKopf.h"
#include "engine/AuftragKontext.h"
#include "engine/RechAnsatz.h"
#include "platform/mfc/Exception.h"

namespace qv::test {
namespace {

constexpr uint16_t k18122018 = 0xED92;
// Packs 1, 3 and 120 at bit 0, 5 and 9 of a 16-bit date; the tests expect it printed as 01.03.20.
constexpr uint16_t k01032020 = 1 + (3 << 5) + (120 << 9);

struct Kopf {
  int16_t kind = 9;
  uint16_t date = k18122018;
  std::string katalog;
  uint16_t saved = k01032020;

  // Fields not set here stay zero; the catalogue is copied without a terminator.
  std::array<uint8_t, kopf::kSize> Bytes() const {
    std::array<uint8_t, kopf::kSize> bytes{};
    StoreI16(bytes, kopf::kOrdinanceKind, kind);
    StoreU16(bytes, kopf::kOrdinanceDate, date);
    StoreU16(bytes, kopf::kGespeichert, saved);
    std::copy(katalog.begin(), katalog.end(), bytes.begin() + kopf::kKatalog);
    return bytes;
  }
};

// Kind 4 shows the catalogue, the others a name or the number with the date; the eight-character
// case puts 'Z' right after the field to check the text stops at its end.
TEST(AnsatzAusgabeTest, EditionTextsNameTheKindAndTheDateOrTheCatalogue) {
  struct Case {
    Kopf kopf;
    const char* text;
  };
  const Case cases[] = {
      {{9, k18122018, "", 0}, "Bremen, 12.18"},
      {{4, k18122018, "LV2020", 0}, "Leistungsverzeichnis, LV2020"},
      {{4, 0, "LV2020AB", 0}, "Leistungsverzeichnis, LV2020AB"},  // eight characters fill the field
      {{25, k18122018, "", 0}, "25, 12.18"},
      {{-1, k18122018, "", 0}, "-1, 12.18"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto bytes = c.kopf.Bytes();
    if (c.kopf.katalog.size() == 8) bytes[kopf::kKatalog + 8] = 'Z';  // the next field
    EXPECT_EQ(FormatAusgabe(bytes.data()), c.text);
  }
}

// The order "A-11" (rows 11 and 12) whose stored calculations the overview lists.
class AnsatzUebersichtTest : public OfficeFormTest {
 protected:
  // Order A-11 has sections 0 and 1 as rows 11 and 12 with one process on row 11, and becomes the
  // current context.
  void SetUp() override {
    OfficeFormTest::SetUp();
    Sql("INSERT INTO QVAuftrag (ID, Nummer, Abschnitt, Abschnittname) VALUES (11, 'A-11', 0, 'Haupt'), "
        "(12, 'A-11', 1, 'Teil')");
    Sql("INSERT INTO QVVorgang (\"#Auftrag\", \"#Vorgangsart\", Datum) VALUES (11, 1, '2018-02-01')");
    ASSERT_EQ(kontext.SetAuftrag("A-11"), 0);
    SetAuftragKontext(&kontext);
  }
  void TearDown() override {
    SetAuftragKontext(nullptr);
    OfficeFormTest::TearDown();
  }

  // Links each address to row 12 with address type 4.
  static void Link(std::initializer_list<int> addresses) {
    for (const int address : addresses)
      Sql("INSERT INTO QVAuftragAdresse (\"#Auftrag\", \"#Adresse\", \"#Adresstyp\") VALUES (12, ?, 4)",
          {int64_t{address}});
  }
  // Stores a calculation of the order with the header and the (address, share) entries.
  static void Store(int32_t nummer, const char* name, const Kopf& kopf,
                    const std::vector<std::pair<int32_t, int32_t>>& bearers) {
    CRechAnsatz ansatz;
    ansatz.Load(11, nummer);
    const auto bytes = kopf.Bytes();
    ASSERT_EQ(ansatz.PutBlock(0, 0, bytes.data(), bytes.size()), 0);
    // Bearers go into 480-byte blocks of type 11 numbered from 1, at most 50 each: entry i holds
    // the address at byte 2 + 8i and the share at 6 + 8i, so 55 bearers give block 1 with 50 and
    // block 2 with 5.
    for (size_t first = 0; first < bearers.size(); first += 50) {
      std::array<uint8_t, 480> block{};
      for (size_t i = first; i < std::min(bearers.size(), first + 50); ++i) {
        StoreI32(block, 2 + (i - first) * 8, bearers[i].first);
        StoreI32(block, 6 + (i - first) * 8, bearers[i].second);
      }
      ASSERT_EQ(ansatz.PutBlock(11, static_cast<int32_t>(first / 50 + 1), block.data(), block.size()), 0);
    }
    ansatz.SetName(name);
    ASSERT_TRUE(ansatz.Save());
  }
  // The lines as "number|name|address|edition|saved".
  static std::vector<std::string> Lines(CAnsatzRecordBuffer& lines) {
    std::vector<std::string> texts;
    for (int32_t record = 0; record < lines.GetRecordCount(); ++record) {
      lines.ReadRecord(record);
      std::string text;
      for (int32_t field = 141; field <= 145; ++field) {
        CFeldInhalt value;
        lines.GetFieldValue(field, value);
        // The address field holds a key, so it is printed as a number.
        const std::string part = field == CAnsatzRecordBuffer::kFieldAdresse ? std::to_string(value.GetKey())
                                                                             : std::string(value.GetText().GetString());
        text += (field == 141 ? "" : "|") + part;
      }
      texts.push_back(text);
    }
    return texts;
  }

  CAuftragKontext kontext;
};

// Entry order shows which entries give lines: 501 and 502 are linked with shares, 777 has a share
// but is not linked and ends as the 0 line, while address 0 and 503 with share 0 give none;
// GetKostentraeger lists only the linked addresses.
TEST_F(AnsatzUebersichtTest, EachBearerWithAShareGivesALineAndABearerNoLongerOfTheOrderShowsZero) {
  Link({501, 502});
  Store(1, "Erster", {}, {{501, 100}, {0, 40}, {503, 0}, {502, 50}, {777, 30}});
  CAnsatzRecordBuffer lines;
  lines.Fill(11);
  EXPECT_EQ(Lines(lines), (std::vector<std::string>{"1|Erster|501|Bremen, 12.18|01.03.20",
                                                    "1|Erster|502|Bremen, 12.18|01.03.20",
                                                    "1|Erster|0|Bremen, 12.18|01.03.20"}));
  EXPECT_EQ(lines.GetKostentraeger().GetAdressen(), (std::vector<int32_t>{501, 502}));
}

// Calculation 2 is stored first but listed second, so lines follow calculation numbers;
// calculation 1's only bearer has share 0, so both get one line per linked bearer in link order
// 502, 501.
TEST_F(AnsatzUebersichtTest, ACalculationWithoutBearersGivesOneLinePerBearerOfTheOrderInNumberOrder) {
  Link({502, 501});
  Store(2, "Zweiter", {4, 0, "LV2020", k01032020}, {});
  Store(1, "Erster", {25, k18122018, "", k01032020}, {{501, 0}});
  CAnsatzRecordBuffer lines;
  lines.Fill(11);
  EXPECT_EQ(Lines(lines), (std::vector<std::string>{"1|Erster|502|25, 12.18|01.03.20",
                                                    "1|Erster|501|25, 12.18|01.03.20",
                                                    "2|Zweiter|502|Leistungsverzeichnis, LV2020|01.03.20",
                                                    "2|Zweiter|501|Leistungsverzeichnis, LV2020|01.03.20"}));
}

// With no bearers at all one line with address 0 remains, and reading past it returns -1.
TEST_F(AnsatzUebersichtTest, OnAnOrderWithoutBearersACalculationWithoutSharesGivesOneLineWithAddressZero) {
  Store(1, "Erster", {}, {});
  CAnsatzRecordBuffer lines;
  lines.Fill(11);
  EXPECT_EQ(Lines(lines), std::vector<std::string>{"1|Erster|0|Bremen, 12.18|01.03.20"});
  lines.ReadRecord(0);
  EXPECT_EQ(lines.ReadRecord(1), -1);
}

// Without a selection OK still ends the form with 1 but the result is 0; selecting index 1 marks
// table row 2 and chooses calculation 4.
TEST_F(AnsatzUebersichtTest, OKChoosesTheFirstSelectedLineAndWithoutOneNothingThoughTheFormEndsWithOne) {
  Link({501});
  Store(1, "Erster", {}, {});
  Store(4, "Vierter", {}, {});
  CAnsatzRecordBuffer lines;
  lines.Fill(11);
  for (const int selected : {-1, 1}) {
    SCOPED_TRACE(selected);
    Scripted<CAnsatzDialog> dialog(lines);
    dialog.whenShown = [&] {
      auto* table = dynamic_cast<CUITable*>(CUIWndFromHwnd(::GetDlgItem(dialog.m_hWnd, 140)));
      ASSERT_NE(table, nullptr);
      EXPECT_EQ(table->OnGetRecordCount(), 2);
      if (selected >= 0) {
        const ROWCOL row = static_cast<ROWCOL>(selected + 1);
        table->SelectRange({row, 0, row, 5, true, false}, false);
      }
      dialog.SendMessage(WM_COMMAND, IDOK);
    };
    EXPECT_EQ(dialog.RunFormModal("Uebersicht", nullptr), 1);
    EXPECT_EQ(dialog.GetResult(), selected < 0 ? 0 : 4);
  }
}

// The lines are only read: the bearer cells of both tables are drawn read-only, and a double
// click on one opens no list and leaves its bearer.
TEST_F(AnsatzUebersichtTest, TheBearerCellsShowThatTheyCannotBeChangedAndADoubleClickOpensNoList) {
  Link({501});
  Store(1, "Erster", {}, {{501, 100}});
  CAnsatzRecordBuffer lines;
  lines.Fill(11);
  Scripted<CAnsatzDialog> dialog(lines);
  dialog.whenShown = [&] {
    // Table 140 with its address column and table 150 with field 151 are checked alike: disabled,
    // painted COLOR_3DLIGHT, and after two clicks the bearer combo box is neither dropped nor
    // visible.
    for (const auto& [tableId, fieldId] : {std::pair{140, CAnsatzRecordBuffer::kFieldAdresse}, std::pair{150, 151}}) {
      SCOPED_TRACE(tableId);
      auto& table = *dynamic_cast<CUITable*>(CUIWndFromHwnd(::GetDlgItem(dialog.m_hWnd, tableId)));
      const ROWCOL col = table.GetColOfFieldId(fieldId);
      CGXStyle style;
      table.ComposeStyle(1, col, style);
      EXPECT_FALSE(style.GetEnabled());
      EXPECT_EQ(style.GetInterior(), ::GetSysColor(COLOR_3DLIGHT));
      const RECT cell = table.CalcRectFromRowCol(1, col);
      POINT at{cell.left + 4, cell.top + 4};
      ::ClientToScreen(table.m_hWnd, &at);
      for (int press = 0; press < 2; ++press) {
        qv::input::MouseButton(VK_LBUTTON, true, at);
        qv::input::MouseButton(VK_LBUTTON, false, at);
      }
      PumpAsProgram();
      const HWND bearers = ::GetDlgItem(table.m_hWnd, fieldId);
      EXPECT_FALSE(::SendMessage(bearers, CB_GETDROPPEDSTATE, 0, 0));
      EXPECT_FALSE(::IsWindowVisible(bearers));
    }
    EXPECT_EQ(lines.GetRecords()[0].adresse, 501);
    dialog.EndForm(2);
  };
  dialog.RunFormModal("Uebersicht", nullptr);
}

// Even with a line selected, ending the form with 2 makes Run return 0.
TEST_F(AnsatzUebersichtTest, CancelChoosesNothing) {
  Store(1, "Erster", {}, {});
  CAnsatzRecordBuffer lines;
  lines.Fill(11);
  Scripted<CAnsatzDialog> dialog(lines);
  dialog.whenShown = [&] {
    auto* table = dynamic_cast<CUITable*>(CUIWndFromHwnd(::GetDlgItem(dialog.m_hWnd, 140)));
    table->SelectRange({1, 0, 1, 5, true, false}, false);
    dialog.EndForm(2);
  };
  EXPECT_EQ(dialog.Run(), 0);
}

// An unfilled buffer has no line to read, so the field read must throw; the test frees the thrown
// exception with Delete.
TEST_F(AnsatzUebersichtTest, AFieldOfALineOutsideTheListIsAnInvalidArgument) {
  CAnsatzRecordBuffer lines;
  CFeldInhalt value;
  try {
    lines.GetFieldValue(CAnsatzRecordBuffer::kFieldName, value);
    ADD_FAILURE() << "no exception";
  } catch (CInvalidArgException* error) {
    error->Delete();
  }
}

}  // namespace
}  // namespace qv::test
