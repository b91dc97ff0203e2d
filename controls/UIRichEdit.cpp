/*
 * Binds a rich edit control to a form field whose value is the document as RTF. CurrentRtf streams
 * the document out through Collect. SetValue streams text back in through TextSource, but only
 * after comparing it with CurrentRtf. OnCmd applies the described length limit and read-only style
 * once layout info arrives, and keeps the read-only state in step with the disabled flag.
 */
#include "controls/UIRichEdit.h"

#include <algorithm>

#include "controls/UIControlOf.h"
#include "forms/UICommands.h"
#include "forms/UICtrl.h"
#include "forms/UIGrid.h"
#include "forms/UIUnitTable.h"
#include "platform/win32/Metrics.h"

IMPLEMENT_DYNCREATE(CUIRichEdit, CRichEditCtrl)

namespace {

// Hands the text out in as many bytes as asked for, keeping the rest for the next call.
struct TextSource {
  const std::string& text;
  size_t position = 0;

  // The control calls this repeatedly, and a call that hands over 0 bytes ends the stream.
  // Example: 10 bytes asked for 4 at a time come out as 4, 4, 2 and then 0. A negative size counts
  // as 0.
  static DWORD Serve(DWORD_PTR cookie, BYTE* buffer, LONG size, LONG* transferred) {
    auto& self = *reinterpret_cast<TextSource*>(cookie);
    const size_t n = std::min(static_cast<size_t>(std::max<LONG>(size, 0)), self.text.size() - self.position);
    std::copy_n(self.text.data() + self.position, n, buffer);
    self.position += n;
    *transferred = static_cast<LONG>(n);
    return 0;
  }
};

// Appends each chunk the control streams out; returning 0 keeps the stream going.
DWORD Collect(DWORD_PTR cookie, BYTE* buffer, LONG size, LONG* transferred) {
  reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(size));
  *transferred = size;
  return 0;
}

}  // namespace

CUIWnd* CUIRichEdit::CreateUIObject() { return new CUIRichEdit; }

BOOL CUIRichEdit::PreCreateWindow(CREATESTRUCT& create) {
  // Adds the described style and starts the window with the described text.
  if (const CUICtrl* description = GetDescription()) {
    create.style |= description->GetStyle();
    create.lpszName = description->GetText().GetString();
  }
  return CRichEditCtrl::PreCreateWindow(create);
}

int CUIRichEdit::PrepareCreate(CUICreatePara& cmd) {
  const CUICtrl& description = *cmd.description;
  RECT rect = DescribedCreationRect(description);
  return Create(description.GetStyle(), rect, cmd.parentWnd, static_cast<UINT>(description.GetCtrlId())) ? 0 : -1;
}

void CUIRichEdit::OnCmd(CZANCmd& cmd) {
  if (cmd.IsHandled()) return;
  const bool describedReadOnly = GetDescription() && (GetDescription()->GetStyle() & ES_READONLY);
  switch (cmd.GetId()) {
    case kCmdApplyNoneLayoutInfo:
      // A field length of 0 or less leaves the control's own limit as it is.
      if (const int32_t length = GetFieldLength(); length > 0) LimitText(length);
      if (describedReadOnly) SetUIFlags(kUIDisabled);
      break;
    case kCmdUIFlagsChanged: {
      const auto& flags = static_cast<CZANCmd_UIFlagsChanged&>(cmd);
      // Acts only when the disabled bit is in the old or the new flags; a control described as
      // read-only stays read-only even when enabled.
      if ((flags.oldFlags | flags.newFlags) & kUIDisabled) SetReadOnly(describedReadOnly || (flags.newFlags & kUIDisabled));
      break;
    }
    case kCmdCommandReflect:
      // Every text change reports Modify, not ModifyComplete.
      if (static_cast<CZANCmd_WM_COMMAND_Reflect&>(cmd).code == EN_UPDATE) NotifyChild(kNotifyModify);
      break;
    default:
      break;
  }
  if (!cmd.IsHandled()) CUIWndOf<CRichEditCtrl>::OnCmd(cmd);
}

std::string CUIRichEdit::CurrentRtf() {
  std::string rtf;
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&rtf), 0, &Collect};
  StreamOut(SF_RTF, stream);
  return rtf;
}

int CUIRichEdit::GetValue(CFeldInhalt& value) {
  std::string rtf = CurrentRtf();
  // Drops trailing blanks. For an all-blank stream find_last_not_of gives npos, and npos plus one
  // is 0, so everything is erased and GetValue answers 1.
  rtf.erase(rtf.find_last_not_of(' ') + 1);
  value.SetText(CString(rtf.c_str()));
  return rtf.empty() ? 1 : 0;
}

int CUIRichEdit::SetValue(const CFeldInhalt& value) {
  CString text;
  // An empty value streams in an empty text.
  if (!value.IsEmpty()) text = GetDescription() ? value.FormatAs(GetFieldType()) : value.GetText();
  const std::string wanted(text.GetString(), static_cast<size_t>(text.GetLength()));
  if (wanted == CurrentRtf()) return 0;
  CHARRANGE selection;
  GetSel(selection);
  TextSource source{wanted};
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, &TextSource::Serve};
  StreamIn(SF_RTF, stream);
  // Streaming in replaces the whole document, so the earlier selection is put back.
  SetSel(selection);
  return 0;
}

int CUIRichEdit::Validate() {
  CFeldInhalt value;
  // Only a failing read (-1) fails; otherwise the value just read is written back.
  if (GetFieldValue(value) < 0) return -1;
  SetFieldValue(value);
  return 0;
}
