#pragma once
// CEdit: the framework object of a kernel edit control.

#include "platform/mfc/Wnd.h"

class CEdit : public CWnd {
  DECLARE_DYNAMIC(CEdit)

 public:
  using CWnd::Create;  // the base's forms stay callable
  virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  void SetSel(int start, int end, BOOL noScroll = FALSE);
  // The selection; an empty one has start == end (the caret).
  void GetSel(int& start, int& end) const;
  void LimitText(int length = 0) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(length)); }
  BOOL SetReadOnly(BOOL readOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly)); }
  BOOL CanUndo() const { return static_cast<BOOL>(SendMessage(EM_CANUNDO)); }
  BOOL Undo() { return static_cast<BOOL>(SendMessage(EM_UNDO)); }
  void Clear() { SendMessage(WM_CLEAR); }
  void Copy() { SendMessage(WM_COPY); }
  void Cut() { SendMessage(WM_CUT); }
  void Paste() { SendMessage(WM_PASTE); }
  void ReplaceSel(LPCTSTR text, BOOL canUndo = FALSE) {
    SendMessage(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text));
  }
  // The cue banner, UTF-16; shown also while focused when asked.
  BOOL SetCueBanner(const WCHAR* text, BOOL showWhileFocused = FALSE) {
    return static_cast<BOOL>(SendMessage(EM_SETCUEBANNER, showWhileFocused, reinterpret_cast<LPARAM>(text)));
  }
};
