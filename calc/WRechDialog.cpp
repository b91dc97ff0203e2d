/*
 * Gives the calculation dialogs a shared behaviour for Enter, Escape and input errors, and keeps
 * the record buffers bound to their tables so that ResetRecordBuffers can reset them all.
 */
#include "calc/WRechDialog.h"

#include "base/MsgPipe.h"
#include "controls/UITable.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace {

// The answers of a yes/no question.
constexpr int32_t kJa = 0;
constexpr int32_t kNein = 1;

}  // namespace

void CWRechDialog::OnOK() { PostMessage(WM_NEXTDLGCTL, 0, 0); }

void CWRechDialog::OnCancel() {
  if (DiscardChanges()) EndForm(2);
}

bool CWRechDialog::DiscardChanges() {
  // "Nein" is the default: a stray Return keeps the work.
  if (IsFormModified() &&
      CTMsgPipeHandler::GetCurrent().Ask(kNein, "%s", std::string_view("Geänderte Daten verwerfen"_cp)) != kJa)
    return false;
  // Clearing the flags means a later DiscardChanges does not ask again.
  ClearModified();
  return true;
}

void CWRechDialog::ReportInputError(int code) { AcknowledgeInputError(code); }

void CWRechDialog::AddRecordBuffer(int32_t windowId, CUIRecordBuffer* buffer) {
  CWnd* window = GetDescendantWindow(windowId);
  if (auto* table = dynamic_cast<CUITable*>(CUIWndFromCWnd(window))) table->SetRecordBuffer(buffer);
  // The buffer is kept even when the window is no table, so ResetRecordBuffers still resets it.
  buffers_.push_back(buffer);
}

void CWRechDialog::ResetRecordBuffers() {
  for (CUIRecordBuffer* buffer : buffers_) buffer->Reset();
}
