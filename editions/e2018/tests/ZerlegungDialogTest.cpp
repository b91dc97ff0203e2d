/*
 * Tests for the 2018 edition's parcel-division dialog and its record buffer. They cover the static
 * row check, area and unit-value take-over, pricing and its 32-bit limit, split-text checks, the
 * list blocks a store writes and a load reads back, single-bearer handling, row insertion and
 * deletion, and the cost split after OK. The fixture registers the calc classes and loads the
 * forms once per suite, and it frees the cost bearers around each test so no bearer setup carries
 * over. Scripted dialogs run their whenShown lambda inside the modal loop. A PumpDialog after each
 * simulated input lets the dialog handle it before the next check.
 */
#include "editions/common/ZerlegungDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "calc/CalcRegistration.h"
#include "calc/ChoiceKostentraeger.h"
#include "calc/tests/RechParFormTest.h"
#include "controls/UITable.h"
#include "editions/e2018/Descriptor.h"
#include "engine/Kostentraeger.h"
#include "forms/UIInputError.h"
#include "platform/system/GlobalMemory.h"
#include "platform/win32/BlockingCalls.h"
#include "platform/win32/ButtonControl.h"
#include "platform/win32/Clipboard.h"
#include "platform/win32/Input.h"

namespace qv::test {
namespace {

using editions::CZerlegungRecordBuffer;
using editions::flurStueckTyp;
using edition2018::zerlegungHaupt_t;
// The parcel division under the 2018 edition's header.
struct CZerlegungDialog : editions::CZerlegungDialog {
  // The common dialog gets the header layout. The store test finds the first 24 header bytes
  // repeated at the start of every list block.
  CZerlegungDialog() : editions::CZerlegungDialog(LayoutOf<zerlegungHaupt_t>()) {}
};
using Buffer = CZerlegungRecordBuffer;

// The store holds all of the dialog's blocks under this type; Block(), HasBlock and PutBlock look
// them up with it and a serial.
constexpr int kType = CZerlegungDialog::kBlockType;

struct Parcel {
  size_t row;
  const char* name;
  int32_t area;
  int32_t value = 0;
  bool remainder = false;
};

// Writes all four fields of rows[parcel.row], zeros included, and stores the remainder flag as 1
// or 0. operator[] does no bounds check, so parcel.row must be below rows.size().
void Put(std::vector<flurStueckTyp>& rows, const Parcel& parcel) {
  flurStueckTyp& row = rows[parcel.row];
  row.SetText(flurStueckTyp::kBezeichnung, parcel.name);
  row.SetNumber(flurStueckTyp::kFlaeche, parcel.area);
  row.SetNumber(flurStueckTyp::kWert, parcel.value);
  row.SetNumber(flurStueckTyp::kReststueck, parcel.remainder ? 1 : 0);
}

// A fixed-point cell value in hundredths: Fix(1000) is 10.00 and Fix(3000000) is 30,000.00.
CFeldInhalt Fix(int32_t hundredths) {
  CFeldInhalt value;
  value.SetFixpunkt(hundredths);
  return value;
}

// A whole-number cell value, used for unit values.
CFeldInhalt Number(int32_t number) {
  CFeldInhalt value;
  value.SetLong(number);
  return value;
}

// A text cell value built from the std::string through CString.
CFeldInhalt Text(const std::string& text) {
  CFeldInhalt value;
  value.SetText(CString(text));
  return value;
}

class ZerlegungDialogTest : public RechParFormTest {
 protected:
  // Runs once per suite. The forms loaded here are the ones that RunFormModal("ZerlegungDialog")
  // opens, and a nonzero load result fails the whole suite.
  static void SetUpTestSuite() {
    RechParFormTest::SetUpTestSuite();
    RegisterCalcClasses();
    ASSERT_EQ(LoadUIDescription(QV_EDITION2018_ZERLEGUNG_FORMS), 0);
  }
  // Bearers are freed after the base setup, so every test starts with none.
  void SetUp() override {
    RechParFormTest::SetUp();
    FreeKostentraeger();
  }
  // Bearers are freed before the base teardown runs.
  void TearDown() override {
    FreeKostentraeger();
    RechParFormTest::TearDown();
  }

  // Bearers 1..count with an address each; only those listed have a share.
  static void Bearers(int count, std::vector<int> withShare) {
    // The count update runs after all bearers are set and before any share is given.
    for (int i = 1; i <= count; ++i) SetKostentraeger(i, 100 + i, 0);
    UpdateKostentraegerAnzahl();
    for (const int i : withShare) SetKostentraegerAnteil(i, 100);
  }
  // Reads block kType/serial into an array that starts zeroed; callers index it by fixed byte
  // offsets.
  std::array<uint8_t, AnsatzBlock::kSize> Block(int serial) const {
    std::array<uint8_t, AnsatzBlock::kSize> block{};
    store.GetBlock(kType, serial, block.data(), block.size());
    return block;
  }
  // The length-based constructor keeps embedded zero bytes, so EXPECT_EQ compares raw block bytes
  // exactly and prints both sides on a mismatch.
  static std::string Bytes(const uint8_t* at, size_t length) { return std::string(reinterpret_cast<const char*>(at), length); }
};

// Rows 0..399 in order; groups end at an empty row and after the last row.
TEST_F(ZerlegungDialogTest, ParcelRowChecksNameTheRowInError) {
  struct Case {
    const char* what;
    std::vector<Parcel> parcels;
    std::string error;  // empty: the rows are valid
  };
  const std::vector<Case> cases = {
      {"area without designation", {{0, "1", 100}, {1, "", 200}}, "error: Zeile 2: Flurst\xFC" "cksbezeichnung fehlt!"},
      {"value without designation", {{4, "", 0, 5}}, "error: Zeile 5: Flurst\xFC" "cksbezeichnung fehlt!"},
      {"largest remainder", {{0, "1", 100}, {1, "2", 200, 0, true}}, ""},
      {"smaller remainder", {{0, "1", 300}, {1, "2", 200, 0, true}},
       "error: Zeile 2: Restst\xFC" "ck ist nicht das gr\xF6\xDF" "te Flurst\xFC" "ck!"},
      {"remainder in the first row", {{0, "1", 100, 0, true}, {1, "2", 200}},
       "error: Zeile 1: Restst\xFC" "ck ist nicht das gr\xF6\xDF" "te Flurst\xFC" "ck!"},
      {"an empty row separates groups", {{0, "1", 100, 0, true}, {2, "2", 300}, {3, "3", 300, 0, true}}, ""},
      {"a designation alone keeps the group",
       {{0, "1", 300}, {1, "x", 0, 0, true}, {2, "2", 100, 0, true}},
       "error: Zeile 3: Restst\xFC" "ck ist nicht das gr\xF6\xDF" "te Flurst\xFC" "ck!"},
      {"a group reaching row 400", {{398, "1", 300}, {399, "2", 100, 0, true}},
       "error: Zeile 400: Restst\xFC" "ck ist nicht das gr\xF6\xDF" "te Flurst\xFC" "ck!"},
  };
  // Each case gets 400 fresh rows. TakeLog clears the log first, so only this call's messages are
  // compared.
  for (const Case& c : cases) {
    std::vector<flurStueckTyp> rows(400);
    for (const Parcel& parcel : c.parcels) Put(rows, parcel);
    TakeLog();
    // The check returns true exactly when no error is expected, and it logs at most one error
    // line.
    EXPECT_EQ(CZerlegungDialog::ValidateParcelRows(rows), c.error.empty()) << c.what;
    EXPECT_EQ(TakeLog(), c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error}) << c.what;
  }
}

TEST_F(ZerlegungDialogTest, ADesignationWithoutAreaAndValueIsErasedWhenTheFormIsRead) {
  std::vector<flurStueckTyp> rows(400);
  Put(rows, {3, "7/1", 0, 0, true});
  rows[3].SetNumber(flurStueckTyp::kKostentraeger, 2);
  // Row 3 has neither area nor value, so the check treats it as empty. It passes and clears that
  // row's designation, bearer and remainder flag.
  EXPECT_TRUE(CZerlegungDialog::ValidateParcelRows(rows));
  EXPECT_FALSE(rows[3].IsFieldSet(flurStueckTyp::kBezeichnung));
  EXPECT_EQ(rows[3].GetNumber(flurStueckTyp::kKostentraeger), 0);
  EXPECT_EQ(rows[3].GetNumber(flurStueckTyp::kReststueck), 0);
}

TEST_F(ZerlegungDialogTest, AreaAndUnitValueAreTakenOverFromAboveAndGiveTheValue) {
  CZerlegungDialog dialog;
  std::vector<flurStueckTyp>& rows = dialog.GetRows();
  // Row 0 has unit value 5 and row 1 has 4000 / 1000 = 4, so the take-over below can show which
  // row was used.
  Put(rows, {0, "1", 99900, 99900 * 5});
  Put(rows, {1, "2", 1000, 4000});
  Buffer& buffer = dialog.GetParcelBuffer();

  // Row 2: a designation and no area takes row 1's area (and row 0's is never asked).
  ASSERT_EQ(buffer.BeginEdit(2), 0);
  // The designation keeps at most 10 characters: "3/12345678901" is stored as "3/12345678".
  ASSERT_EQ(buffer.SetValue(Buffer::kFieldBezeichnung, Text("3/12345678901")), 0);
  ASSERT_EQ(buffer.SetValue(Buffer::kFieldFlaeche, Fix(0)), 0);
  EXPECT_EQ(rows[2].GetText(flurStueckTyp::kBezeichnung), "3/12345678");
  EXPECT_EQ(rows[2].GetNumber(flurStueckTyp::kFlaeche), 1000);
  // No unit value entered yet: the nearest row above with a value gives 4000 / 1000.
  ASSERT_EQ(buffer.SetValue(Buffer::kFieldEinheitswert, Number(0)), 0);
  // Unit value 0 falls back to row 1's 4000 / 1000 = 4, and 4 × 1000 gives 4000.
  EXPECT_EQ(rows[2].GetNumber(flurStueckTyp::kWert), 4000);
  ASSERT_EQ(buffer.SetValue(Buffer::kFieldEinheitswert, Number(7)), 0);
  // Unit value 7 × area 1000 gives 7000.
  EXPECT_EQ(rows[2].GetNumber(flurStueckTyp::kWert), 7000);
  CFeldInhalt shown;
  ASSERT_EQ(buffer.GetValue(Buffer::kFieldWert, shown), 0);
  // The value column shows the stored hundredths, so 7000 is 70.00.
  EXPECT_EQ(shown.GetFixpunkt(), 7000);

  // Row 3 takes the last area and unit value entered.
  ASSERT_EQ(buffer.BeginEdit(3), 0);
  ASSERT_EQ(buffer.SetValue(Buffer::kFieldBezeichnung, Text("4")), 0);
  ASSERT_EQ(buffer.SetValue(Buffer::kFieldEinheitswert, Number(0)), 0);
  ASSERT_EQ(buffer.SetValue(Buffer::kFieldFlaeche, Fix(0)), 0);
  EXPECT_EQ(rows[3].GetNumber(flurStueckTyp::kFlaeche), 1000);
  // Area 1000 and unit value 7 both come from row 2, giving 7000.
  EXPECT_EQ(rows[3].GetNumber(flurStueckTyp::kWert), 7000);
  // A value typed shows its unit value.
  ASSERT_EQ(buffer.SetValue(Buffer::kFieldWert, Fix(9000)), 0);
  ASSERT_EQ(buffer.GetValue(Buffer::kFieldEinheitswert, shown), 0);
  // 9000 / area 1000 gives a unit value of 9.
  EXPECT_EQ(shown.GetLong(), 9);
}

TEST_F(ZerlegungDialogTest, ANewBlocksFirstRowShowsTheLandsUnitValueAndAnAreaTypedThereIsPricedWithIt) {
  std::vector<flurStueckTyp> rows(400);
  editions::CSplitTextTable texts(kType, rows.size());
  CWnd owner;
  // The last argument works as the land's unit value. 12345 / 100 is 123 in integer arithmetic,
  // the number the first row then shows.
  Buffer buffer(rows, texts, owner, -1, 3, 12345 / 100);
  buffer.PresetFirstRow();
  // PresetFirstRow leaves record 0 as the one in edit.
  EXPECT_EQ(buffer.GetEditRecord(), 0);
  CFeldInhalt shown;
  ASSERT_EQ(buffer.SetCurrentRecord(0), 0);
  ASSERT_EQ(buffer.GetValue(Buffer::kFieldEinheitswert, shown), 0);
  EXPECT_EQ(shown.GetLong(), 123);
  ASSERT_EQ(buffer.SetValue(Buffer::kFieldBezeichnung, Text("1")), 0);
  ASSERT_EQ(buffer.SetValue(Buffer::kFieldFlaeche, Fix(1000)), 0);
  // Area 1000 × unit value 123 gives 123000.
  EXPECT_EQ(rows[0].GetNumber(flurStueckTyp::kWert), 123000);
  // The land's unit value is the first last unit value.
  ASSERT_EQ(buffer.BeginEdit(1), 0);
  ASSERT_EQ(buffer.SetValue(Buffer::kFieldBezeichnung, Text("2")), 0);
  ASSERT_EQ(buffer.SetValue(Buffer::kFieldFlaeche, Fix(10)), 0);
  ASSERT_EQ(buffer.SetValue(Buffer::kFieldEinheitswert, Number(0)), 0);
  // Unit value 0 takes the land's 123, and area 10 × 123 gives 1230.
  EXPECT_EQ(rows[1].GetNumber(flurStueckTyp::kWert), 1230);
}

TEST_F(ZerlegungDialogTest, TheAreaOfRow0IsNeverTakenOver) {
  CZerlegungDialog dialog;
  Put(dialog.GetRows(), {0, "1", 500});
  Buffer& buffer = dialog.GetParcelBuffer();
  ASSERT_EQ(buffer.BeginEdit(1), 0);
  ASSERT_EQ(buffer.SetValue(Buffer::kFieldBezeichnung, Text("2")), 0);
  ASSERT_EQ(buffer.SetValue(Buffer::kFieldFlaeche, Fix(0)), 0);
  // Row 0's area of 500 stays out of the take-over, so row 1 keeps 0.
  EXPECT_EQ(dialog.GetRows()[1].GetNumber(flurStueckTyp::kFlaeche), 0);
}

TEST_F(ZerlegungDialogTest, AnAreaWhoseValuePassesThirtyTwoBitsIsRefusedAsAnInputError) {
  CZerlegungDialog dialog;
  std::vector<flurStueckTyp>& rows = dialog.GetRows();
  Put(rows, {0, "1", 100, 100000});  // 1,000 per unit
  Buffer& buffer = dialog.GetParcelBuffer();
  ASSERT_EQ(buffer.BeginEdit(0), 0);
  // 30,000 m² at 1,000 per m² is 30,000,000.00.
  SetInputErrorText("");
  // 3000000 hundredths × 1,000 per unit gives 3,000,000,000, above 2147483647. The call returns a
  // negative result and sets the input error text.
  EXPECT_LT(buffer.SetValue(Buffer::kFieldFlaeche, Fix(3000000)), 0);
  EXPECT_EQ(GetInputErrorText(), "Wert (Fl\xE4" "che x Wert/Einheit) zu gro\xDF");
  // After the refusal, the row's area and value are unchanged and the cell again shows the old
  // area.
  EXPECT_EQ(rows[0].GetNumber(flurStueckTyp::kFlaeche), 100);
  EXPECT_EQ(rows[0].GetNumber(flurStueckTyp::kWert), 100000);
  CFeldInhalt shown;
  ASSERT_EQ(buffer.GetValue(Buffer::kFieldFlaeche, shown), 0);
  EXPECT_EQ(shown.GetFixpunkt(), 100);
  // The largest value that fits is taken.
  EXPECT_EQ(buffer.SetValue(Buffer::kFieldEinheitswert, Number(21474836)), 0);
  // Area 100 hundredths × 21474836 gives 2147483600, which fits. One more gives 2147483700, which
  // is refused and leaves the value as it was.
  EXPECT_EQ(rows[0].GetNumber(flurStueckTyp::kWert), 2147483600);
  EXPECT_LT(buffer.SetValue(Buffer::kFieldEinheitswert, Number(21474837)), 0);
  EXPECT_EQ(rows[0].GetNumber(flurStueckTyp::kWert), 2147483600);
}

// Typed into the table: the error names the column and the reason, OK keeps the dialog
// and the row with the refused cell, and the corrected area is stored.
TEST_F(ZerlegungDialogTest, ARefusedAreaNamesItsFieldAndNeitherEndsTheDialogNorErasesTheRow) {
  Bearers(2, {1, 2});
  Scripted<CZerlegungDialog> dialog;
  dialog.whenShown = [&] {
    // Control 140 is the parcel table.
    auto* table = dynamic_cast<CUITable*>(CUIWndFromHwnd(::GetDlgItem(dialog.m_hWnd, 140)));
    ASSERT_NE(table, nullptr);
    // Clicks the centre of record 0's cell in the given column; column 1 takes the designation, 3
    // the unit value and 2 the area.
    const auto click = [&](int col) {
      const RECT cell = table->CalcRectFromRowCol(table->GetRowFromRecord(0), col);
      qv::input::Click(table->m_hWnd, {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
      PumpDialog(dialog.m_hWnd);
    };
    const auto type = [&](const char* text) {
      qv::input::TypeText(text);
      PumpDialog(dialog.m_hWnd);
    };
    click(1);
    type("118/5");
    click(3);
    // Delete empties the unit-value cell before 95000 is typed.
    qv::input::PressKey(VK_DELETE);
    type("95000");
    click(2);
    // "600" is 600.00, or 60000 hundredths, and × 95000 passes 32 bits.
    type("600");
    TakeLog();
    // Tab commits the cell, and the refusal is logged with the column name in front.
    qv::input::PressKey(VK_TAB);
    PumpDialog(dialog.m_hWnd);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"error: Fl\xE4" "che: Wert (Fl\xE4" "che x Wert/Einheit) zu gro\xDF"});
    // OK meets the same refused cell, logs the error again and leaves the dialog open.
    Command(dialog, CRechParDialogBase::kCmdOK);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"error: Fl\xE4" "che: Wert (Fl\xE4" "che x Wert/Einheit) zu gro\xDF"});
    EXPECT_EQ(dialog.GetRows()[0].GetText(flurStueckTyp::kBezeichnung), "118/5");
    // Three backspaces remove "600". With "6" the area becomes 600 hundredths, and × 95000 gives
    // 57,000,000, which fits.
    for (int i = 0; i < 3; ++i) qv::input::PressKey(VK_BACK);
    type("6");
    Command(dialog, CRechParDialogBase::kCmdOK);
  };
  EXPECT_EQ(dialog.RunFormModal("ZerlegungDialog", nullptr), 1);
  std::vector<flurStueckTyp> rows(1);
  // List block 1 stores rows from byte 24 on, 22 bytes each, so row 0 is bytes 24..45.
  std::copy_n(Block(1).begin() + 24, 22, rows[0].Bytes().begin());
  EXPECT_EQ(rows[0].GetText(flurStueckTyp::kBezeichnung), "118/5");
  EXPECT_EQ(rows[0].GetNumber(flurStueckTyp::kFlaeche), 600);
  EXPECT_EQ(rows[0].GetNumber(flurStueckTyp::kWert), 600 * 95000);
}

TEST_F(ZerlegungDialogTest, SplitTextsAreCheckedAndARefusedTextKeepsTheRowsOldText) {
  Bearers(3, {1, 2});
  CZerlegungDialog dialog;
  std::vector<flurStueckTyp>& rows = dialog.GetRows();
  Put(rows, {0, "1", 100});
  // Only a row whose bearer is kAufgeteilt takes a split text.
  rows[0].SetNumber(flurStueckTyp::kKostentraeger, flurStueckTyp::kAufgeteilt);
  Buffer& buffer = dialog.GetParcelBuffer();
  ASSERT_EQ(buffer.BeginEdit(0), 0);
  // "1-3" is accepted with three bearers.
  ASSERT_EQ(buffer.SetValue(Buffer::kFieldAufteilung, Text("1-3")), 0);
  EXPECT_EQ(dialog.GetSplitTexts().Get(0), "1-3");

  const std::string syntax = "error: Syntaxfehler in der Flurst\xFC" "cksaufteilung";
  struct Refused {
    std::string text;
    std::vector<std::string> log;
  };
  // Each refusal logs its specific error, or two for "1(", and then the general syntax line. The
  // 81-character text is over the limit; the store test accepts 80.
  const Refused refused[] = {
      {"1:x", {"error: 1:x: Anteil falsch angegeben", syntax}},
      {"a", {"error: a: Kostentr\xE4ger falsch angegeben", syntax}},
      {"1(", {"error: 1(: Klammern falsch gesetzt", "error: 1(: Kostentr\xE4ger falsch angegeben", syntax}},
      {std::string(81, '1'), {"error: Text zu lang", syntax}},
  };
  for (const Refused& r : refused) {
    TakeLog();
    // A refused text gives a nonzero result, and the row keeps "1-3".
    EXPECT_NE(buffer.SetValue(Buffer::kFieldAufteilung, Text(r.text)), 0) << r.text;
    EXPECT_EQ(TakeLog(), r.log) << r.text;
    EXPECT_EQ(dialog.GetSplitTexts().Get(0), "1-3") << r.text;
  }
  // An empty text changes nothing.
  ASSERT_EQ(buffer.SetValue(Buffer::kFieldAufteilung, Text("")), 0);
  EXPECT_EQ(dialog.GetSplitTexts().Get(0), "1-3");
  CFeldInhalt shown;
  // ReadRecord selects row 0 for the GetField* calls below.
  ASSERT_EQ(buffer.ReadRecord(0), 0);
  ASSERT_EQ(buffer.GetFieldValue(Buffer::kFieldAufteilung, shown), 0);
  EXPECT_EQ(shown.GetText(), "1-3");
  // Access is 0 while the bearer is kAufgeteilt. With bearer 2 it becomes 1, and the cell shows
  // empty text.
  EXPECT_EQ(buffer.GetFieldAccess(Buffer::kFieldAufteilung), 0);
  rows[0].SetNumber(flurStueckTyp::kKostentraeger, 2);
  EXPECT_EQ(buffer.GetFieldAccess(Buffer::kFieldAufteilung), 1);
  ASSERT_EQ(buffer.GetFieldValue(Buffer::kFieldAufteilung, shown), 0);
  EXPECT_TRUE(shown.GetText().IsEmpty());
}

TEST_F(ZerlegungDialogTest, AStoreWritesTheListBlocksWithTheHeaderThenTheSplitTextsAndReopensTheSameRows) {
  Bearers(3, {1, 2});
  const uint8_t old[1] = {9};
  // A stray block at serial 22 must be gone after the store.
  ASSERT_EQ(store.PutBlock(kType, 22, old, 1), 0);
  // The 80-character text is the longest one accepted.
  const std::string eighty = "1 " + std::string(78, ',');
  {
    CZerlegungDialog dialog;
    dialog.GetRecord().SetNumber(zerlegungHaupt_t::kWert51, 0x01020304);
    std::vector<flurStueckTyp>& rows = dialog.GetRows();
    // Rows 0, 7, …, 399 (399 = 57 × 7) get area r + 1 and value 2r.
    for (size_t r = 0; r < 400; r += 7) Put(rows, {r, "F", static_cast<int32_t>(r + 1), static_cast<int32_t>(2 * r)});
    rows[7].SetNumber(flurStueckTyp::kKostentraeger, flurStueckTyp::kAufgeteilt);
    Buffer& buffer = dialog.GetParcelBuffer();
    ASSERT_EQ(buffer.BeginEdit(7), 0);
    ASSERT_EQ(buffer.SetValue(Buffer::kFieldAufteilung, Text(eighty)), 0);
    ASSERT_TRUE(dialog.StoreBlock());

    const auto header = dialog.GetRecord().Bytes();
    // Serials 1 through 21 each start with the header's first 24 bytes.
    for (int serial = 1; serial <= 21; ++serial) {
      ASSERT_TRUE(store.HasBlock(kType, serial)) << serial;
      EXPECT_EQ(Bytes(Block(serial).data(), 24), Bytes(header.data(), 24)) << serial;
    }
    EXPECT_FALSE(store.HasBlock(kType, 22));
    // Row 7's split text is the 80 bytes at offset 80 of block 16001; the serials on either side
    // stay empty.
    EXPECT_EQ(Bytes(Block(16001).data() + 80, 80), eighty);
    EXPECT_FALSE(store.HasBlock(kType, 16000));
    EXPECT_FALSE(store.HasBlock(kType, 16002));
    // Row 21 is the second row of the second list block.
    EXPECT_EQ(Block(2)[24 + 22], 22);
    // Storing again replaces the blocks in place.
    const size_t blocks = store.GetBlockCount();
    // Ten more stores leave the block count as it was, so blocks are replaced and not added.
    for (int again = 0; again < 10; ++again) ASSERT_TRUE(dialog.StoreBlock());
    EXPECT_EQ(store.GetBlockCount(), blocks);
  }
  CZerlegungDialog reopened;
  ASSERT_TRUE(reopened.LoadBlock());
  EXPECT_EQ(reopened.GetRecord().GetNumber(zerlegungHaupt_t::kWert51), 0x01020304);
  EXPECT_EQ(reopened.GetSplitTexts().Get(7), CString(eighty));
  // Every row comes back, the empty rows between the sevens included.
  for (size_t r = 0; r < 400; ++r) {
    const flurStueckTyp& row = reopened.GetRows()[r];
    EXPECT_EQ(row.GetNumber(flurStueckTyp::kFlaeche), r % 7 == 0 ? static_cast<int64_t>(r + 1) : 0) << r;
    EXPECT_EQ(row.GetNumber(flurStueckTyp::kWert), r % 7 == 0 ? static_cast<int64_t>(2 * r) : 0) << r;
  }
  EXPECT_EQ(reopened.GetRows()[7].GetNumber(flurStueckTyp::kKostentraeger), flurStueckTyp::kAufgeteilt);
}

TEST_F(ZerlegungDialogTest, AStoreIntoAFullCalculationFails) {
  // FillStore leaves no room, so StoreBlock reports failure.
  FillStore();
  CZerlegungDialog dialog;
  Put(dialog.GetRows(), {0, "1", 100});
  EXPECT_FALSE(dialog.StoreBlock());
}

TEST_F(ZerlegungDialogTest, WithASingleBearerEveryRowWithAnAreaStoresThatBearerDrawnOrNot) {
  // Only bearer 2 holds a share, which makes it the single bearer.
  Bearers(3, {2});
  {
    CZerlegungDialog writer;
    Put(writer.GetRows(), {0, "1", 100});
    Put(writer.GetRows(), {399, "2", 100});
    // Row 5 has a name but no area, so it is no parcel and stores bearer 0.
    Put(writer.GetRows(), {5, "x", 0});
    // Row 399's kAufgeteilt is replaced by bearer 2 on load.
    writer.GetRows()[399].SetNumber(flurStueckTyp::kKostentraeger, flurStueckTyp::kAufgeteilt);
    ASSERT_TRUE(writer.StoreRows());
  }
  CZerlegungDialog dialog;
  ASSERT_TRUE(dialog.LoadBlock());
  EXPECT_TRUE(dialog.HadSingleBearer());
  EXPECT_EQ(dialog.GetParcelBuffer().GetFieldAccess(Buffer::kFieldKostentraeger), 1);
  CFeldInhalt shown;
  ASSERT_EQ(dialog.GetParcelBuffer().ReadRecord(399), 0);
  ASSERT_EQ(dialog.GetParcelBuffer().GetFieldValue(Buffer::kFieldKostentraeger, shown), 0);
  EXPECT_EQ(shown.GetKey(), 2);
  ASSERT_TRUE(dialog.StoreBlock());
  // Byte 8 of a 22-byte row holds the bearer. Block 20, row index 19 is row 399 ((20 − 1) × 20 +
  // 19).
  EXPECT_EQ(Block(1)[24 + 8], 2);
  EXPECT_EQ(Block(20)[24 + 19 * 22 + 8], 2);
  EXPECT_EQ(Block(1)[24 + 5 * 22 + 8], 0);  // no area: no parcel

  // A parcel typed later gets it too.
  Buffer& buffer = dialog.GetParcelBuffer();
  ASSERT_EQ(buffer.BeginEdit(1), 0);
  ASSERT_EQ(buffer.SetValue(Buffer::kFieldBezeichnung, Text("2")), 0);
  ASSERT_EQ(buffer.SetValue(Buffer::kFieldFlaeche, Fix(50)), 0);
  // A parcel gets bearer 2 once an area is entered.
  EXPECT_EQ(dialog.GetRows()[1].GetNumber(flurStueckTyp::kKostentraeger), 2);
}

// A bearer cell's list drops on the entry its row holds, a bearer or "aufgeteilt", and
// Return keeps it: OK stores the rows' bearers as they were.
TEST_F(ZerlegungDialogTest, ABearerCellsDroppedListOpensOnTheEntryItsRowHoldsAndReturnKeepsIt) {
  Bearers(3, {1, 2});
  // Row 0 holds bearer 2 and row 1 holds kAufgeteilt.
  const int16_t held[] = {2, flurStueckTyp::kAufgeteilt};
  {
    CZerlegungDialog writer;
    for (size_t r = 0; r < std::size(held); ++r) {
      Put(writer.GetRows(), {r, "1", 100});
      writer.GetRows()[r].SetNumber(flurStueckTyp::kKostentraeger, held[r]);
    }
    ASSERT_TRUE(writer.StoreRows());
  }
  Scripted<CZerlegungDialog> dialog;
  dialog.whenShown = [&] {
    auto* table = dynamic_cast<CUITable*>(CUIWndFromHwnd(::GetDlgItem(dialog.m_hWnd, 140)));
    ASSERT_NE(table, nullptr);
    for (size_t r = 0; r < std::size(held); ++r) {
      SCOPED_TRACE(held[r]);
      const RECT cell = table->CalcRectFromRowCol(table->GetRowFromRecord(static_cast<int32_t>(r)),
                                                  table->GetColOfFieldId(Buffer::kFieldKostentraeger));
      qv::input::Click(table->m_hWnd, {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
      PumpDialog(dialog.m_hWnd);
      // Alt+Down drops the bearer list, and focus moves to the chooser.
      qv::input::PressKeyWith({VK_MENU}, VK_DOWN);
      PumpDialog(dialog.m_hWnd);
      auto* chooser = dynamic_cast<CChoiceKostentraeger*>(CWnd::FromHandlePermanent(::GetFocus()));
      ASSERT_NE(chooser, nullptr);
      ASSERT_TRUE(chooser->GetDroppedState());
      // The selection's item data is the value the row holds.
      EXPECT_EQ(static_cast<int32_t>(chooser->GetItemData(chooser->GetCurSel())), held[r]);
      // Return closes the list without changing the row.
      qv::input::PressKey(VK_RETURN);
      PumpDialog(dialog.m_hWnd);
    }
    Command(dialog, CRechParDialogBase::kCmdOK);
  };
  EXPECT_EQ(dialog.RunFormModal("ZerlegungDialog", nullptr), 1);
  CZerlegungDialog reopened;
  ASSERT_TRUE(reopened.LoadBlock());
  for (size_t r = 0; r < std::size(held); ++r)
    EXPECT_EQ(reopened.GetRows()[r].GetNumber(flurStueckTyp::kKostentraeger), held[r]) << r;
}

TEST_F(ZerlegungDialogTest, InsertingWhileRow400HoldsAParcelAsksFirstAndTheSplitTextsMoveWithTheRows) {
  Bearers(3, {1, 2});
  CZerlegungDialog dialog;
  std::vector<flurStueckTyp>& rows = dialog.GetRows();
  Put(rows, {1, "b", 100});
  Put(rows, {399, "last", 100});
  dialog.GetSplitTexts().Set(1, "1-2");
  Buffer& buffer = dialog.GetParcelBuffer();

  // Row 399 holds a parcel, so InsertRow asks first. No returns -1 and leaves the rows unchanged.
  answers = {kAnswerNo};
  EXPECT_EQ(buffer.InsertRow(0), -1);
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"question: Beim Einf\xFCgen geht Zeile 400 verloren, weiter"});
  EXPECT_EQ(rows[1].GetText(flurStueckTyp::kBezeichnung), "b");

  answers = {kAnswerYes};
  // Yes moves rows and split texts down by one. Row 399 then holds the empty row 398.
  EXPECT_EQ(buffer.InsertRow(0), 0);
  EXPECT_EQ(rows[2].GetText(flurStueckTyp::kBezeichnung), "b");
  EXPECT_EQ(dialog.GetSplitTexts().Get(2), "1-2");
  EXPECT_EQ(rows[399].GetNumber(flurStueckTyp::kFlaeche), 0);

  // Deleting row 0 moves rows and texts back up.
  ASSERT_EQ(buffer.DeleteRecord(0), 0);
  EXPECT_EQ(rows[1].GetText(flurStueckTyp::kBezeichnung), "b");
  EXPECT_EQ(dialog.GetSplitTexts().Get(1), "1-2");
}

TEST_F(ZerlegungDialogTest, AfterOkTheCostSplitRunsExactlyWhenNoSingleBearerHeldAShare) {
  struct Case {
    std::vector<int> withShare;
    bool ok;
    int splits;
  };
  // Only bearer 2 with a share skips the split. Two bearers with shares, or none at all, split
  // once after OK. Leaving with EndForm(2) never splits.
  const Case cases[] = {{{2}, true, 0}, {{1, 2}, true, 1}, {{}, true, 1}, {{1, 2}, false, 0}};
  for (const Case& c : cases) {
    // SetUp runs once per test, so each case frees the previous bearers itself.
    FreeKostentraeger();
    Bearers(2, c.withShare);
    Scripted<CZerlegungDialog> dialog;
    dialog.whenShown = [&] {
      if (c.ok)
        Command(dialog, CRechParDialogBase::kCmdOK);
      else
        dialog.EndForm(2);
    };
    int splits = 0;
    // RunZerlegungDialog returns 0 in every case; the lambda counts how often the split runs.
    EXPECT_EQ(editions::RunZerlegungDialog(dialog, [&] { ++splits; }), 0);
    EXPECT_EQ(splits, c.splits) << c.withShare.size() << c.ok;
  }
}

TEST_F(ZerlegungDialogTest, ANumber2OfZeroDisablesItsControlsAndWithoutControl53TheTz126WarningComes) {
  SetFeeOrdinance(&edition2018::Descriptor());
  Scripted<CZerlegungDialog> dialog;
  dialog.whenShown = [&] {
    // Header number 2 is the calculation's UN flag, 0 here.
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, 153)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, 300)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, 301)));
    ::SendMessage(::GetDlgItem(dialog.m_hWnd, 20104), BM_SETCHECK, BST_CHECKED, 0);
    Command(dialog, CZerlegungDialog::kCmdHeaderField2);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, 153)));
    Buffer& buffer = dialog.GetParcelBuffer();
    EXPECT_EQ(buffer.GetEditRecord(), 0);
    TakeLog();
    // Number 2 set and no value in 53: stored with the warning.
    Command(dialog, CRechParDialogBase::kCmdOK);
  };
  EXPECT_EQ(dialog.RunFormModal("ZerlegungDialog", nullptr), 1);
  const std::vector<std::string> shown = TakeLog();
  EXPECT_NE(std::find(shown.begin(), shown.end(),
                      "4: Erg\xE4nzungsgeb\xFChr wird nicht berechnet nach Tz 12.6 wird nicht berechnet. Eingaben fehlen!"),
            shown.end());
  EXPECT_TRUE(store.HasBlock(kType, 1));
  // Byte 14 of block 1 is 1 after the box was checked.
  EXPECT_EQ(Block(1)[14], 1);
  // Resets the edition, so later tests run without a fee ordinance.
  SetFeeOrdinance(nullptr);
}

// Chooses the menu item with the id and keeps the labels offered.
class MenuChoice : public qv::Responder {
 public:
  explicit MenuChoice(UINT id) : id_(static_cast<int>(id)) {}
  // Only popup menus are answered; other blocking calls return nullopt and are left to other
  // handling. Every offered label is recorded, and id_ is returned as the choice.
  std::optional<qv::BlockingAnswer> Answer(const qv::BlockingCall& call) override {
    if (call.kind != "TrackPopupMenu") return std::nullopt;
    for (const qv::BlockingChoice& choice : call.choices) offered.push_back(choice.label);
    return qv::BlockingAnswer{id_, {}};
  }
  std::vector<std::string> offered;

 private:
  int id_;
};

void PutClipboardText(const std::string& text) {
  ASSERT_TRUE(::OpenClipboard(nullptr));
  ::EmptyClipboard();
  // Text plus its terminating zero goes into movable global memory as CF_TEXT. Once
  // SetClipboardData succeeds, the clipboard owns the handle.
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  std::memcpy(::GlobalLock(block), text.c_str(), text.size() + 1);
  ::GlobalUnlock(block);
  ::SetClipboardData(CF_TEXT, block);
  ::CloseClipboard();
}

TEST_F(ZerlegungDialogTest, ParcelsTypedIntoTheTableAreStoredByOk) {
  Bearers(2, {1, 2});
  Scripted<CZerlegungDialog> dialog;
  dialog.whenShown = [&] {
    auto* table = dynamic_cast<CUITable*>(CUIWndFromHwnd(::GetDlgItem(dialog.m_hWnd, 140)));
    ASSERT_NE(table, nullptr);
    // Column 1 of record 0 is the designation cell; each Tab moves one column on.
    const RECT cell = table->CalcRectFromRowCol(table->GetRowFromRecord(0), 1);
    qv::input::Click(table->m_hWnd, {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
    PumpDialog(dialog.m_hWnd);
    for (const char* text : {"5/1", "2", "7"}) {
      // The unit-value cell holds the land's preset, 0 without an order.
      if (text[0] == '7') qv::input::PressKey(VK_DELETE);
      qv::input::TypeText(text);
      qv::input::PressKey(VK_TAB);
      PumpDialog(dialog.m_hWnd);
    }
    Command(dialog, CRechParDialogBase::kCmdOK);
  };
  EXPECT_EQ(dialog.RunFormModal("ZerlegungDialog", nullptr), 1);
  std::vector<flurStueckTyp> rows(1);
  std::copy_n(Block(1).begin() + 24, 22, rows[0].Bytes().begin());
  EXPECT_EQ(rows[0].GetText(flurStueckTyp::kBezeichnung), "5/1");
  EXPECT_EQ(rows[0].GetNumber(flurStueckTyp::kFlaeche), 200);
  // The area "2" is 200 hundredths, and × 7 gives 1400.
  EXPECT_EQ(rows[0].GetNumber(flurStueckTyp::kWert), 1400);
}

TEST_F(ZerlegungDialogTest, TheRowMenuReadsTheClipboardBehindTheLastAreaAndTheSumsFollow) {
  Bearers(2, {1, 2});
  {
    CZerlegungDialog writer;
    Put(writer.GetRows(), {0, "1", 100, 1000});
    Put(writer.GetRows(), {3, "2", 200, 2000});
    ASSERT_TRUE(writer.StoreRows());
  }
  // FL=9_1,1.5 becomes designation "9/1" with area 150 hundredths.
  PutClipboardText("TYP=Pictor Flaechenberechnung\r\nFL=9_1,1.5\r\n");
  MenuChoice choice(CZerlegungRecordBuffer::kCmdReadClipboard);
  qv::SetResponder(&choice);
  Scripted<CZerlegungDialog> dialog;
  dialog.whenShown = [&] {
    auto* table = dynamic_cast<CUITable*>(CUIWndFromHwnd(::GetDlgItem(dialog.m_hWnd, 140)));
    ASSERT_NE(table, nullptr);
    // Control 120 shows the area sum, 100 + 200 = 3.00.
    EXPECT_EQ(TextOf(dialog, 120), "3.00");
    const RECT cell = table->CalcRectFromRowCol(table->GetRowFromRecord(1), 1);
    // A right click on row 1 opens the row menu, and MenuChoice picks the read-clipboard item.
    qv::input::Click(table->m_hWnd, {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2}, VK_RBUTTON);
    PumpDialog(dialog.m_hWnd);
    EXPECT_EQ(dialog.GetParcelBuffer().GetActionRow(), 1);
    // The read parcel lands behind row 3, the last one with an area. The area sum becomes 4.50,
    // and control 121 shows 1000 + 2000 = 30.00.
    EXPECT_EQ(TextOf(dialog, 120), "4.50");
    EXPECT_EQ(TextOf(dialog, 121), "30.00");
    dialog.EndForm(2);
  };
  dialog.RunFormModal("ZerlegungDialog", nullptr);
  qv::SetResponder(nullptr);
  EXPECT_EQ(choice.offered, (std::vector<std::string>{"Zeile einf\xFCgen", "Zeile l\xF6schen",
                                                      "Pictor-Flurst\xFC" "cke einlesen"}));
  const flurStueckTyp& read = dialog.GetRows()[4];
  EXPECT_EQ(read.GetText(flurStueckTyp::kBezeichnung), "9/1");
  EXPECT_EQ(read.GetNumber(flurStueckTyp::kFlaeche), 150);
  EXPECT_EQ(read.GetNumber(flurStueckTyp::kWert), 0);  // no order: no land value
  // Clears the clipboard, so the text does not reach later tests.
  if (::OpenClipboard(nullptr)) {
    ::EmptyClipboard();
    ::CloseClipboard();
  }
}

}  // namespace
}  // namespace qv::test
