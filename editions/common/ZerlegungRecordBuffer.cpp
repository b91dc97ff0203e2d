/*
 * Serves the parcel rows of a shared vector to a table and writes cell edits back into them.
 * ReadRecord picks the row that GetFieldValue and GetFieldAccess then read, while OnFieldChanged
 * works on the table's edit row instead. Typing an area or unit value multiplies the two into the
 * row's value, range-checked to 32 bits, and unnamed inputs fall back to the last value remembered
 * in lastArea_ and lastUnitValue_, which PresetFirstRow resets. Split texts live in the shared
 * CSplitTextTable and move with inserted and deleted rows. Each change to areas or values posts
 * kCmdSums to the dialog.
 */
#include "editions/common/ZerlegungRecordBuffer.h"

#include <limits>
#include <optional>
#include <string_view>

#include "base/FeldInhalt.h"
#include "base/MsgPipe.h"
#include "calc/FieldSigns.h"
#include "editions/common/SplitText.h"
#include "forms/UIInputError.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/Wnd.h"
#include "platform/win32/Input.h"
#include "platform/win32/Menu.h"

namespace editions {
namespace {

constexpr int kTableWindowId = 140;

using Row = flurStueckTyp;

// A row with a designation but area 0 is no parcel, so all its cells show empty.
bool HasParcel(const Row& row) { return row.GetNumber(Row::kFlaeche) != 0; }

// The hundredths are narrowed to 32 bits; ComputeValue keeps computed values within that range.
CFeldInhalt Fixpunkt(int64_t hundredths) {
  CFeldInhalt value;
  value.SetFixpunkt(static_cast<int32_t>(hundredths));
  return value;
}

CFeldInhalt Long(int64_t number) {
  CFeldInhalt value;
  value.SetLong(static_cast<int32_t>(number));
  return value;
}

}  // namespace

CZerlegungRecordBuffer::CZerlegungRecordBuffer(std::vector<flurStueckTyp>& rows, CSplitTextTable& texts,
                                               CWnd& dialog, int singleBearer, int bearerCount, int64_t unitValue)
    : CTBTeilungRecordBuffer(rows),
      texts_(texts),
      dialog_(dialog),
      singleBearer_(singleBearer),
      bearerCount_(bearerCount),
      unitValue_(unitValue) {}

// A row out of range answers -1 and leaves row_ as it was.
int CZerlegungRecordBuffer::ReadRecord(int32_t row) {
  if (!IsRow(row)) return -1;
  row_ = row;
  return 0;
}

// Integer division truncates: area 250 (2.50) and value 1099 (10.99) give 4.
int64_t CZerlegungRecordBuffer::UnitValueOf(const Row& row) {
  const int64_t area = row.GetNumber(Row::kFlaeche);
  return area != 0 ? row.GetNumber(Row::kWert) / area : 0;
}

// The value is cleared first, so a field that is not a parcel's, or a split column of an unsplit
// row, comes back empty with 0.
int CZerlegungRecordBuffer::GetFieldValue(int32_t fieldId, CFeldInhalt& value) {
  if (!IsRow(row_)) return -1;
  const auto index = static_cast<size_t>(row_);
  const Row& row = rows_[index];
  value = CFeldInhalt();
  if (!HasParcel(row)) return 0;
  const int64_t bearer = row.GetNumber(Row::kKostentraeger);
  switch (fieldId) {
    case kFieldBezeichnung: value.SetText(row.GetText(Row::kBezeichnung)); return 0;
    case kFieldFlaeche: value = Fixpunkt(row.GetNumber(Row::kFlaeche)); return 0;
    case kFieldEinheitswert: value = Long(UnitValueOf(row)); return 0;
    case kFieldWert: value = Fixpunkt(row.GetNumber(Row::kWert)); return 0;
    case kFieldReststueck: value = Long(row.GetNumber(Row::kReststueck)); return 0;
    case kFieldKostentraeger:
      value = Long(bearer);
      // The key lets a chooser column select the bearer's entry; OnFieldChanged reads the key
      // before the number.
      value.SetKey(static_cast<int32_t>(bearer));
      return 0;
    case kFieldAufteilung:
      if (bearer == Row::kAufgeteilt) value.SetText(texts_.Get(index));
      return 0;
    default: return -1;
  }
}

// Answers 1 for the bearer column when one bearer pays and for the split column unless the current
// row is split (then 0); -1 for every other field.
int CZerlegungRecordBuffer::GetFieldAccess(int32_t fieldId) {
  if (fieldId == kFieldKostentraeger && HasSingleBearer()) return 1;
  if (fieldId == kFieldAufteilung)
    return IsRow(row_) && rows_[static_cast<size_t>(row_)].GetNumber(Row::kKostentraeger) == Row::kAufgeteilt ? 0 : 1;
  return -1;
}

// Multiplied in 64 bits so the check sees the true product: area 100000 times unit 30000 is
// 3000000000, above 2147483647, and is refused.
bool CZerlegungRecordBuffer::ComputeValue(int64_t area, int64_t unitValue, int64_t& value) {
  value = area * unitValue;
  if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) return true;
  SetInputErrorText("Wert (Fl\xE4" "che x Wert/Einheit) zu gro\xDF");
  return false;
}

// `named` is read before the edit, so a designation must already be stored for the fill-ins below
// to apply.
int CZerlegungRecordBuffer::OnFieldChanged(int32_t fieldId, const CFeldInhalt& value) {
  const int32_t edited = GetEditRecord();
  if (!IsRow(edited) || SetCurrentRecord(edited) != 0) return 0;
  const auto r = static_cast<size_t>(edited);
  Row& row = rows_[r];
  const bool named = row.IsFieldSet(Row::kBezeichnung);
  // A refused value gives the cell back what the row holds.
  const auto refuse = [&] {
    CFeldInhalt old;
    GetFieldValue(fieldId, old);
    StoreValue(fieldId, old);
    return -1;
  };
  // Checked before any field is touched, so a refused sign leaves the row unchanged.
  if (CellRefusedBelowZero(dialog_, fieldId, value.GetDouble())) return refuse();

  switch (fieldId) {
    case kFieldBezeichnung: {
      const CString text = value.GetText();
      row.SetText(Row::kBezeichnung, std::string_view(text).substr(0, Row::kBezeichnungLength));
      break;
    }
    case kFieldFlaeche: {
      CFeldInhalt shown;
      GetValue(kFieldEinheitswert, shown);
      const std::optional<int32_t> typed = ReadFixpunktInput(value);
      if (!typed) return refuse();
      int64_t area = *typed;
      int64_t last = lastArea_;
      // The loop runs only while nothing was remembered: with rows 1 to 3 holding areas 0, 500, 0,
      // an empty area in named row 4 becomes 500.
      if (named && area == 0 && r > 0) {
        // The area of the nearest row above with one (row 0 excepted), when none was entered.
        for (size_t above = r - 1; last == 0 && above >= 1; --above) last = rows_[above].GetNumber(Row::kFlaeche);
        area = last;
      } else if (area != 0) {
        last = area;
      }
      int64_t computed = 0;
      if (!ComputeValue(area, shown.GetLong(), computed)) return refuse();
      // The remembered area changes only after the value fits, so a refused area keeps the old
      // one.
      lastArea_ = last;
      row.SetNumber(Row::kFlaeche, area);
      row.SetNumber(Row::kWert, computed);
      StoreValue(kFieldFlaeche, Fixpunkt(area));
      StoreValue(kFieldWert, Fixpunkt(computed));
      PostSums();
      break;
    }
    case kFieldEinheitswert: {
      int64_t unit = value.GetLong();
      int64_t last = lastUnitValue_;
      // Unlike the area, this search includes row 0 and takes value / area of the first row above
      // with a value.
      if (named && unit == 0 && r > 0) {
        // The unit value of the nearest row above with a value, when none was entered.
        for (size_t above = r; last == 0 && above-- > 0;)
          if (rows_[above].GetNumber(Row::kWert) != 0) last = UnitValueOf(rows_[above]);
        unit = last;
      } else if (unit != 0) {
        last = unit;
      }
      int64_t computed = 0;
      if (!ComputeValue(row.GetNumber(Row::kFlaeche), unit, computed)) return refuse();
      lastUnitValue_ = last;
      row.SetNumber(Row::kWert, computed);
      StoreValue(kFieldWert, Fixpunkt(computed));
      StoreValue(kFieldEinheitswert, Long(unit));
      PostSums();
      break;
    }
    case kFieldWert: {
      const std::optional<int32_t> typed = ReadFixpunktInput(value);
      if (!typed) return refuse();
      row.SetNumber(Row::kWert, *typed);
      // A typed value leaves the area alone and only updates the unit value shown.
      if (HasParcel(row)) StoreValue(kFieldEinheitswert, Long(UnitValueOf(row)));
      PostSums();
      break;
    }
    // Any nonzero input is stored as 1.
    case kFieldReststueck: row.SetNumber(Row::kReststueck, value.GetLong() != 0 ? 1 : 0); break;
    case kFieldKostentraeger: {
      // A chooser keys its entries by bearer ("aufgeteilt" is -1); a plain field holds the number.
      const int32_t bearer = value.GetKey() != 0 ? value.GetKey() : value.GetLong();
      // The bearer is stored in 16 bits.
      row.SetNumber(Row::kKostentraeger, static_cast<int16_t>(bearer));
      break;
    }
    case kFieldAufteilung:
      if (!SetSplitText(r, value.GetText())) return refuse();
      break;
    default: return 0;
  }
  // After every edit of a parcel row the single bearer replaces whatever bearer it held.
  if (HasSingleBearer() && HasParcel(row)) row.SetNumber(Row::kKostentraeger, singleBearer_);
  return 0;
}

// An empty text keeps the row's earlier text.
bool CZerlegungRecordBuffer::SetSplitText(size_t row, const CString& text) {
  if (text.IsEmpty()) return true;
  if (!CheckSplitText(std::string_view(text), bearerCount_)) {
    CTMsgPipeHandler::GetCurrent().Error("Syntaxfehler in der Flurst\xFC" "cksaufteilung");
    // The focus goes back to the table only while the dialog has a window.
    if (CWnd* table = dialog_.GetSafeHwnd() ? dialog_.GetDlgItem(kTableWindowId) : nullptr) table->SetFocus();
    return false;
  }
  texts_.Set(row, text);
  return true;
}

// The split text and sums follow only when the base class accepted the deletion.
int CZerlegungRecordBuffer::OnDeleteRecord(int32_t row) {
  const int answer = CTBTeilungRecordBuffer::OnDeleteRecord(row);
  if (answer != 0) return answer;
  texts_.DeleteRow(static_cast<size_t>(row));
  PostSums();
  return 0;
}

// The rows have a fixed count, so inserting pushes the last row out; the question names it
// 1-based, as rows_.size().
int CZerlegungRecordBuffer::InsertRow(int32_t row) {
  if (!IsRow(row)) return -1;
  if (HasParcel(rows_.back()) &&
      !AskYes("Beim Einf\xFCgen geht Zeile %d verloren, weiter", static_cast<int>(rows_.size())))
    return -1;
  CTBTeilungRecordBuffer::InsertRow(row);
  texts_.InsertRow(static_cast<size_t>(row));
  PostSums();
  return 0;
}

// Answers 0 for a row out of range or a menu that fails to load, leaving the column's own menu to
// open.
int CZerlegungRecordBuffer::OnCellRightClick(int32_t record, int32_t, UINT) {
  if (!IsRow(record)) return 0;
  SetActionRow(record);
  CMenu menu;
  if (!menu.LoadMenu(kRowMenu)) return 0;
  if (CMenu* popup = menu.GetSubMenu(0)) {
    // The menu opens at the cursor and sends its commands to the dialog.
    POINT mouse{};
    ::GetCursorPos(&mouse);
    ::TrackPopupMenu(popup->GetSafeHmenu(), TPM_LEFTALIGN | TPM_RIGHTBUTTON, mouse.x, mouse.y, 0,
                     dialog_.GetSafeHwnd(), nullptr);
  }
  // The menu is the answer: the column's own context menu stays closed.
  return 1;
}

// The land's unit value becomes the remembered default, so a named first parcel without a unit
// value takes it.
void CZerlegungRecordBuffer::PresetFirstRow() {
  BeginEdit(0);
  lastArea_ = 0;
  lastUnitValue_ = unitValue_;
  StoreValue(kFieldEinheitswert, Long(unitValue_));
}

// Rows without an area keep their bearer.
void CZerlegungRecordBuffer::ApplySingleBearer() {
  if (!HasSingleBearer()) return;
  for (Row& row : rows_)
    if (HasParcel(row)) row.SetNumber(Row::kKostentraeger, singleBearer_);
}

// Posted rather than sent, so the sums come after the current edit returns; nothing is posted
// before the dialog has a window.
void CZerlegungRecordBuffer::PostSums() {
  if (dialog_.GetSafeHwnd()) dialog_.PostMessage(WM_COMMAND, kCmdSums);
}

void RegisterParcelRowMenu() {
  // Each item has no flags and no sub-items; the separator is an item with empty text and id 0.
  auto item = [](const char* text, UINT id) { return qv::MenuResourceItem{text, id, 0, {}}; };
  const qv::MenuResourceItem separator{"", 0, 0, {}};
  qv::RegisterMenuResource(CZerlegungRecordBuffer::kRowMenu,
                           {{"Zeile", 0, 0,
                             {item("Zeile einf\xFCgen", CZerlegungRecordBuffer::kCmdInsertRow),
                              item("Zeile l\xF6schen", CZerlegungRecordBuffer::kCmdDeleteRow), separator,
                              item("Pictor-Flurst\xFC" "cke einlesen", CZerlegungRecordBuffer::kCmdReadClipboard)}}});
}

}  // namespace editions
