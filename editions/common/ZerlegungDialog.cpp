/*
 * Edits a parcel-splitting block made of three parts. Header values are kept in record_, parcel
 * rows in a row buffer that also holds the invoice texts, and split texts in blocks of their own.
 * LoadRows and StoreRows copy the rows through one byte list laid out as head bytes followed by
 * kMaxRows rows. StoreBlock writes the split texts and then the rows. Header number 2 (control
 * 20004) decides whether controls 53, 200 and 201 can be used, unless a follow handler takes over
 * that step.
 */
#include "editions/common/ZerlegungDialog.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

#include "base/MsgPipe.h"
#include "calc/AufteilungDialog.h"
#include "calc/FieldSigns.h"
#include "editions/common/FlurReader.h"
#include "editions/common/PositionDialog.h"
#include "engine/AnsatzBlocks.h"
#include "engine/AuftragKontext.h"
#include "engine/FeeOrdinanceDescriptor.h"
#include "engine/Kostentraeger.h"
#include "platform/mfc/CmdTarget.h"

namespace editions {
namespace {

using Row = flurStueckTyp;

constexpr int kControl50 = 50;
constexpr int kControl53 = 53;
constexpr int kControl200 = 200;
constexpr int kControl201 = 201;
constexpr int kHeaderNumber1 = 20001;
constexpr int kHeaderNumber2 = 20004;
// The controls that only count with header number 2.
constexpr int kNumber2Controls[] = {kControl53, kControl200, kControl201};
// The header's 16-bit controls, in reading order.
constexpr int kShortControls[] = {kControl50, kControl53, kControl200, kControl201};

constexpr int kRowsPerListBlock = 20;

bool HasParcel(const Row& row) { return row.GetNumber(Row::kFlaeche) != 0; }

// A 32-bit header value shown in a control of its own (not in a header group).
bool IsLongControl(const RecordField& field) {
  // Controls from 20001 on are header-group numbers and are read elsewhere.
  return field.width == 4 && field.control > 0 && field.control < kHeaderNumber1;
}

}  // namespace

BEGIN_MESSAGE_MAP(CZerlegungDialog, CZerlegungDialog::Base)
  ON_COMMAND(CZerlegungRecordBuffer::kCmdInsertRow, &CZerlegungDialog::OnInsertRow)
  ON_COMMAND(CZerlegungRecordBuffer::kCmdDeleteRow, &CZerlegungDialog::OnDeleteRow)
  ON_COMMAND(CZerlegungRecordBuffer::kCmdReadClipboard, &CZerlegungDialog::OnReadClipboard)
  ON_COMMAND(CZerlegungRecordBuffer::kCmdSums, &CZerlegungDialog::OnSums)
  ON_COMMAND(CZerlegungDialog::kCmdHeaderField2, &CZerlegungDialog::OnHeaderField2)
END_MESSAGE_MAP()

CZerlegungDialog::CZerlegungDialog(const RecordLayout& headLayout, Number2Handler followNumber2, bool followOnShow)
    : CTBTeilungDialog(kBlockType, 1, 1),
      texts_(kBlockType, kMaxRows),
      followNumber2_(followNumber2),
      followOnShow_(followOnShow) {
  // The layout is adopted first, because the head size and HasControl depend on it.
  record_.Adopt(headLayout);
  // The land value comes in hundredths; the rows count in whole units of it.
  auto buffer = std::make_unique<CZerlegungRecordBuffer>(GetRows(), texts_, *this, GetEinzigerKostentraeger(),
                                                         GetKostentraegerAnzahl(), GetBodenwert() / 100);
  // Only a non-owning pointer is kept; the dialog's row-buffer slot owns the buffer.
  buffer_ = buffer.get();
  SetRowBuffer(std::move(buffer));
  BindHeaders(*this, headLayout.fields);
  texts_.Load();
}

BOOL CZerlegungDialog::OnInitDialog() {
  RegisterParcelRowMenu();
  return CTBTeilungDialog::OnInitDialog();
}

// Consecutive named, filled rows form a group that ends at an unnamed row. The row marked as
// remainder must have the largest area in its group. For example, areas 100 (remainder) and 300
// followed by an empty row fail at row 1.
bool CZerlegungDialog::ValidateParcelRows(std::vector<Row>& rows) {
  int64_t largest = 0;
  size_t remainder = rows.size();
  const auto closeGroup = [&] {
    if (remainder < rows.size() && rows[remainder].GetNumber(Row::kFlaeche) < largest) {
      CTMsgPipeHandler::GetCurrent().Error("Zeile %d: Restst\xFC" "ck ist nicht das gr\xF6\xDF" "te Flurst\xFC" "ck!",
                                           static_cast<int>(remainder + 1));
      return false;
    }
    largest = 0;
    remainder = rows.size();
    return true;
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    Row& row = rows[i];
    const bool named = row.IsFieldSet(Row::kBezeichnung);
    const int64_t area = row.GetNumber(Row::kFlaeche);
    const bool filled = area != 0 || row.GetNumber(Row::kWert) != 0;
    if (!named && filled) {
      CTMsgPipeHandler::GetCurrent().Error("Zeile %d: Flurst\xFC" "cksbezeichnung fehlt!", static_cast<int>(i + 1));
      return false;
    }
    if (!named) {
      if (!closeGroup()) return false;
      continue;
    }
    // A named row with neither area nor value is emptied in place and does not end the group.
    if (!filled) {
      row.SetText(Row::kBezeichnung, "");
      row.SetNumber(Row::kKostentraeger, 0);
      row.SetNumber(Row::kReststueck, 0);
      continue;
    }
    // If several rows in a group are marked, the last one counts.
    if (row.IsFieldSet(Row::kReststueck)) remainder = i;
    largest = std::max(largest, area);
  }
  // A group that reaches the last row ends there.
  return closeGroup();
}

// Returns 0 on success, the control that should take the focus, or 1 when a parcel row fails.
int CZerlegungDialog::ReadRecord() {
  // A cell still in edit counts.
  const int flushed = FlushDirtyItems();
  for (const RecordField& field : record_.GetLayout()) {
    if (!IsLongControl(field)) continue;
    int32_t number = 0;
    // Results of 0 and 1 are accepted; larger results are reported and focus this control.
    if (const int read = GetChildLong(field.control, number); read > 1) {
      ReportInputError(read);
      return field.control;
    }
    if (RefusedBelowZero(*this, field.control, number)) return field.control;
    record_.SetNumber(record_.FieldOf(field.control), number);
  }
  for (const int control : kShortControls) {
    int16_t value = 0;
    // A short control that is missing or cannot be read is skipped silently and keeps its record
    // value.
    if (!record_.HasControl(control) || GetChildShort(control, value) > 0) continue;
    if (RefusedBelowZero(*this, control, value)) return control;
    record_.SetNumber(record_.FieldOf(control), value);
  }
  // A field or cell that refused its text keeps the focus, and the rows are not checked
  // (nor emptied) without it.
  if (flushed != 0) return FocusedControl(*this);
  if (!ValidateParcelRows(GetRows())) return 1;
  const FeeOrdinanceDescriptor* descriptor = GetFeeOrdinance();
  // The warning does not fail the read.
  if (descriptor && descriptor->tz126Warning && HeadValue(kControl53) == 0 && HeadValue(kHeaderNumber2) != 0)
    CTMsgPipeHandler::GetCurrent().Warning(
        "Erg\xE4nzungsgeb\xFChr wird nicht berechnet nach Tz 12.6 wird nicht berechnet. Eingaben fehlen!");
  return 0;
}

// Fills the controls from the record, shows the sums and optionally applies the header number 2
// rule. It then clears the modified flag, so filling the display does not count as an edit.
void CZerlegungDialog::WriteRecord() {
  for (const RecordField& field : record_.GetLayout())
    if (IsLongControl(field)) SetChildLong(field.control, HeadValue(field.control));
  for (const int control : kShortControls)
    if (record_.HasControl(control)) SetChildShort(control, static_cast<int16_t>(HeadValue(control)));
  ShowSums();
  if (followOnShow_) OnReturnField(kHeaderNumber2);
  ClearModified();
}

void CZerlegungDialog::TableHook() {
  buffer_->PresetFirstRow();
  ClearModified();
  if (followOnShow_) OnReturnField(kHeaderNumber2);
}

bool CZerlegungDialog::LoadRows() {
  const size_t headSize = record_.GetSize();
  std::vector<uint8_t> list(ListBytes());
  // Rows are read from list blocks of 20, and row r is copied from offset headSize + r ×
  // Row::kSize.
  const int blocks = ReadAnsatzBlockList(kBlockType, list.data(), kMaxRows, Row::kSize, static_cast<int>(headSize),
                                         kRowsPerListBlock);
  std::vector<Row>& rows = GetRows();
  for (size_t r = 0; r < rows.size(); ++r)
    std::copy_n(list.begin() + static_cast<std::ptrdiff_t>(headSize + r * Row::kSize), Row::kSize,
                rows[r].Bytes().begin());
  buffer_->ApplySingleBearer();
  // True when at least one block was read.
  return blocks > 0;
}

bool CZerlegungDialog::StoreRows() {
  const size_t headSize = record_.GetSize();
  std::vector<uint8_t> list(ListBytes());
  std::copy_n(record_.Bytes().begin(), headSize, list.begin());
  const std::vector<Row>& rows = GetRows();
  for (size_t r = 0; r < rows.size(); ++r)
    std::copy_n(rows[r].Bytes().begin(), Row::kSize,
                list.begin() + static_cast<std::ptrdiff_t>(headSize + r * Row::kSize));
  return WriteAnsatzBlockList(kBlockType, list.data(), kMaxRows, Row::kSize, static_cast<int>(headSize),
                              kRowsPerListBlock) == 0;
}

bool CZerlegungDialog::StoreBlock() {
  buffer_->ApplySingleBearer();
  // If the text blocks fail, the rows are not written; the cost bearers are saved either way.
  const bool stored = texts_.Store() && StoreRows();
  SaveKostentraeger();
  return stored;
}

void CZerlegungDialog::DeleteBlock() {
  CTBTeilungDialog::DeleteBlock();
  // The split texts are cleared in memory only after the base class has deleted the block.
  texts_.Clear();
}

int CZerlegungDialog::OnReturnField(int control) {
  if (control != kHeaderNumber2) return CTBTeilungDialog::OnReturnField(control);
  // A follow handler replaces the built-in enabling completely.
  if (followNumber2_) {
    followNumber2_(*this);
    return 0;
  }
  int16_t number2 = 0;
  GetChildShort(kHeaderNumber2, number2);
  for (const int n : kNumber2Controls) {
    if (!record_.HasControl(n)) continue;
    if (number2 == 0) ClearChild(n);
    // When number 2 is zero, the three controls are emptied and get access 2; otherwise they get
    // access 1.
    SetChildAccess(n, number2 != 0 ? 1 : 2);
  }
  return 0;
}

int32_t CZerlegungDialog::HeadValue(int control) const {
  // A control outside the layout reads as 0.
  return record_.HasControl(control) ? static_cast<int32_t>(record_.GetNumber(record_.FieldOf(control))) : 0;
}

void CZerlegungDialog::ShowSums() {
  int64_t areas = 0;
  int64_t values = 0;
  for (const Row& row : GetRows()) {
    areas += row.GetNumber(Row::kFlaeche);
    values += row.GetNumber(Row::kWert);
  }
  SetChildMoney(kSumFlaeche, areas);
  SetChildMoney(kSumWert, values);
}

void CZerlegungDialog::ReadClipboardParcels() {
  FlushDirtyItems();
  const std::vector<Row>& rows = GetRows();
  const auto last = std::find_if(rows.rbegin(), rows.rend(), HasParcel);
  // The count passed is the number of rows up to and including the last row with an area: 3 when
  // rows 0 to 2 have one, and 0 when no row does.
  CFlurReader reader(GetRows(), static_cast<size_t>(rows.rend() - last), buffer_->GetUnitValue());
  // A failed read leaves the buffer, the sums and the modified flag unchanged.
  if (!reader.Read()) return;
  buffer_->ApplySingleBearer();
  buffer_->Reset();
  ShowSums();
  SetModified(true, false);
}

void CZerlegungDialog::OnInsertRow() {
  InsertRow();
  SetModified(true, false);
}

void CZerlegungDialog::OnDeleteRow() {
  DeleteRow();
  SetModified(true, false);
}

void CZerlegungDialog::OnReadClipboard() { ReadClipboardParcels(); }

void CZerlegungDialog::OnSums() { ShowSums(); }

void CZerlegungDialog::OnHeaderField2() { OnReturnField(kHeaderNumber2); }

int RunZerlegungDialog(CZerlegungDialog& dialog, const std::function<void()>& runCostSplit) {
  const int result = dialog.RunFormModal("ZerlegungDialog", nullptr);
  // The cost split runs unless the form returned 2 or the block had a single bearer; the result is
  // always 0.
  if (result != 2 && !dialog.HadSingleBearer() && runCostSplit) runCostSplit();
  return 0;
}

int RunZerlegungDialog(const RecordLayout& headLayout) {
  CZerlegungDialog dialog(headLayout);
  return RunZerlegungDialog(dialog, [] { RunAufteilungDialog(); });
}

}  // namespace editions
