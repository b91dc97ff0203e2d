/*
 * Wraps a rich edit control in a framework window object. Each member sends one message and passes
 * the caller's structure by address, so the control reads or fills it in place.
 */
#pragma once
// CRichEditCtrl: the framework object of a rich edit control.

#include "platform/comctl/RichEditControl.h"
#include "platform/mfc/Wnd.h"

class CRichEditCtrl : public CWnd {
  DECLARE_DYNAMIC(CRichEditCtrl)

 public:
  using CWnd::Create;  // the base's forms stay callable
  virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  void GetSel(CHARRANGE& range) const { SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range)); }
  void SetSel(CHARRANGE& range) { SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range)); }
  void LimitText(long length = 0) { SendMessage(EM_EXLIMITTEXT, 0, length); }
  // The control's answer to EM_SETREADONLY is passed back as the result.
  BOOL SetReadOnly(BOOL readOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly)); }
  // The format goes in wParam. The control pulls the text through the stream's callback and
  // answers the count of characters moved.
  long StreamIn(int format, EDITSTREAM& stream) {
    return static_cast<long>(SendMessage(EM_STREAMIN, static_cast<WPARAM>(format), reinterpret_cast<LPARAM>(&stream)));
  }
  long StreamOut(int format, EDITSTREAM& stream) {
    return static_cast<long>(SendMessage(EM_STREAMOUT, static_cast<WPARAM>(format), reinterpret_cast<LPARAM>(&stream)));
  }
};
