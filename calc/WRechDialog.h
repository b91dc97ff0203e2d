#pragma once
// CWRechDialog: the base of every dialog in which the user builds the calculation. Input
// errors are acknowledgements the user confirms, Enter moves to the next control instead
// of closing the form, and Escape asks before changes are thrown away. The dialog binds
// its table controls to record buffers it keeps but does not own.

#include <cstdint>
#include <vector>

#include "forms/UIDialog.h"
#include "forms/UIRecordBuffer.h"

class CWRechDialog : public CUIDialog {
 public:
  using CUIDialog::CUIDialog;

  // Posts WM_NEXTDLGCTL: Enter never closes the form.
  void OnOK() override;
  // Ends the form with 2 when DiscardChanges allows it.
  void OnCancel() override;
  // Kind 64 with "&OK" (the framework's base writes the status line).
  void ReportInputError(int code) override;

  // Binds the table control with the window id to the buffer and keeps the buffer.
  void AddRecordBuffer(int32_t windowId, CUIRecordBuffer* buffer);

 protected:
  void ResetRecordBuffers();
  // True when nothing changed or "Geänderte Daten verwerfen" (default "Nein") was
  // answered yes; the modified flags are then cleared.
  bool DiscardChanges();
  bool IsFormModified() { return GetModifyFlag(true) != 0; }
  void ClearModified() { SetModified(false, true); }

 private:
  std::vector<CUIRecordBuffer*> buffers_;
};
