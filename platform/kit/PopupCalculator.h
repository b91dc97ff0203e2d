#pragma once
// SECPopupCalculator: a small calculator in a popup below a field (above it when the work
// area has no room there). Its keys are painted, with no child windows. Like a combo box's
// list it takes neither the activation nor the focus: the field keeps both and hands it its
// keys (OwnerMessage), and it holds the mouse capture. Keys, typed or clicked: digits, ","
// or ".", + - * /; "=" shows the result; Enter ends with the result (style kEnterEnds);
// Backspace corrects the entry, "C" clears; Escape closes without a result. A division by
// zero or a result that is not finite shows "Fehler": then only "C" and Escape act. It
// closes when the field loses the focus, on a press outside it or when its capture is taken.

#include <string>

#include "platform/mfc/Wnd.h"

class SECPopupCalculator : public CWnd {
  DECLARE_DYNAMIC(SECPopupCalculator)

 public:
  enum : DWORD {
    kAlignToRect = 0x01,  // the left edges line up; else the right edges do
    kEnterEnds = 0x10,
  };
  static constexpr int kColumns = 4;
  static constexpr int kRows = 5;
  static constexpr int kKeyWidth = 28;
  static constexpr int kKeyHeight = 22;
  static constexpr int kDisplayHeight = 24;

  using CWnd::Create;  // the base's forms stay callable
  // Creates the popup for the owner field at the field's rectangle (screen coordinates),
  // shown without activating it when the style has WS_VISIBLE.
  BOOL Create(DWORD style, DWORD calculatorStyle, const RECT& fieldRect, CWnd* owner);
  // A message of a field whose calculator is open: its keys (and WM_GETDLGCODE) go to the
  // calculator, which answers them (true); losing the focus closes it (false: the field
  // handles the message as well).
  static bool OwnerMessage(HWND field, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // The calculator open for the field, or null.
  static SECPopupCalculator* OpenFor(HWND field);
  void SetValue(double value);
  double GetValue() const;
  bool IsError() const { return m_error; }
  CString GetDisplayText() const;
  // One key: digits, ',', '.', '+', '-', '*', '/', '=', '\r' Enter, '\b' Backspace, 'C',
  // '\x1B' Escape. Others are ignored.
  void PressKey(char key);
  // The key painted at a client point, or 0.
  static char KeyAt(CPoint point);
  // The client rectangle of a key.
  static CRect KeyRect(char key);

  // Deleted with its window.
  bool m_bAutoDelete = false;

 protected:
  // Enter with a result.
  virtual void OnResult(double /*value*/) {}
  void PostNcDestroy() override;

  afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg int OnMouseActivate(CWnd* topLevel, UINT hitTest, UINT message);
  afx_msg LRESULT OnCaptureChanged(WPARAM, LPARAM);
  afx_msg void OnNcDestroy();
  afx_msg void OnPaint();
  afx_msg UINT OnGetDlgCode();

  DECLARE_MESSAGE_MAP()

 private:
  // The entry, or the value shown when there is none.
  double Current() const;
  void Apply();
  void Close();

  DWORD m_style = 0;
  HWND m_field = nullptr;
  std::string m_entry;  // digits and '.' typed since the last operator
  double m_shown = 0;
  double m_accumulator = 0;
  char m_pending = 0;
  bool m_error = false;
  bool m_closing = false;
};
