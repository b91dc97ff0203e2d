#pragma once
// CMFCColorButton: a button that holds a colour and lets the user pick another.
//
// A click opens the palette, a blocking call ("ColorPicker") that offers the sixteen
// standard colours (ids 1 to 16, labels "#RRGGBB") and, when enabled, the entry for other
// colours (id kOtherColours, its label; the answer's text is the colour as "#RRGGBB").
// Headless without a responder the palette closes without a choice (recorded). A choice
// calls UpdateColor and the parent hears the click (BN_CLICKED); a palette closed without
// a choice is not reported.

#include "platform/mfc/MFCButton.h"

class CMFCColorButton : public CMFCButton {
  DECLARE_DYNAMIC(CMFCColorButton)

 public:
  COLORREF GetColor() const { return m_Color; }
  // Silent: the parent is not told.
  void SetColor(COLORREF color);
  // Offers the entry for other colours under the label (enable FALSE withdraws it). There
  // is one colour dialog, so altDialog changes nothing.
  void EnableOtherButton(LPCTSTR label, BOOL altDialog = TRUE, BOOL enable = TRUE);

  static constexpr int kOtherColours = 100;

 protected:
  // A colour was picked: takes it.
  virtual void UpdateColor(COLORREF color);
  afx_msg BOOL OnClicked();

  COLORREF m_Color = 0;
  CString m_strOtherText;
  BOOL m_bEnabledInOtherButton = FALSE;

  DECLARE_MESSAGE_MAP()
};
