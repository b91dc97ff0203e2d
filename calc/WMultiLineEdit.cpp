/*
 * Keeps a multi-line edit field within a column and line limit, and converts between its text and
 * a fixed list of stored lines. SetLineLimits sets both limits and the control's character cap,
 * and OnChar refuses keystrokes that would overfill the field while typing. LoadLines joins the
 * stored lines, where a trailing backslash joins a line to the next, cuts the result with FitText
 * and shows it. StoreLines splits the text back and breaks over-long lines with a backslash
 * continuation. Stored lines are in the OEM code page and the window text in the ANSI one, so each
 * direction converts.
 */
#include "calc/WMultiLineEdit.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "base/OemText.h"
#include "base/TextWrap.h"
#include "base/Tone.h"

IMPLEMENT_DYNCREATE(CWMultiLineEdit, CQVMultiLineEdit)

BEGIN_MESSAGE_MAP(CWMultiLineEdit, CQVMultiLineEdit)
  ON_WM_CHAR()
END_MESSAGE_MAP()

namespace {

// Wrapping without a column width.
constexpr int kUnlimitedWidth = 100000;

}  // namespace

CUIWnd* CWMultiLineEdit::CreateUIObject() { return new CWMultiLineEdit; }

void CWMultiLineEdit::SetLineLimits(int columns, int lines) {
  m_columns = columns;
  m_lineLimit = lines;
  // The cap reaches the control only when the window already exists; for 76 columns and 5 lines it
  // is 5 × 78 = 390 characters.
  if (m_hWnd) SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(lines * (columns + 2)));
}

void CWMultiLineEdit::OnChar(UINT ch, UINT repeat, UINT flags) {
  // Only Return and printable characters can overfill the field: the other control
  // characters are editing commands (copy, paste, undo) and always pass.
  bool refused = false;
  if (ch == '\r')
    refused = m_lineLimit > 0 && SendMessage(EM_LINEFROMCHAR, INT_MAX) >= m_lineLimit - 1;
  else if (ch >= 0x20)
    refused = m_columns > 0 && SendMessage(EM_LINELENGTH, static_cast<WPARAM>(-1)) >= m_columns;
  if (refused) {
    // A refused key is dropped with a tone and never reaches the base class.
    PlayTone(0);
    return;
  }
  CQVMultiLineEdit::OnChar(ch, repeat, flags);
}

bool CWMultiLineEdit::FitText(CString& text) {
  if (m_lineLimit <= 0) return false;
  const int width = m_columns > 0 ? m_columns : kUnlimitedWidth;
  CStringArray wrapped;
  WrapTextToArray(text, wrapped, width, width);
  if (wrapped.GetSize() <= m_lineLimit) return false;
  CString kept;
  for (int i = 0; i < m_lineLimit; ++i) {
    if (i > 0) kept += "\n";
    kept += wrapped[i];
  }
  text = kept;
  return true;
}

void CWMultiLineEdit::LoadLines(std::span<const CString> lines) {
  CString text;
  for (size_t i = 0; i < lines.size(); ++i) {
    // A line ending in a backslash is joined to the next without a break: "abc\" and "def" give
    // "abcdef".
    text += m_columns > 0 ? lines[i].Left(m_columns) : lines[i];
    if (!text.IsEmpty() && text[text.GetLength() - 1] == '\\')
      text.Delete(text.GetLength() - 1);
    else if (i + 1 < lines.size())
      text += "\n";
  }
  // Drops the breaks of trailing empty lines.
  text.TrimRight('\n');
  FitText(text);
  // The edit control needs CRLF breaks.
  text.Replace("\n", "\r\n");
  OemToAnsiEuro(text);
  SetWindowText(text);
}

int CWMultiLineEdit::StoreLines(std::span<CString> lines) {
  CString text;
  GetWindowText(text);
  text.Remove('\r');
  AnsiToOemEuro(text);

  // A line limit of 0 leaves the span's size as the only bound.
  const size_t limit = std::min(lines.size(), static_cast<size_t>(m_lineLimit > 0 ? m_lineLimit : INT_MAX));
  size_t k = 0;
  auto put = [&](const CString& line) {
    if (k >= limit) return false;
    lines[k++] = line;
    return true;
  };
  int pos = 0;
  const std::string_view all = text;
  // "<=" keeps a last empty piece: "a\n" yields "a" and "", and an empty text yields one empty
  // line.
  while (pos <= text.GetLength()) {
    const size_t end = std::min(all.find('\n', static_cast<size_t>(pos)), all.size());
    CString line = text.Mid(pos, static_cast<int>(end) - pos);
    pos = static_cast<int>(end) + 1;
    // With 76 columns a 160-character line is stored as 75 characters plus "\", again 75 plus "\",
    // then 10.
    while (m_columns > 1 && line.GetLength() > m_columns) {
      if (!put(line.Left(m_columns - 1) + "\\")) return kTextTooLong;
      line = line.Mid(m_columns - 1);
    }
    if (!put(line)) return kTextTooLong;
  }
  // Stored lines past the text are emptied.
  for (; k < lines.size(); ++k) lines[k].Empty();
  return 0;
}
