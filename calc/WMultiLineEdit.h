#pragma once
// CWMultiLineEdit: the field of invoice and position texts, which the records keep as a
// fixed number of fixed-width lines in the DOS code page. A stored line ending in "\"
// continues in the next one; the backslash is no text.

#include <span>

#include "controls/QVMultiLineEdit.h"

class CWMultiLineEdit : public CQVMultiLineEdit {
  DECLARE_DYNCREATE(CWMultiLineEdit)

 public:
  // The input-error number of "Text zu lang".
  static constexpr int kTextTooLong = 12;

  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CWMultiLineEdit::CreateUIObject; }

  // Columns per line and number of lines (0: no limit). The text is limited to
  // lines × (columns + 2) characters, room for a line break after each line.
  void SetLineLimits(int columns, int lines);
  int GetColumns() const { return m_columns; }
  int GetLineLimit() const { return m_lineLimit; }

  // Shows the stored lines as the field's text.
  void LoadLines(std::span<const CString> lines);
  // Writes the text into the stored lines and empties the rest: 0, or kTextTooLong when
  // the text needs more lines than the limit or the list holds (the lines written stay).
  int StoreLines(std::span<CString> lines);
  // Leaves a text that fits alone; one that needs more wrapped lines than the limit is cut
  // to the limit's lines (true).
  bool FitText(CString& text) override;

 protected:
  afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()

 private:
  int m_columns = 0;
  int m_lineLimit = 0;
};
