/*
 * Moves one record's numeric fields and its invoice text between the record and the dialog's
 * controls, using the layout given to the constructor to decide which controls are bound and
 * whether a field is 16 or 32 bits wide. The Read methods return 0, or the number of the first
 * control that failed, so a caller can stop there and put the focus on it. The text's id is
 * prepared during ReadText, and StoreBlock finishes it with the store's result only once WriteText
 * or ReadText has set hasText_. The free helpers map header controls to layout fields and the
 * focused window to a control number.
 */
#include "editions/common/PositionDialog.h"

#include "base/MsgPipe.h"
#include "calc/FieldSigns.h"

namespace editions {
namespace {

int BoundField(std::span<const RecordField> layout, int control) {
  const size_t field = FieldOfControl(layout, control);
  // An index not below the layout's size means the layout has no such control, so the header group
  // gets kUnbound for it.
  return field < layout.size() ? static_cast<int>(field) : CRechParDialogBase::kUnbound;
}

}  // namespace

void ShowCheckError(std::string_view text) { CTMsgPipeHandler::GetCurrent().Error("%s", text); }

int FocusedControl(const CWnd& dialog) {
  HWND window = ::GetFocus();
  while (window && ::GetParent(window) != dialog.GetSafeHwnd()) window = ::GetParent(window);
  constexpr int kTableControl = 40;
  // Child window ids are the control number plus 100: window 105 gives control 5.
  return window ? ::GetDlgCtrlID(window) - 100 : kTableControl;
}

void BindHeaders(CRechParDialogBase& dialog, std::span<const RecordField> layout) {
  dialog.BindHeader1(BoundField(layout, 20001), BoundField(layout, 20002), BoundField(layout, 20003));
  dialog.BindHeader2(BoundField(layout, 20004), BoundField(layout, 20005), BoundField(layout, 20006));
}

BEGIN_MESSAGE_MAP(CPositionDialog, CRechParDialogBase)
  ON_COMMAND_RANGE(20101, 20101, &CPositionDialog::OnHeaderFlagCommand)
  ON_COMMAND_RANGE(20104, 20104, &CPositionDialog::OnHeaderFlagCommand)
END_MESSAGE_MAP()

CPositionDialog::CPositionDialog(int type, int max, const RecordLayout& layout) : CRechParDialog(type, max) {
  record_.Adopt(layout);
  BindHeaders(*this, layout.fields);
}

bool CPositionDialog::StoreBlock() {
  // The block is stored first so that Finish learns whether the text change has to be undone.
  const bool stored = CRechParDialog::StoreBlock();
  if (hasText_) text_.Finish(stored);
  return stored;
}

void CPositionDialog::WriteFields(std::initializer_list<int> controls) {
  for (int control : controls) {
    if (!Binds(control)) continue;
    const size_t field = FieldOf(control);
    const int32_t value = static_cast<int32_t>(record_.GetNumber(field));
    // A field that is not 4 bytes wide is written as 16 bits, so its value is truncated to
    // int16_t.
    if (record_.GetLayout()[field].width == 4)
      SetChildLong(control, value);
    else
      SetChildShort(control, static_cast<int16_t>(value));
  }
}

bool CPositionDialog::IsChildEmpty(int control) {
  int32_t value = 0;
  // GetChildLong gives -1 for an empty control.
  return GetChildLong(control, value) == -1;
}

int CPositionDialog::ReadField(int control, Empty empty) {
  if (!Binds(control)) return 0;
  const size_t field = FieldOf(control);
  int32_t value = 0;
  if (record_.GetLayout()[field].width == 4) {
    const int read = GetChildLong(control, value);
    // A result above 1 is always an error. An empty control (-1) is an error only under
    // kInputError; under kZero it falls through and stores 0.
    if (read > 1 || (read == -1 && empty == Empty::kInputError)) {
      ReportInputError(read);
      return control;
    }
    // Any other nonzero result, such as 1, stores 0 rather than the partial value.
    if (read != 0) value = 0;
  } else {
    int16_t number = 0;
    // The 16-bit read's result is not checked.
    GetChildShort(control, number);
    value = number;
  }
  // A refused value returns before SetNumber, so the record keeps its old value.
  if (RefusedBelowZero(*this, control, value)) return control;
  record_.SetNumber(field, value);
  return 0;
}

int CPositionDialog::ReadFields(std::initializer_list<int> controls, Empty empty) {
  for (int control : controls)
    if (const int failed = ReadField(control, empty)) return failed;
  return 0;
}

int CPositionDialog::ReadHours(int control) {
  int32_t hours = 0;
  // The read's result is ignored, unlike in ReadField.
  GetChildLong(control, hours);
  if (RefusedBelowZero(*this, control, hours)) return control;
  record_.SetNumber(FieldOf(control), hours);
  return 0;
}

int32_t CPositionDialog::Value(int control) const {
  return Binds(control) ? static_cast<int32_t>(record_.GetNumber(FieldOf(control))) : 0;
}

void CPositionDialog::WriteText() {
  // Marks the text as pending, so StoreBlock calls Finish.
  hasText_ = true;
  SetChildString(kTextControl, text_.Load(static_cast<int32_t>(record_.GetNumber(FieldOf(kTextControl)))));
}

int CPositionDialog::ReadText() {
  hasText_ = true;
  CString text;
  GetChildString(kTextControl, text);
  const size_t field = FieldOf(kTextControl);
  // Prepare takes the old id and the new text. A negative id is a failure, and the record then
  // keeps its old id.
  const int32_t id = text_.Prepare(static_cast<int32_t>(record_.GetNumber(field)), text);
  if (id < 0) return kTextControl;
  record_.SetNumber(field, id);
  return 0;
}

// A control's window is its number + 100.
void CPositionDialog::OnHeaderFlagCommand(UINT id) { OnReturnField(static_cast<int>(id) - 100); }

}  // namespace editions
