#include "calc/WRechDialog.h"

#include "base/MsgPipe.h"
#include "controls/UITable.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

void CWRechDialog::OnOK() { PostMessage(WM_NEXTDLGCTL, 0, 0); }

void CWRechDialog::OnCancel() {
  if (DiscardChanges()) EndForm(2);
}

bool CWRechDialog::DiscardChanges() {
  if (IsFormModified() && !AskYes("%s", std::string_view("Geänderte Daten verwerfen"_cp))) return false;
  ClearModified();
  return true;
}

void CWRechDialog::ReportInputError(int code) { AcknowledgeInputError(code); }

void CWRechDialog::AddRecordBuffer(int32_t windowId, CUIRecordBuffer* buffer) {
  CWnd* window = GetDescendantWindow(windowId);
  if (auto* table = dynamic_cast<CUITable*>(CUIWndFromCWnd(window))) table->SetRecordBuffer(buffer);
  buffers_.push_back(buffer);
}

void CWRechDialog::ResetRecordBuffers() {
  for (CUIRecordBuffer* buffer : buffers_) buffer->Reset();
}
