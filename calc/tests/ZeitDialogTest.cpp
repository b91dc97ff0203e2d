/*
 * Tests CZeitDialog, the time billing form, and CStundenDialog, which edits the employee groups'
 * hours. SetUp parses three group lines, two for MA and one for T, and gives MA hours. On opening,
 * the dialog builds a zeitAbrechnung_t record with one 20-byte row per group, plus the groups'
 * long names, which a CZeitRecordBuffer shows in a CUITable. The store command writes that record
 * and a text block of 80-byte lines into the current store. Each test runs a dialog modally and
 * acts in whenShown, through commands or synthetic input. It then checks the stored blocks, the
 * record, the log lines or the focus. FakeStundenFlag keeps every flag change so the hours
 * dialog's calls can be checked in order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "calc/CalcRegistration.h"
#include "calc/StundenDialog.h"
#include "calc/StundenFlag.h"
#include "calc/ZeitDialog.h"
#include "calc/tests/RechParFormTest.h"
#include "engine/FeeOrdinanceDescriptor.h"
#include "engine/ZeitDaten.h"
#include "platform/win32/WindowPosition.h"
#include "platform/win32/WindowStyles.h"
#include "platform/win32/ScrollBar.h"
#include "platform/win32/DrawingRecorder.h"
#include "platform/win32/Input.h"
#include "platform/win32/RegisteredNames.h"
#include "platform/runtime/tests/TestSupport.h"
#include "controls/UITable.h"
#include "base/ParaAccess.h"
#include "forms/UIInputError.h"

namespace qv::test {
namespace {

class FakeStundenFlag : public StundenFlag {
 public:
  // Keeps each value in order instead of setting anything.
  void SetStundenFlag(bool set) override { history.push_back(set); }
  std::vector<bool> history;
};

constexpr int kType = CZeitDialog::kBlockType;
constexpr int kTextType = CZeitDialog::kTextBlockType;

// A stored row: code, mask, hours and rate at 20 × row.
void PutRow(std::array<uint8_t, zeitAbrechnung_t::kSize>& block, size_t row, std::string_view code, uint16_t mask,
            int32_t hours, int32_t rate) {
  // Row n starts at byte 20·n: code at 0, mask at 10, hours at 12 and rate at 16.
  uint8_t* at = block.data() + row * 20;
  // Only the code's characters are copied; the zero-filled block supplies the end of the text.
  std::copy(code.begin(), code.end(), at);
  // The mask goes low byte first into bytes 10 and 11.
  at[10] = static_cast<uint8_t>(mask);
  at[11] = static_cast<uint8_t>(mask >> 8);
  for (int b = 0; b < 4; ++b) {
    // Hours and rate are written low byte first, four bytes each: 150 gives 0x96, 0, 0, 0.
    at[12 + b] = static_cast<uint8_t>(static_cast<uint32_t>(hours) >> (8 * b));
    at[16 + b] = static_cast<uint8_t>(static_cast<uint32_t>(rate) >> (8 * b));
  }
}

class ZeitDialogTest : public RechParFormTest {
 protected:
  static void SetUpTestSuite() {
    RechParFormTest::SetUpTestSuite();
    // Classes are registered and the zeit forms loaded once for the whole suite; the forms must
    // load with 0.
    RegisterCalcClasses();
    ASSERT_EQ(LoadUIDescription(QV_CALC_ZEIT_FORMS), 0);
  }

  void SetUp() override {
    RechParFormTest::SetUp();
    InstallStundenFlag(&flag);
    ResetMitarbeitergruppen();
    // Before "=" come the code and kind, after it the long name and the rate; MA gets an inside
    // and an outside group.
    ASSERT_EQ(ParseMitarbeitergruppe("MA/I=Meister;;60.00;0"), 0);
    ASSERT_EQ(ParseMitarbeitergruppe("MA/A=Meister aussen;;65.00;0"), 0);
    // Installation lines are read in 1252: the section sign becomes 0xF5 of code page 850.
    ASSERT_EQ(ParseMitarbeitergruppe("T\xA7/IS=Techniker;;45.50;0"), 0);
    // Hours are kept in hundredths: MA gets 150 (1.50) for its first kind and 275 (2.75) for its
    // second.
    SetMitarbeitergruppeStunden("MA", 0, 150);
    SetMitarbeitergruppeStunden("MA", 1, 275);
  }
  void TearDown() override {
    // The fee ordinance, flag and groups are reset so no test leaves them to the next.
    SetFeeOrdinance(nullptr);
    InstallStundenFlag(nullptr);
    ResetMitarbeitergruppen();
    RechParFormTest::TearDown();
  }

  std::array<uint8_t, zeitAbrechnung_t::kSize> TimeBlock(int serial = 1) const {
    std::array<uint8_t, zeitAbrechnung_t::kSize> block{};
    // The result of GetBlock is not checked; a missing block leaves the array all zeros.
    store.GetBlock(kType, serial, block.data(), block.size());
    return block;
  }
  std::array<uint8_t, zeitText_t::kSize> TextBlock(int serial = 1) const {
    std::array<uint8_t, zeitText_t::kSize> block{};
    store.GetBlock(kTextType, serial, block.data(), block.size());
    return block;
  }
  static std::string Bytes(const uint8_t* at, size_t length) { return std::string(reinterpret_cast<const char*>(at), length); }
  static std::vector<std::string> Codes(CZeitDialog& dialog) {
    std::vector<std::string> codes;
    // One code for each row the record buffer counts.
    for (size_t row = 0; row < dialog.GetRecordBuffer().GetRowCount(); ++row)
      codes.emplace_back(dialog.GetRecord().GetText(zeitAbrechnung_t::Code(row)));
    return codes;
  }
  static std::vector<std::string> Langnamen(CZeitDialog& dialog) {
    const std::vector<CString>& names = dialog.GetRecordBuffer().GetLangnamen();
    return std::vector<std::string>(names.begin(), names.end());
  }
  // Counts log lines equal to the whole line, not lines that contain it.
  size_t Count(const std::string& line) const { return static_cast<size_t>(std::count(log.begin(), log.end(), line)); }
  static CUITable& TableOf(CWnd& dialog) {
    // The cast is dereferenced unchecked, so the table control must exist in the shown dialog.
    return *dynamic_cast<CUITable*>(CUIWndFromHwnd(::GetDlgItem(dialog.m_hWnd, CZeitDialog::kTableWindowId)));
  }
  // The text the table draws into its cell.
  static std::string ShownInCell(CUITable& table, ROWCOL row, ROWCOL col) {
    const RECT cell = table.CalcRectFromRowCol(row, col);
    // The recording is cleared and the whole table repainted. The first text drawn with its origin
    // inside the cell's rectangle is taken as the cell's text.
    qv::WindowRecording(table.m_hWnd).Clear();
    ::InvalidateRect(table.m_hWnd, nullptr, TRUE);
    ::UpdateWindow(table.m_hWnd);
    for (const qv::DrawCall& call : qv::WindowRecording(table.m_hWnd).Calls())
      if (call.kind == qv::DrawCall::Kind::Text && call.rect.left >= cell.left && call.rect.top >= cell.top &&
          call.rect.left < cell.right && call.rect.top < cell.bottom)
        return call.text;
    // Nothing drawn inside the cell gives an empty string.
    return std::string();
  }

  FakeStundenFlag flag;
};

TEST_F(ZeitDialogTest, NewBlockListsEveryGroupButPlaceholdersWithHoursRateAndTheDaySheetStatus) {
  Scripted<CZeitDialog> dialog;
  dialog.whenShown = [&] {
    CZeitDialog& self = dialog;
    // MA appears twice, once for each kind, and the T group's code appears in its stored form.
    EXPECT_EQ(Codes(self), (std::vector<std::string>{"MA", "MA", "T\xF5"}));
    const zeitAbrechnung_t& record = self.GetRecord();
    // Row 1 is MA's outside group, with that kind's hours and rate.
    EXPECT_EQ(record.GetNumber(zeitAbrechnung_t::Mask(1)), kGruppeAussen);
    EXPECT_EQ(record.GetNumber(zeitAbrechnung_t::Stunden(1)), 275);
    // The rate 65.00 is held in hundredths.
    EXPECT_EQ(record.GetNumber(zeitAbrechnung_t::Satz(1)), 6500);
    // Row 3 lies past the three groups and stays empty.
    EXPECT_EQ(record.GetNumber(zeitAbrechnung_t::Mask(3)), 0);
    EXPECT_EQ(Langnamen(self)[2], "Techniker");
    dialog.EndForm(2);
  };
  dialog.RunFormModal("Zeitabrechnung", nullptr);
  // Opening a new block reads the day sheets once.
  EXPECT_EQ(Count("status: Stunden aus Tageb\xFC" "chern gelesen"), 1u);
  // Ending with 2 stores nothing.
  EXPECT_FALSE(store.HasBlock(kType, 1));
}

TEST_F(ZeitDialogTest, OnlyTheFirstTwentyGroupsAreLookedAt) {
  // 25 more groups, each named G0 to G24, follow the three from SetUp.
  for (int i = 0; i < 25; ++i) ParseMitarbeitergruppe("G" + std::to_string(i) + "/I=Gruppe;;10;0");
  std::vector<std::string> expected;
  {
    CString name, langname, taetigkeiten;
    int32_t hours = 0, rate = 0;
    bool restart = true;
    // Walks the first 20 groups from a restart, as the dialog does, keeping those without
    // kGruppeAndere.
    for (int looked = 0; looked < 20; ++looked, restart = false) {
      const int32_t mask = NextMitarbeitergruppe(name, langname, taetigkeiten, hours, rate, restart);
      if (!(mask & kGruppeAndere)) expected.emplace_back(name);
    }
  }
  Scripted<CZeitDialog> dialog;
  dialog.whenShown = [&] {
    EXPECT_EQ(Codes(dialog), expected);
    dialog.EndForm(2);
  };
  dialog.RunFormModal("Zeitabrechnung", nullptr);
  // Fewer than 20 codes show that some of the first 20 were skipped, and that the dialog did not
  // look further to fill 20 rows.
  EXPECT_LT(expected.size(), 20u);
}

TEST_F(ZeitDialogTest, StoredBlocksHoldRowsAtTwentyBytesAccountAt440EngineBytesAsLoadedAndTextLinesAt80) {
  std::array<uint8_t, zeitAbrechnung_t::kSize> time{};
  PutRow(time, 0, "MA", kGruppeInnen, 150, 6000);
  // The second row carries an extra mask bit, which the store must keep.
  PutRow(time, 1, "T\xF5", kGruppeInnen | 0x20, 0, 4550);
  // Bytes 400 to 439 get a pattern the dialog must give back untouched.
  for (size_t i = 400; i < 440; ++i) time[i] = static_cast<uint8_t>(i);
  ASSERT_EQ(store.PutBlock(kType, 1, time.data(), time.size()), 0);

  Scripted<CZeitDialog> dialog;
  dialog.whenShown = [&] {
    // Field 101 goes to the text block's first 80 bytes, 130 to the time block at byte 440, and
    // 102's lines to 80-byte slots after it.
    SetText(dialog, 101, "P7");
    SetText(dialog, 130, "4711");
    SetText(dialog, 102, "Erste Zeile\r\nZweite Zeile");
    // Row 1's hours are changed in the record itself, just before the store.
    dialog.GetRecord().SetNumber(zeitAbrechnung_t::Stunden(1), 325);
    Command(dialog, CRechParDialogBase::kCmdStore);
    dialog.EndForm(1);
  };
  dialog.RunFormModal("Zeitabrechnung", nullptr);

  const auto stored = TimeBlock();
  // Row 0 is stored exactly as loaded.
  EXPECT_EQ(Bytes(stored.data(), 20), Bytes(time.data(), 20));
  std::array<uint8_t, zeitAbrechnung_t::kSize> expectedRow1{};
  PutRow(expectedRow1, 1, "T\xF5", kGruppeInnen | 0x20, 325, 4550);
  // Row 1 is stored as loaded except for the new hours, 325.
  EXPECT_EQ(Bytes(stored.data() + 20, 20), Bytes(expectedRow1.data() + 20, 20));
  EXPECT_EQ(Bytes(stored.data() + 400, 40), Bytes(time.data() + 400, 40));
  // The account number is read from bytes 440 and 441, low byte first.
  EXPECT_EQ(stored[440] | stored[441] << 8, 4711);

  const auto text = TextBlock();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(text.data())), "P7");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(text.data() + 80)), "Erste Zeile");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(text.data() + 160)), "Zweite Zeile");
  // The third line slot starts with a zero byte, so only two lines were written.
  EXPECT_EQ(text[240], 0);
}

TEST_F(ZeitDialogTest, RowsMatchGroupsByCodeAndKindAndAnUnknownGroupWarnsOnce) {
  std::array<uint8_t, zeitAbrechnung_t::kSize> time{};
  PutRow(time, 0, "T\x15", kGruppeInnen | 0x20, 100, 4550);  // the old section sign
  PutRow(time, 1, "ZZ", kGruppeInnen, 100, 1000);
  PutRow(time, 2, "T\xF5", kGruppeAussen, 100, 1000);  // the code exists inside only
  ASSERT_EQ(store.PutBlock(kType, 1, time.data(), time.size()), 0);

  Scripted<CZeitDialog> dialog;
  dialog.whenShown = [&] {
    CZeitDialog& self = dialog;
    // The row with the older code is shown in the current form; ZZ, which matches no group, stays
    // as stored.
    EXPECT_EQ(Codes(self), (std::vector<std::string>{"T\xF5", "ZZ", "T\xF5"}));
    // Both rows that match no group by code and kind get the same marker. The third row fails on
    // its kind, since its code exists only inside.
    EXPECT_EQ(Langnamen(self), (std::vector<std::string>{"Techniker", "*** ung\x81ltig ***", "*** ung\x81ltig ***"}));
    CFeldInhalt value;
    ASSERT_EQ(self.GetRecordBuffer().ReadRecord(1), 0);
    // Read through the buffer's field, the marker comes out in the other code page used for
    // display.
    self.GetRecordBuffer().GetFieldValue(CZeitRecordBuffer::kFieldLangname, value);
    EXPECT_EQ(std::string(value.GetText()), "*** ung\xFCltig ***");
    dialog.EndForm(2);
  };
  dialog.RunFormModal("Zeitabrechnung", nullptr);
  // Two unknown rows give a single warning.
  EXPECT_EQ(Count("4: Kostenordnungs-Installationsdatei wurde ver\xE4ndert"), 1u);
}

TEST_F(ZeitDialogTest, SixTextLinesGiveTextZuLangWithTheFocusOnTheTextAndNothingStored) {
  Scripted<CZeitDialog> dialog;
  HWND focused = nullptr;
  HWND text = nullptr;
  dialog.whenShown = [&] {
    text = ::GetDlgItem(dialog.m_hWnd, 102);
    // The block gets hours, so emptiness is not why nothing is stored below.
    dialog.GetRecord().SetNumber(zeitAbrechnung_t::Stunden(0), 100);
    // Six lines in field 102, more than the form accepts.
    SetText(dialog, 102, "1\r\n2\r\n3\r\n4\r\n5\r\n6");
    Command(dialog, CRechParDialogBase::kCmdStore);
    focused = ::GetFocus();
    dialog.EndForm(2);
  };
  dialog.RunFormModal("Zeitabrechnung", nullptr);
  EXPECT_EQ(Count("ack: Text zu lang"), 1u);
  // After the refusal the focus sits in the text field.
  EXPECT_EQ(focused, text);
  // Nothing is stored.
  EXPECT_EQ(store.GetBlockCount(), 0u);
}

TEST_F(ZeitDialogTest, ABlockWithoutHoursOrTextIsDeletedOnStoring) {
  std::array<uint8_t, zeitAbrechnung_t::kSize> time{};
  PutRow(time, 0, "MA", kGruppeInnen, 150, 6000);
  ASSERT_EQ(store.PutBlock(kType, 1, time.data(), time.size()), 0);
  // A text block with a code, so the delete below removes a text block that existed.
  const char code[] = "P1";
  ASSERT_EQ(store.PutBlock(kTextType, 1, reinterpret_cast<const uint8_t*>(code), sizeof code), 0);

  Scripted<CZeitDialog> dialog;
  bool modified = true;
  dialog.whenShown = [&] {
    // With the code and the only row's hours cleared, the block holds neither hours nor text.
    SetText(dialog, 101, "");
    dialog.GetRecord().SetNumber(zeitAbrechnung_t::Stunden(0), 0);
    Command(dialog, CRechParDialogBase::kCmdStore);
    modified = dialog.GetModifyFlag(true) != 0;
    dialog.EndForm(2);
  };
  dialog.RunFormModal("Zeitabrechnung", nullptr);
  // Both blocks are deleted, not stored empty.
  EXPECT_FALSE(store.HasBlock(kType, 1));
  EXPECT_FALSE(store.HasBlock(kTextType, 1));
  // The store also leaves the dialog unmodified.
  EXPECT_FALSE(modified);
}

TEST_F(ZeitDialogTest, DaySheetCommandsFillTheRowsAgainAndNameTheirMode) {
  Scripted<CZeitDialog> dialog;
  dialog.whenShown = [&] {
    // Drops what opening the block logged, so the counts below hold only the two commands.
    TakeLog();
    Command(dialog, CZeitDialog::kCmdStundenLesen);
    Command(dialog, CZeitDialog::kCmdBesondereStundenLesen);
    // Reading again still gives one row for each of the three groups.
    EXPECT_EQ(Codes(dialog).size(), 3u);
    dialog.EndForm(2);
  };
  dialog.RunFormModal("Zeitabrechnung", nullptr);
  EXPECT_EQ(Count("status: Stunden aus Tageb\xFC" "chern gelesen"), 1u);
  EXPECT_EQ(Count("status: Stunden aus Tageb\xFC" "chern (besondere T\xE4tigkeitsart) gelesen"), 1u);
}

TEST_F(ZeitDialogTest, OrdinanceKind5From2008PresetsCodeAndText) {
  FeeOrdinanceDescriptor descriptor;
  descriptor.ordinanceKind = 5;
  // Packs 2008 − 1900 = 108 into the bits from 9 up, with 1 at bit 5 and 1 at bit 0: 108·512 + 32
  // + 1 = 55329.
  descriptor.ordinanceDate = static_cast<uint16_t>((2008 - 1900) << 9 | 1 << 5 | 1);
  SetFeeOrdinance(&descriptor);
  Scripted<CZeitDialog> dialog;
  dialog.whenShown = [&] {
    EXPECT_EQ(TextOf(dialog, 101), "23");
    EXPECT_EQ(TextOf(dialog, 102), "Sonstige vermessungstechnische Arbeiten");
    dialog.EndForm(2);
  };
  dialog.RunFormModal("Zeitabrechnung", nullptr);
}

TEST_F(ZeitDialogTest, TheBufferShowsAFixedRateReadOnlyAndStoresEditsAtOnce) {
  zeitAbrechnung_t record;
  CWnd dialog;
  // The buffer works on a bare CWnd and a local record, with no form open.
  CZeitRecordBuffer buffer(dialog, record);
  std::array<uint8_t, zeitAbrechnung_t::kSize> rows{};
  PutRow(rows, 0, "MA", kGruppeInnen, 100, 6000);
  PutRow(rows, 1, "T\xF5", kGruppeInnen | zeitAbrechnung_t::kMaskSatzFest, 100, 4550);
  std::copy(rows.begin(), rows.end(), record.Bytes().begin());
  // Two rows with long names; the record's other rows are not offered.
  buffer.SetRows(2, {"Meister", "Techniker"});

  // Row 2 lies past the two rows set.
  EXPECT_EQ(buffer.ReadRecord(2), -1);
  ASSERT_EQ(buffer.ReadRecord(1), 0);
  // Row 1's rate is fixed and so read-only (access 1), while its hours stay editable (0).
  EXPECT_EQ(buffer.GetFieldAccess(CZeitRecordBuffer::kFieldSatz), 1);
  EXPECT_EQ(buffer.GetFieldAccess(CZeitRecordBuffer::kFieldStunden), 0);
  CFeldInhalt code;
  buffer.GetFieldValue(CZeitRecordBuffer::kFieldCode, code);
  EXPECT_EQ(std::string(code.GetText()), "T\xA7");  // shown in the program's code page
  ASSERT_EQ(buffer.ReadRecord(0), 0);
  // Row 0's rate is not fixed and can be edited.
  EXPECT_EQ(buffer.GetFieldAccess(CZeitRecordBuffer::kFieldSatz), 0);
  // Row 0 in edit while painting has read row 1: the hours go to row 0.
  ASSERT_EQ(buffer.BeginEdit(0), 0);
  ASSERT_EQ(buffer.SetCurrentRecord(1), 0);
  CFeldInhalt hours;
  hours.SetFixpunkt(1234);
  // The fixed-point 1234 (12.34) goes to row 0, the row in edit, though the current record is row
  // 1.
  EXPECT_EQ(buffer.SetValue(CZeitRecordBuffer::kFieldStunden, hours), 0);
  EXPECT_EQ(record.GetNumber(zeitAbrechnung_t::Stunden(0)), 1234);
  EXPECT_EQ(record.GetNumber(zeitAbrechnung_t::Stunden(1)), 100);
  // Hours the field cannot hold change nothing: none is rounded or cut to fit.
  const struct {
    const char* typed;
    const char* error;
  } refused[] = {
      {"99999999999", "Zahl ausserhalb des Wertebereichs"},
      {"0.175", "Nur 2 Nachkommastellen erlaubt"},  // not 0.18
      {"1e2", "Keine Festkommazahl"},               // neither 100 nor 12
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.typed);
    SetInputErrorText("");
    // Each refused text answers below zero, sets its own error text and leaves row 0 at 1234.
    EXPECT_LT(buffer.SetValue(CZeitRecordBuffer::kFieldStunden, CFeldInhalt(c.typed)), 0);
    EXPECT_EQ(GetInputErrorText(), c.error);
    EXPECT_EQ(record.GetNumber(zeitAbrechnung_t::Stunden(0)), 1234);
  }
}

TEST_F(ZeitDialogTest, TheHoursDialogSetsTheGroupHoursAndTheFrameFlagAndKeepsNoBlock) {
  // Two runs: the second must see the 900 the first set, so the hours live in the groups, not in a
  // block.
  for (int run = 0; run < 2; ++run) {
    Scripted<CStundenDialog> dialog;
    dialog.whenShown = [&] {
      CZeitDialog& self = dialog;
      EXPECT_EQ(self.GetRecord().GetNumber(zeitAbrechnung_t::Stunden(1)), run == 0 ? 275 : 900);
      self.GetRecord().SetNumber(zeitAbrechnung_t::Stunden(1), 900);
      // OK ends the dialog with 1.
      Command(dialog, CRechParDialogBase::kCmdOK);
    };
    EXPECT_EQ(dialog.RunFormModal("Stunden", nullptr), 1);
  }
  EXPECT_EQ(GetMitarbeitergruppeStunden("MA", 1), 900);
  EXPECT_EQ(GetMitarbeitergruppeStunden("MA", 0), 150);
  // Each run records false and then true.
  EXPECT_EQ(flag.history, (std::vector<bool>{false, true, false, true}));
  // The hours dialog writes no block to the store.
  EXPECT_EQ(store.GetBlockCount(), 0u);
}

// Hours typed into a cell show as the row stores them once the cell is left: "0" as "0.00",
// as "1.5" as "1.50".
TEST_F(ZeitDialogTest, HoursTypedIntoACellShowAsStoredOnceTheCellIsLeft) {
  Scripted<CZeitDialog> dialog;
  dialog.whenShown = [&] {
    CUITable& table = TableOf(dialog);
    // Tab moves on to the rate in the same row, which stays in edit.
    const struct {
      ROWCOL row;
      const char* typed;
      const char* shown;
      const char* rate;
    } cases[] = {
        {1, "0", "0.00", "60.00"},
        {2, "1.5", "1.50", "65.00"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.typed);
      // Column 3 holds the hours; table rows start at 1.
      const RECT cell = table.CalcRectFromRowCol(c.row, 3);
      qv::input::Click(table.m_hWnd, {cell.left + 4, cell.top + 4});
      Pump();
      // Ctrl+A selects the cell's text so the typed number replaces it.
      qv::input::PressKeyWith({VK_CONTROL}, 'A');
      qv::input::TypeText(c.typed);
      qv::input::PressKey(VK_TAB);
      Pump();
      // The redrawn cell shows the number with two decimals.
      EXPECT_EQ(ShownInCell(table, c.row, 3), c.shown);
      // The focus is in the rate's edit, which shows the row's own rate: 60.00 for MA inside,
      // 65.00 outside.
      EXPECT_EQ(GetWindowTextString(::GetFocus()), c.rate);  // in the same row
    }
    dialog.EndForm(2);
  };
  dialog.RunFormModal("Zeitabrechnung", nullptr);
}

// A double click on an hours cell selects its text: what is typed then is the number
// typed. A text that is no number is refused with one message, however the cell is left;
// the cell keeps it and the focus until it is corrected.
TEST_F(ZeitDialogTest, ADoubleClickedHoursCellTakesTheNumberTypedAndABadOneGivesOneMessage) {
  Scripted<CZeitDialog> dialog;
  dialog.whenShown = [&] {
    auto& table = *dynamic_cast<CUITable*>(CUIWndFromHwnd(::GetDlgItem(dialog.m_hWnd, 140)));
    // MouseButton takes screen points, so the cell's client point is converted.
    const auto point = [&](ROWCOL row, ROWCOL col) {
      const RECT cell = table.CalcRectFromRowCol(row, col);
      POINT at{cell.left + 4, cell.top + 4};
      ::ClientToScreen(table.m_hWnd, &at);
      return at;
    };
    // Two press-and-release pairs at one point make a double click.
    const auto doubleClick = [&](ROWCOL row) {
      for (int press = 0; press < 2; ++press) {
        qv::input::MouseButton(VK_LBUTTON, true, point(row, 3));
        qv::input::MouseButton(VK_LBUTTON, false, point(row, 3));
      }
      PumpAsProgram();
    };
    const auto press = [&](UINT key) {
      qv::input::PressKey(key);
      PumpAsProgram();
    };
    // The third group has no hours: its cell shows "0.00".
    doubleClick(3);
    // The double click selected the cell's text, so the typed number replaces it.
    qv::input::TypeText("1.25");
    press(VK_TAB);
    // Table row 3 is record row 2, which gets 1.25 as 125.
    EXPECT_EQ(dialog.GetRecord().GetNumber(zeitAbrechnung_t::Stunden(2)), 125);

    const struct {
      const char* way;
      std::function<void()> leave;
    } ways[] = {
        {"Tab", [&] { press(VK_TAB); }},
        {"Down", [&] { press(VK_DOWN); }},
        {"Up", [&] { press(VK_UP); }},
        {"Return", [&] { press(VK_RETURN); }},
        {"a click on another cell", [&] {
           qv::input::MouseButton(VK_LBUTTON, true, point(1, 3));
           qv::input::MouseButton(VK_LBUTTON, false, point(1, 3));
           PumpAsProgram();
         }},
        {"a click on OK", [&] {
           const HWND ok = ::GetDlgItem(dialog.m_hWnd, CRechParDialogBase::kCmdOK);
           RECT rect;
           ::GetWindowRect(ok, &rect);
           const POINT at{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
           qv::input::MouseButton(VK_LBUTTON, true, at);
           qv::input::MouseButton(VK_LBUTTON, false, at);
           PumpAsProgram();
         }},
    };
    for (const auto& way : ways) {
      SCOPED_TRACE(way.way);
      // The clock passes the double-click time, so the earlier clicks cannot pair with the new
      // ones.
      clock.Advance(::GetDoubleClickTime() + 1);
      doubleClick(2);
      const HWND cell = ::GetFocus();
      // Two decimal points make this no fixed-point number.
      qv::input::TypeText("0.001.25");
      PumpAsProgram();
      TakeLog();
      way.leave();
      // Each way of leaving gives exactly one message.
      EXPECT_EQ(TakeLog(), std::vector<std::string>{"error: Stunden: Keine Festkommazahl"});
      // The edit keeps the focus and the refused text.
      EXPECT_EQ(::GetFocus(), cell);
      EXPECT_EQ(GetWindowTextString(cell), "0.001.25");
      // Row 1 still holds its 275.
      EXPECT_EQ(dialog.GetRecord().GetNumber(zeitAbrechnung_t::Stunden(1)), 275);
      // Even the click on OK leaves the dialog open.
      ASSERT_TRUE(::IsWindowVisible(dialog.m_hWnd));
    }
    dialog.EndForm(2);
  };
  dialog.RunFormModal("Zeitabrechnung", nullptr);
}

// Hours typed as a hurried clerk types them: "2", Down, Return, Return. Return in the table
// is Down, so the focus never reaches "Tagebücher", whose reading would replace the hours
// typed; in the last row Return takes the hours in place, and the cell shows them as stored.
TEST_F(ZeitDialogTest, ReturnInAnHoursCellIsDownAndNeverReachesTheDaySheetButton) {
  Scripted<CZeitDialog> dialog;
  dialog.whenShown = [&] {
    auto& table = *dynamic_cast<CUITable*>(CUIWndFromHwnd(::GetDlgItem(dialog.m_hWnd, 140)));
    // The hours column's edit, a child of the table.
    const HWND hours = ::GetDlgItem(table.m_hWnd, CZeitRecordBuffer::kFieldStunden);
    const auto press = [&](UINT key) {
      qv::input::PressKey(key);
      PumpAsProgram();
    };
    const auto type = [&](const char* text) {
      qv::input::TypeText(text);
      PumpAsProgram();
    };
    const auto currentRow = [&] {
      ROWCOL row, col;
      table.GetCurrentCell(row, col);
      return row;
    };
    const RECT cell = table.CalcRectFromRowCol(1, 3);
    POINT at{cell.left + 4, cell.top + 4};
    ::ClientToScreen(table.m_hWnd, &at);
    // A double click on table row 1, column 3, enters the hours edit.
    for (int click = 0; click < 2; ++click) {
      qv::input::MouseButton(VK_LBUTTON, true, at);
      qv::input::MouseButton(VK_LBUTTON, false, at);
    }
    PumpAsProgram();
    ASSERT_EQ(::GetFocus(), hours);

    // "2" goes into row 1. Down takes it and moves to row 2. The two Returns each act as Down, and
    // the second stays in row 3, the last.
    type("2");
    press(VK_DOWN);
    press(VK_RETURN);
    press(VK_RETURN);
    EXPECT_EQ(::GetFocus(), hours);
    // The focus stayed in the hours edit, now on row 3.
    EXPECT_EQ(currentRow(), 3);
    EXPECT_EQ(dialog.GetRecord().GetNumber(zeitAbrechnung_t::Stunden(0)), 200);
    // Row 2 (record row 1) was only passed, so its 275 stays.
    EXPECT_EQ(dialog.GetRecord().GetNumber(zeitAbrechnung_t::Stunden(1)), 275);

    type("4");
    // In the last row Return takes the 4 in place: 400, shown as "4.00".
    press(VK_RETURN);
    EXPECT_EQ(currentRow(), 3);
    EXPECT_EQ(dialog.GetRecord().GetNumber(zeitAbrechnung_t::Stunden(2)), 400);
    EXPECT_EQ(GetWindowTextString(hours), "4.00");
    dialog.EndForm(2);
  };
  dialog.RunFormModal("Zeitabrechnung", nullptr);
}

// Escape in an hours cell whose text was changed puts back the hours in force: no question,
// the dialog stays with the focus in the cell. Escape then, nothing changed, is the form's
// Cancel, which ends it without asking. A text refused before (its message shown) is put back
// alike.
TEST_F(ZeitDialogTest, EscapeInAChangedHoursCellPutsBackItsHoursAndThenCancelsWithoutAsking) {
  const struct {
    const char* typed;
    // A Tab typed after the text is refused and logged; 0 tries nothing.
    UINT tried;  // the key that tried to leave the cell, 0: none
    std::vector<std::string> messages;
  } cases[] = {
      {"7", 0, {}},
      {"3-", VK_TAB, {"error: Stunden: Keine Festkommazahl"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Scripted<CZeitDialog> dialog;
    dialog.whenShown = [&] {
      CUITable& table = TableOf(dialog);
      const HWND hours = ::GetDlgItem(table.m_hWnd, CZeitRecordBuffer::kFieldStunden);
      const RECT cell = table.CalcRectFromRowCol(2, 3);
      qv::input::Click(table.m_hWnd, {cell.left + 4, cell.top + 4});
      PumpAsProgram();
      ASSERT_EQ(::GetFocus(), hours);
      TakeLog();  // what opening the block said
      qv::input::TypeText(c.typed);
      // In the second case the Tab tries to leave the refused cell and gives the error message.
      if (c.tried) qv::input::PressKey(c.tried);
      PumpAsProgram();
      EXPECT_EQ(TakeLog(), c.messages);
      qv::input::PressKey(VK_ESCAPE);
      PumpAsProgram();
      // 2.75 is table row 2's hours, MA outside's 275.
      EXPECT_EQ(GetWindowTextString(hours), "2.75");
      EXPECT_EQ(::GetFocus(), hours);
      EXPECT_TRUE(::IsWindowVisible(dialog.m_hWnd));
      EXPECT_EQ(dialog.GetRecord().GetNumber(zeitAbrechnung_t::Stunden(1)), 275);
      // Putting the hours back logs nothing.
      EXPECT_EQ(TakeLog(), std::vector<std::string>{});
      // With nothing changed now, this Escape is the form's Cancel.
      qv::input::PressKey(VK_ESCAPE);
    };
    // The form ends with 2, and no question was asked.
    EXPECT_EQ(dialog.RunFormModal("Zeitabrechnung", nullptr), 2);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{});
  }
}

// After a refused hours text, Escape puts back the hours in force. A click then on another
// row's read-only cell leaves no edit open in the hours cell, which shows those hours (before
// Escape the click offers the refused text again); a click back enters the cell as entering
// does, its text selected, so "2" typed is 2 hours, which OK stores, and nothing refused.
TEST_F(ZeitDialogTest, ARefusedHoursCellPutBackByEscapeShowsTheHoursInForceAndAClickBackReplacesThem) {
  Scripted<CZeitDialog> dialog;
  dialog.whenShown = [&] {
    CUITable& table = TableOf(dialog);
    const HWND hours = ::GetDlgItem(table.m_hWnd, CZeitRecordBuffer::kFieldStunden);
    const auto click = [&](ROWCOL row, ROWCOL col) {
      clock.Advance(::GetDoubleClickTime() + 1);  // a click of its own, no double click
      const RECT cell = table.CalcRectFromRowCol(row, col);
      POINT at{cell.left + 4, cell.top + 4};
      ::ClientToScreen(table.m_hWnd, &at);
      qv::input::MouseButton(VK_LBUTTON, true, at);
      qv::input::MouseButton(VK_LBUTTON, false, at);
      PumpAsProgram();
    };
    const auto press = [&](UINT key) {
      qv::input::PressKey(key);
      PumpAsProgram();
    };
    const auto wholeTextSelected = [&] {
      // Start begins at 1, so a failed query cannot look like a selection from 0.
      DWORD start = 1;
      DWORD end = 0;
      ::SendMessage(hours, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
      return start == 0 && end == static_cast<DWORD>(::GetWindowTextLength(hours));
    };
    // The third group has no hours: its cell shows "0.00".
    click(3, 3);
    // Table row 3 is the third group, entered by a single click.
    ASSERT_EQ(::GetFocus(), hours);
    TakeLog();
    qv::input::TypeText("3-");
    press(VK_TAB);
    // Clicking row 1's code column after the refused Tab gives a second message.
    click(1, 1);  // the first group's code
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"error: Stunden: Keine Festkommazahl",
                                                   "error: Stunden: Keine Festkommazahl"}));
    EXPECT_EQ(::GetFocus(), hours);
    EXPECT_EQ(GetWindowTextString(hours), "3-");
    // The refused text is selected again for correction.
    EXPECT_TRUE(wholeTextSelected());

    press(VK_ESCAPE);
    // Escape puts back row 3's 0.00.
    EXPECT_EQ(GetWindowTextString(hours), "0.00");
    click(1, 1);
    // The click closes the edit, which is hidden and loses the focus.
    EXPECT_FALSE(::IsWindowVisible(hours));
    EXPECT_NE(::GetFocus(), hours);
    // The cell paints the hours in force, not the refused text.
    EXPECT_EQ(ShownInCell(table, 3, 3), "0.00");
    click(3, 3);
    EXPECT_EQ(::GetFocus(), hours);
    // Entering again selects the whole text, so "2" replaces it.
    EXPECT_TRUE(wholeTextSelected());
    qv::input::TypeText("2");
    PumpAsProgram();
    EXPECT_EQ(GetWindowTextString(hours), "2");
    EXPECT_EQ(TakeLog(), std::vector<std::string>{});
    Command(dialog, CRechParDialogBase::kCmdOK);
  };
  EXPECT_EQ(dialog.RunFormModal("Zeitabrechnung", nullptr), 1);
  // After OK no line in the log is an error.
  for (const std::string& line : TakeLog()) EXPECT_FALSE(line.starts_with("error")) << line;
  std::array<uint8_t, zeitAbrechnung_t::kSize> expected{};
  // Row 2 is expected with 200 hours and its other fields as loaded.
  PutRow(expected, 2, "T\xF5", kGruppeInnen | 0x20, 200, 4550);
  EXPECT_EQ(Bytes(TimeBlock().data() + 40, 20), Bytes(expected.data() + 40, 20));
}

// Forty rows for the time billing's table, each field reading its row number.
class FortyRows : public CUIRecordBuffer {
 public:
  // Forty rows, more than the table shows at once, so it needs a vertical scroll bar.
  int32_t GetRecordCount() override { return 40; }
  int ReadRecord(int32_t record) override {
    current_ = record;
    return 0;
  }
  int GetFieldValue(int32_t, CFeldInhalt& value) override {
    // Row numbers are shown from 1.
    value.SetText(CString(std::to_string(current_ + 1).c_str()));
    return 0;
  }
  // Every field answers 1, the value the buffer test shows for a read-only field.
  int GetFieldAccess(int32_t) override { return 1; }

 private:
  int32_t current_ = 0;
};

// Answers the table's question for a cell's tip, as a column control with tips does.
WNDPROC columnProc = nullptr;
LRESULT TipAnsweringProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Registered once; the same name gives the same message id each time.
  static const UINT question = ::RegisterWindowMessage("_ZAN_GetToolTipText");
  if (message == question) {
    // The question's record: a text pointer, then the text itself in 80 bytes.
    struct Tip {
      // The pointer is left alone; only the buffer is filled.
      const char* text;
      char buffer[80];
    };
    // The tip text is written into the 80-byte buffer that follows the pointer.
    std::strcpy(reinterpret_cast<Tip*>(lParam)->buffer, "Stunden der Gruppe");
    return 1;
  }
  // Every other message goes to the procedure the column had before.
  return ::CallWindowProc(columnProc, window, message, wParam, lParam);
}

TEST_F(ZeitDialogTest, FortyRowsScrollByBarAndWheelAColumnSizedByItsHeaderEdgeStaysSoAndACellShowsItsTip) {
  const TempDir dir;
  // The user ini goes to a temporary directory, so the column width saved there is read back by
  // the second dialog and then discarded.
  GetZanParaAccess().SetIniFile('U', dir.Path("user.ini").c_str());
  CUIWnd switches;  // the program's global flags
  // The global flag is set for this test and cleared at its end.
  switches.SetUIFlags(kUIGlobalKonfigEnabled);
  FortyRows rows;
  const auto tableOf = [](CWnd& dialog) {
    return dynamic_cast<CUITable*>(CUIWndFromHwnd(::GetDlgItem(dialog.m_hWnd, 140)));
  };
  int sized = 0;
  Scripted<CZeitDialog> dialog;
  dialog.whenShown = [&] {
    CUITable& table = *tableOf(dialog);
    // The forty rows replace the dialog's own buffer, so the table scrolls.
    table.SetRecordBuffer(&rows);
    ::UpdateWindow(table.m_hWnd);
    ASSERT_TRUE(::GetWindowLong(table.m_hWnd, GWL_STYLE) & WS_VSCROLL);
    table.SendMessage(WM_VSCROLL, SB_LINEDOWN);
    // Row 1 was at the top; one line down makes it row 2.
    EXPECT_EQ(table.GetTopRow(), 2);
    POINT cell{table.CalcRectFromRowCol(2, 1).left + 5, table.CalcRectFromRowCol(2, 1).top + 5};
    ::ClientToScreen(table.m_hWnd, &cell);
    // One wheel notch down, -WHEEL_DELTA, scrolls kWheelRows more.
    qv::input::MouseWheel(-WHEEL_DELTA, cell);
    Pump();
    EXPECT_EQ(table.GetTopRow(), 2 + CGXBrowserWnd::kWheelRows);

    // The hours column, 25 pixels wider by its header's right edge.
    const RECT header = table.CalcRectFromRowCol(0, 3);
    // The drag starts on the hours header's right edge and ends 25 pixels to the right.
    POINT from{header.right, header.top + 5};
    POINT to{header.right + 25, header.top + 5};
    ::ClientToScreen(table.m_hWnd, &from);
    ::ClientToScreen(table.m_hWnd, &to);
    const int before = table.GetColWidth(3);
    qv::input::MouseButton(VK_LBUTTON, true, from);
    qv::input::MoveMouse(to);
    qv::input::MouseButton(VK_LBUTTON, false, to);
    Pump();
    sized = table.GetColWidth(3);
    EXPECT_EQ(sized, before + 25);

    // The tip of a cell of the name column, once the pointer rests on it.
    const HWND names = ::GetDlgItem(table.m_hWnd, 142);
    // The name column's control 142 is subclassed to answer the tip question; the old procedure is
    // kept in columnProc.
    columnProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(names, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TipAnsweringProc)));
    table.Redraw();
    ::UpdateWindow(table.m_hWnd);
    // A cell of the name column in row 6.
    POINT name{table.CalcRectFromRowCol(6, 2).left + 5, table.CalcRectFromRowCol(6, 2).top + 5};
    ::ClientToScreen(table.m_hWnd, &name);
    qv::input::MoveMouse(name);
    Pump();
    // The pointer rests for the double-click time before the tip is checked.
    clock.Advance(::GetDoubleClickTime());
    Pump();
    EXPECT_TRUE(::IsWindowVisible(table.GetToolTipWindow()));
    EXPECT_EQ(qv::GetWindowTextString(table.GetToolTipWindow()), "Stunden der Gruppe");
    dialog.EndForm(2);
  };
  dialog.RunFormModal("Zeitabrechnung", nullptr);

  Scripted<CZeitDialog> again;
  again.whenShown = [&] {
    // The new dialog reads the dragged width back from the user ini.
    EXPECT_EQ(tableOf(again)->GetColWidth(3), sized);
    again.EndForm(2);
  };
  again.RunFormModal("Zeitabrechnung", nullptr);
  // The flag and the ini file are reset before the test ends.
  switches.ClearUIFlags(kUIGlobalKonfigEnabled);
  GetZanParaAccess().SetIniFile('U', nullptr);
}

}  // namespace
}  // namespace qv::test
