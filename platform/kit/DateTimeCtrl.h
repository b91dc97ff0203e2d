#pragma once
// SECDateTimeCtrl: a date shown in fields (day, month, year, weekday and literal text)
// after a pattern, edited field by field, with a popup month calendar.
//
// Patterns: d, dd (day), M, MM (month), MMM, MMMM (month name), yy, yyyy (year), ddd,
// dddd (weekday, never editable); text between single quotes and every other character
// is literal. Format 1 is "dd.MM.yyyy", 2 "dddd, d. MMMM yyyy", 3 the pattern given.
//
// Editing: digits fill the current field; a full field or the separator after it moves
// on (kAdvanceOnFull); Left and Right move between fields (kArrowKeys); Up and Down step
// the field; letters choose a month by its name's beginning; Backspace removes a digit.
// Two-digit years mean 2000-2027 below 28 and 1928-1999 from 28. With kTabKeys, Tab
// leaves the control only from the last field and Shift+Tab only from the first.
// A field's digits count once it is left, or on CommitField.
//
// The value is empty while every field is empty, valid when all are filled and the date
// exists, else invalid. NotifyChanged and OnFieldChanged come only from user edits.
// EM_SETREADONLY stops editing and the calendar.
//
// Calendar: F4 or Alt+Down opens it. A chosen date comes back as kDateChosenMessage
// (lParam: const double*, the OLE date), then the calendar closes; every close sends
// kCalendarClosedMessage.

#include <optional>
#include <string>
#include <vector>

#include "platform/mfc/Wnd.h"

class SECMonthCalendar;

class SECDateTimeCtrl : public CWnd {
  DECLARE_DYNAMIC(SECDateTimeCtrl)

 public:
  enum FormatType { kShortDate = 1, kLongDate = 2, kCustom = 3 };
  enum Status { kValid = 0, kInvalid = 1, kEmpty = 2 };
  enum Option : DWORD {
    kAdvanceOnFull = 0x01,
    kArrowKeys = 0x02,
    kTabKeys = 0x04,
  };
  enum FieldKind { kLiteral, kDay, kMonth, kYear, kWeekday };
  struct Field {
    FieldKind kind = kLiteral;
    int width = 0;        // letters of the pattern
    std::string literal;  // the text of a literal field
    bool IsEditable() const { return kind == kDay || kind == kMonth || kind == kYear; }
  };
  // OnFieldChanged codes.
  static constexpr int kFieldMoved = 1;
  static constexpr int kFieldTyped = 10;

  static constexpr UINT kDateChosenMessage = 0x602;
  static constexpr UINT kCalendarClosedMessage = 0x603;

  SECDateTimeCtrl();
  ~SECDateTimeCtrl() override;

  using CWnd::Create;
  BOOL Create(DWORD style, DWORD exStyle, const RECT& rect, CWnd* parent, UINT id);

  void SetFormat(FormatType type, const CString& pattern = CString());
  FormatType GetFormatType() const { return m_formatType; }
  void EnableOptions(DWORD options, bool on);
  bool HasOption(DWORD option) const { return (m_options & option) == option; }

  // Every field empty, shown with the placeholder.
  void SetEmpty(char placeholder = '_');
  // False, changing nothing, for a day that does not exist.
  bool SetDate(int year, int month, int day);
  // Days since 30.12.1899; false outside the years 100 to 9999.
  bool SetOleDate(double date);
  Status GetStatus() const;
  // Only while valid.
  bool GetDate(int& year, int& month, int& day) const;
  std::optional<double> GetOleDate() const;

  const std::vector<Field>& GetFields() const { return m_fields; }
  int GetCurrentField() const { return m_current; }
  // The index of the editable field at that position among the editable ones, or -1.
  int EditableField(int position) const;
  void SetCurrentField(int index);
  // The digits typed into the current field count now.
  void CommitField();
  CString GetDisplayText() const;
  // Client rectangle of a field (for clicks).
  CRect FieldRect(int index) const;

  void OpenCalendar();
  SECMonthCalendar* GetCalendar() const { return m_calendar; }
  bool IsReadOnly() const;

  static std::optional<double> ToOleDate(int year, int month, int day);
  static bool FromOleDate(double date, int& year, int& month, int& day);
  static bool DateExists(int year, int month, int day);

 protected:
  // A user edit changed the value: EN_CHANGE to the parent.
  virtual void NotifyChanged();
  // A user typed into a field (kFieldTyped) or moved to another (kFieldMoved).
  virtual void OnFieldChanged(int /*code*/, int /*field*/, int /*previous*/) {}

  // The kit's part of the calendar messages.
  void TakeChosenDate(LPARAM lParam);
  void ForgetCalendar() { m_calendar = nullptr; }

  afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnSetFocus(CWnd* oldWnd);
  afx_msg void OnKillFocus(CWnd* newWnd);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnPaint();
  afx_msg void OnDestroy();
  afx_msg LRESULT OnGetDlgCode(WPARAM, LPARAM lParam);
  afx_msg LRESULT OnSetReadOnly(WPARAM readOnly, LPARAM);
  afx_msg LRESULT OnSetFont(WPARAM font, LPARAM redraw);
  afx_msg LRESULT OnGetFont(WPARAM, LPARAM);
  afx_msg LRESULT OnDateChosen(WPARAM, LPARAM lParam);
  afx_msg LRESULT OnCalendarClosed(WPARAM, LPARAM);

  DECLARE_MESSAGE_MAP()

 private:
  static constexpr int kNone = -1;

  int& PartOf(FieldKind kind);
  int PartOf(FieldKind kind) const;
  static int MaxDigits(const Field& field);
  std::string FieldText(int index) const;
  bool FieldContains(int index, CPoint point) const;
  // Moves to the next (+1) or previous (-1) editable field; false at the end.
  bool MoveField(int direction);
  void StepField(int delta);
  void TypeDigit(char digit);
  void TypeLetter(char letter);
  void Backspace();
  // The value changed by the user: repaint and tell.
  void Changed();
  void SetParts(int year, int month, int day);

  FormatType m_formatType = kShortDate;
  std::vector<Field> m_fields;
  DWORD m_options = 0;
  char m_placeholder = '_';
  int m_day = kNone;
  int m_month = kNone;
  int m_year = kNone;
  int m_current = 0;
  std::string m_typed;        // digits typed into the current field, not yet counted
  std::string m_monthPrefix;  // letters typed into a month name
  HFONT m_font = nullptr;
  SECMonthCalendar* m_calendar = nullptr;
};
