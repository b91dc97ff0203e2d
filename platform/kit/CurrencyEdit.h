#pragma once
// SECCurrencyEdit: an edit for money amounts. It subclasses the kernel edit and owns its
// text, which is always its value in its format (SECCurrencyFormat), or what its owner
// writes with WriteText (an empty text for an empty field).
//
// Typing: a digit is inserted at the caret (over the only "0" of the whole part it
// replaces it; in the fraction it overwrites the next digit); the decimal separator moves
// the caret behind it; "-" negates (reported with EN_UPDATE only) and leaves the selected
// digits selected, so the digits typed next replace them under the sign; Backspace and
// Delete remove one digit, a fraction digit becoming 0, or the selected digits. A digit
// behind the last fraction digit is refused with a beep; other characters are refused
// silently. After each key the text is formatted again and the caret stays behind the
// digit typed. Every user edit sends EN_UPDATE, then EN_CHANGE to the parent; values and
// texts set from code send nothing. Undo keeps one step. Paste reads the format's text.
//
// The drop button sits at the right, inside the border, SM_CXVSCROLL wide; it is there
// only while a bitmap is set, the text keeps to its left, and a click on it calls
// OnButtonClicked. While a popup calculator of the field is open, the field keeps the focus
// and its keys go to it.

#include <optional>
#include <string>

#include "platform/kit/CurrencyFormat.h"
#include "platform/mfc/Edit.h"
#include "platform/mfc/GdiObject.h"
#include "platform/mfc/Menu.h"

class SECCurrencyEdit : public CEdit {
  DECLARE_DYNAMIC(SECCurrencyEdit)

 public:
  SECCurrencyFormat& GetFormat() { return m_format; }
  const SECCurrencyFormat& GetFormat() const { return m_format; }

  double GetValue() const { return m_value; }
  // The value rounded to the format's fraction digits; shown at once when redraw is set.
  void SetValue(double value, BOOL redraw = TRUE);
  // Shows the value in the current format, the caret behind the same digit as before.
  void ShowValue();
  // Writes the text as it is, without notifying the parent.
  void WriteText(const CString& text);

  // The drop button's bitmap; 0 (or a missing bitmap) removes the button.
  BOOL SetBitmap(UINT bitmapId);
  bool HasDropButton() const { return m_buttonBitmap.GetSafeHandle() != nullptr; }
  // In client coordinates; empty without a button.
  CRect GetButtonRect() const;

  // WM_COMMAND with the control id and the code to the parent.
  void NotifyParent(WORD code);
  // A user edit: EN_UPDATE, then EN_CHANGE.
  void NotifyEdit();

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  // The drop button was clicked.
  virtual void OnButtonClicked() {}
  // Fills the empty popup menu; FALSE shows none. The kit runs the chosen command.
  virtual BOOL CreateContextMenu(CMenu& menu);
  // A user edit (typing, paste, cut, undo) would give the value; false refuses it and
  // everything stays as it was.
  virtual bool AcceptValue(double /*value*/) { return true; }

  // One typed character: answers true when the kit took it ("-" reports nothing itself).
  bool TypeChar(UINT ch);
  // Backspace and Delete: answer true when they changed the value.
  bool BackspaceKey();
  bool DeleteKey();
  bool CanUndoEdit() const { return m_undo.has_value(); }
  // The text can be read as a number of the format.
  std::optional<double> ClipboardValue() const;
  bool HasSelection() const;

  afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg void OnPaint();
  afx_msg LRESULT OnPaste(WPARAM, LPARAM);
  afx_msg LRESULT OnCut(WPARAM, LPARAM);
  afx_msg LRESULT OnClear(WPARAM, LPARAM);
  afx_msg LRESULT OnUndo(WPARAM, LPARAM);
  afx_msg LRESULT OnCanUndo(WPARAM, LPARAM);

  DECLARE_MESSAGE_MAP()

 private:
  // Where the caret stands among the digits: before whole digit `index`, or before
  // fraction digit `index`.
  struct Caret {
    bool fraction = false;
    int index = 0;
  };
  struct Snapshot {
    qv::DecimalDigits digits;
    double value = 0;
    Caret caret;
  };

  Caret CaretAt(int position) const;
  int PositionOf(Caret caret) const;
  Caret CurrentCaret() const;
  // Removes the whole digits in [from, to) and zeroes the fraction digits there.
  static void RemoveDigits(qv::DecimalDigits& digits, const SECCurrencyFormat::Layout& layout, int from, int to);
  // Strips leading zeros, keeping the caret behind the same digit.
  static void Normalize(qv::DecimalDigits& digits, Caret& caret);
  static double ValueOf(const qv::DecimalDigits& digits);
  // Takes a user edit: refused by AcceptValue it changes nothing and answers false.
  bool Commit(const qv::DecimalDigits& digits, Caret caret, bool notify = true);
  void Show(Caret caret);
  bool RemoveSelection();
  void RunMenuCommand(UINT id);

  SECCurrencyFormat m_format;
  qv::DecimalDigits m_digits{false, "0", "00"};
  double m_value = 0;
  std::optional<Snapshot> m_undo;
  CBitmap m_buttonBitmap;
  bool m_buttonPressed = false;
};
