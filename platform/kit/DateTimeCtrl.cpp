/*
 * A date edit that draws itself from a pattern split into day, month, weekday, year and literal
 * fields. Typed digits collect in m_typed for the current field and are written into the day,
 * month or year part when the field is full or left, a separator is typed, or the focus goes;
 * letters choose a month by its name, and Up and Down step the part. A change a user commits
 * repaints and sends EN_CHANGE to the parent unless WS_EX_NOPARENTNOTIFY is set; dates set from
 * code only repaint. Dates convert to OLE serial days through day counts from 1970-01-01. A month
 * calendar popup, opened with F4 or Alt+Down, returns the chosen date through private messages.
 */
#include "platform/kit/DateTimeCtrl.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/kit/MonthCalendar.h"
#include "platform/runtime/DateNames.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/Paint.h"
#include "platform/win32/TextDrawing.h"

IMPLEMENT_DYNAMIC(SECDateTimeCtrl, CWnd)

BEGIN_MESSAGE_MAP(SECDateTimeCtrl, CWnd)
  ON_WM_CHAR()
  ON_WM_KEYDOWN()
  ON_WM_SYSKEYDOWN()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_LBUTTONDOWN()
  ON_WM_PAINT()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_GETDLGCODE, &SECDateTimeCtrl::OnGetDlgCode)
  ON_MESSAGE(EM_SETREADONLY, &SECDateTimeCtrl::OnSetReadOnly)
  ON_MESSAGE(WM_SETFONT, &SECDateTimeCtrl::OnSetFont)
  ON_MESSAGE(WM_GETFONT, &SECDateTimeCtrl::OnGetFont)
  ON_MESSAGE(SECDateTimeCtrl::kDateChosenMessage, &SECDateTimeCtrl::OnDateChosen)
  ON_MESSAGE(SECDateTimeCtrl::kCalendarClosedMessage, &SECDateTimeCtrl::OnCalendarClosed)
END_MESSAGE_MAP()

namespace {

constexpr const char* kShortPattern = "dd.MM.yyyy";
constexpr const char* kLongPattern = "dddd, d. MMMM yyyy";
// Left pixel offset of the first field; OnPaint and FieldRect both start from it, so hit tests
// match the drawing.
constexpr int kTextMargin = 2;
// OLE dates cover the years 100 to 9999.
constexpr int kFirstOleYear = 100;
constexpr int kLastOleYear = 9999;
// Two-digit years below this are in the 2000s, the others in the 1900s.
constexpr int kCenturyPivot = 28;

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
int64_t DaysFromCivil(int year, int month, int day) {
  // Counting years from March puts the leap day last; January and February belong to the year
  // before.
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // Traced for 1970-01-01: year 1969, era 4, yearOfEra 369, dayOfYear 306, dayOfEra 135080, and
  // 584388 + 135080 - 719468 gives 0.
  return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(int64_t days, int& year, int& month, int& day) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  // Takes back the leap days of the 4, 100 and 400 year cycles, so yearOfEra stays within 0 to
  // 399.
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  // Gives back the year taken from January and February in DaysFromCivil.
  year = static_cast<int>(yearOfEra + era * 400 + (month <= 2));
}

// Days from 1970-01-01 to the OLE date's day 0, 30.12.1899.
const int64_t kOleEpoch = DaysFromCivil(1899, 12, 30);

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Gregorian rule: 1900 is no leap year, 2000 is; month must lie in 1 to 12 because it indexes
  // kDays.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// The fields of a pattern; neighbouring literal characters make one field.
std::vector<SECDateTimeCtrl::Field> ParsePattern(const std::string& pattern) {
  std::vector<SECDateTimeCtrl::Field> fields;
  auto literal = [&](char ch) {
    // A new literal field starts only behind a non-literal one, so ", " and "." read as one field
    // each.
    if (fields.empty() || fields.back().kind != SECDateTimeCtrl::kLiteral) fields.push_back({});
    fields.back().literal += ch;
  };
  for (size_t i = 0; i < pattern.size();) {
    const char ch = pattern[i];
    // Text between quotes is literal; an empty pair adds nothing, and an unclosed quote takes the
    // rest of the pattern.
    if (ch == '\'') {
      const size_t end = pattern.find('\'', i + 1);
      const size_t stop = end == std::string::npos ? pattern.size() : end;
      for (size_t j = i + 1; j < stop; ++j) literal(pattern[j]);
      i = stop + 1;
      continue;
    }
    if (ch != 'd' && ch != 'M' && ch != 'y') {
      literal(ch);
      ++i;
      continue;
    }
    size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == ch) ++run;
    i += run;
    // Runs longer than four count as four: "d" and "dd" are days, "ddd" a weekday with a short
    // name, "dddd" its full name; a year of one or two letters has width 2, longer ones width 4.
    const int width = static_cast<int>(std::min<size_t>(run, 4));
    if (ch == 'd')
      fields.push_back({width >= 3 ? SECDateTimeCtrl::kWeekday : SECDateTimeCtrl::kDay, width, {}});
    else if (ch == 'M')
      fields.push_back({SECDateTimeCtrl::kMonth, width, {}});
    else
      fields.push_back({SECDateTimeCtrl::kYear, width <= 2 ? 2 : 4, {}});
  }
  return fields;
}

}  // namespace

// The control starts with the short pattern until SetFormat chooses another.
SECDateTimeCtrl::SECDateTimeCtrl() { m_fields = ParsePattern(kShortPattern); }

SECDateTimeCtrl::~SECDateTimeCtrl() {
  if (m_hWnd) DestroyWindow();
}

BOOL SECDateTimeCtrl::Create(DWORD style, DWORD exStyle, const RECT& rect, CWnd* parent, UINT id) {
  // A plain registered class; the control is always a child window.
  return CreateEx(exStyle, AfxRegisterWndClass(0), "", style | WS_CHILD, rect, parent, id);
}

// Dates.

std::optional<double> SECDateTimeCtrl::ToOleDate(int year, int month, int day) {
  if (!DateExists(year, month, day)) return std::nullopt;
  // kOleEpoch is -25569, so 1970-01-01 becomes 0 - (-25569) = 25569.
  return static_cast<double>(DaysFromCivil(year, month, day) - kOleEpoch);
}

bool SECDateTimeCtrl::FromOleDate(double date, int& year, int& month, int& day) {
  if (!std::isfinite(date)) return false;
  // The time is the fraction's size on either side of day 0, so the day counts toward zero.
  const double days = std::trunc(date);
  if (days < -657434 || days > 2958465) return false;  // 01.01.100 to 31.12.9999
  // A date of -1.25 truncates to -1, giving 29.12.1899.
  CivilFromDays(static_cast<int64_t>(days) + kOleEpoch, year, month, day);
  return true;
}

bool SECDateTimeCtrl::DateExists(int year, int month, int day) {
  // The month is checked before DaysInMonth reads kDays with it.
  return year >= kFirstOleYear && year <= kLastOleYear && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month);
}

// Format and value.

void SECDateTimeCtrl::SetFormat(FormatType type, const CString& pattern) {
  m_formatType = type;
  switch (type) {
    case kShortDate: m_fields = ParsePattern(kShortPattern); break;
    case kLongDate: m_fields = ParsePattern(kLongPattern); break;
    case kCustom: m_fields = ParsePattern(std::string(pattern.GetString(), static_cast<size_t>(pattern.GetLength()))); break;
  }
  // Digits typed for the old layout would land in the wrong field.
  m_typed.clear();
  // With no editable field the index 0 stays, and OnChar then refuses every key.
  m_current = EditableField(0) >= 0 ? EditableField(0) : 0;
  if (m_hWnd) Invalidate();
}

void SECDateTimeCtrl::EnableOptions(DWORD options, bool on) {
  if (on)
    m_options |= options;
  else
    m_options &= ~options;
}

// No check and no EN_CHANGE: the parts are stored as given, kNone included.
void SECDateTimeCtrl::SetParts(int year, int month, int day) {
  m_year = year;
  m_month = month;
  m_day = day;
  m_typed.clear();
  m_monthPrefix.clear();
  if (m_hWnd) Invalidate();
}

// The placeholder is drawn in place of every missing digit or name.
void SECDateTimeCtrl::SetEmpty(char placeholder) {
  m_placeholder = placeholder;
  SetParts(kNone, kNone, kNone);
}

// A date that does not exist is refused and the parts stay as they were.
bool SECDateTimeCtrl::SetDate(int year, int month, int day) {
  if (!DateExists(year, month, day)) return false;
  SetParts(year, month, day);
  return true;
}

bool SECDateTimeCtrl::SetOleDate(double date) {
  int year = 0, month = 0, day = 0;
  return FromOleDate(date, year, month, day) && SetDate(year, month, day);
}

// Any kind other than day and month maps to the year.
int& SECDateTimeCtrl::PartOf(FieldKind kind) { return kind == kDay ? m_day : kind == kMonth ? m_month : m_year; }

int SECDateTimeCtrl::PartOf(FieldKind kind) const {
  return kind == kDay ? m_day : kind == kMonth ? m_month : m_year;
}

// Only parts with an editable field count toward empty or filled.
SECDateTimeCtrl::Status SECDateTimeCtrl::GetStatus() const {
  bool anyFilled = false;
  bool allFilled = true;
  for (const Field& field : m_fields) {
    if (!field.IsEditable()) continue;
    if (PartOf(field.kind) == kNone)
      allFilled = false;
    else
      anyFilled = true;
  }
  if (!anyFilled) return kEmpty;
  // Every shown part filled is not enough: 31 with month 2 gives kInvalid, and so does a part
  // without a field left at kNone.
  return allFilled && DateExists(m_year, m_month, m_day) ? kValid : kInvalid;
}

bool SECDateTimeCtrl::GetDate(int& year, int& month, int& day) const {
  if (GetStatus() != kValid) return false;
  year = m_year;
  month = m_month;
  day = m_day;
  return true;
}

std::optional<double> SECDateTimeCtrl::GetOleDate() const {
  int year = 0, month = 0, day = 0;
  if (!GetDate(year, month, day)) return std::nullopt;
  return ToOleDate(year, month, day);
}

bool SECDateTimeCtrl::IsReadOnly() const { return m_hWnd && (GetStyle() & ES_READONLY); }

// Fields.

int SECDateTimeCtrl::EditableField(int position) const {
  // Answers the index in m_fields of the editable field numbered position, or -1 when there are
  // fewer.
  int seen = 0;
  for (size_t i = 0; i < m_fields.size(); ++i)
    if (m_fields[i].IsEditable() && seen++ == position) return static_cast<int>(i);
  return -1;
}

// Days and months take two digits, a year its width of 2 or 4.
int SECDateTimeCtrl::MaxDigits(const Field& field) { return field.kind == kYear ? field.width : 2; }

void SECDateTimeCtrl::SetCurrentField(int index) {
  if (index < 0 || index >= static_cast<int>(m_fields.size()) || !m_fields[static_cast<size_t>(index)].IsEditable())
    return;
  // Typed digits are committed to the old field before the index moves.
  CommitField();
  m_current = index;
  m_monthPrefix.clear();
  if (m_hWnd) Invalidate();
}

void SECDateTimeCtrl::CommitField() {
  if (m_typed.empty() || m_current >= static_cast<int>(m_fields.size())) return;
  const Field& field = m_fields[static_cast<size_t>(m_current)];
  int number = std::atoi(m_typed.c_str());
  // A two-digit year below 28 goes to the 2000s: "27" becomes 2027, "28" 1928, a single "5" 2005;
  // four typed digits stay as typed.
  if (field.kind == kYear && m_typed.size() <= 2) number += number < kCenturyPivot ? 2000 : 1900;
  m_typed.clear();
  int& part = PartOf(field.kind);
  // No range check happens here: a typed day of 45 is stored and GetStatus then reports kInvalid.
  if (part == number) {
    if (m_hWnd) Invalidate();
    return;
  }
  part = number;
  Changed();
}

// Searches from the current field in the direction for the next editable one.
bool SECDateTimeCtrl::MoveField(int direction) {
  for (int i = m_current + direction; i >= 0 && i < static_cast<int>(m_fields.size()); i += direction)
    if (m_fields[static_cast<size_t>(i)].IsEditable()) {
      const int previous = m_current;
      SetCurrentField(i);
      OnFieldChanged(kFieldMoved, i, previous);
      return true;
    }
  // At either end the typed digits are still committed, and false lets the caller leave the
  // control.
  CommitField();
  return false;
}

std::string SECDateTimeCtrl::FieldText(int index) const {
  const Field& field = m_fields[static_cast<size_t>(index)];
  if (field.kind == kLiteral) return field.literal;
  if (field.kind == kWeekday) {
    int year = 0, month = 0, day = 0;
    if (!GetDate(year, month, day)) return std::string(3, m_placeholder);
    // The remainder is negative before 1970, so 11 is added; 1970-01-01 gives 4, one day earlier
    // (-1) gives 3.
    const auto weekday = static_cast<size_t>(((DaysFromCivil(year, month, day) % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    const std::string_view name = qv::kWeekdayNames[weekday];
    // Width 3 shows the first two letters of the weekday name.
    return std::string(field.width == 3 ? name.substr(0, 2) : name);
  }
  if (index == m_current && !m_typed.empty())
    return m_typed + std::string(static_cast<size_t>(std::max(0, MaxDigits(field) - static_cast<int>(m_typed.size()))), m_placeholder);
  const int part = PartOf(field.kind);
  const bool name = field.kind == kMonth && field.width >= 3;
  // An empty month name field shows three placeholders, other fields one per digit.
  if (part == kNone) return std::string(name ? 3 : static_cast<size_t>(MaxDigits(field)), m_placeholder);
  // A month outside 1 to 12 falls through to the numeric form.
  if (name && part >= 1 && part <= 12) {
    const std::string_view text = qv::kMonthNames[static_cast<size_t>(part - 1)];
    return std::string(field.width == 3 ? text.substr(0, 3) : text);
  }
  char buffer[16];
  // A two-digit year shows the last two digits: 1999 shows "99".
  if (field.kind == kYear && field.width == 2)
    std::snprintf(buffer, sizeof buffer, "%02d", part % 100);
  else if (field.kind == kYear)
    std::snprintf(buffer, sizeof buffer, "%04d", part);
  else
    std::snprintf(buffer, sizeof buffer, field.width == 1 ? "%d" : "%02d", part);
  return buffer;
}

CString SECDateTimeCtrl::GetDisplayText() const {
  std::string text;
  for (size_t i = 0; i < m_fields.size(); ++i) text += FieldText(static_cast<int>(i));
  return CString(text.c_str());
}

// Measures every field up to index with the font OnPaint uses, so the rectangle matches the drawn
// text; it spans the full client height.
CRect SECDateTimeCtrl::FieldRect(int index) const {
  CRect client;
  GetClientRect(&client);
  HDC dc = ::GetDC(m_hWnd);
  HGDIOBJ previous = ::SelectObject(dc, m_font ? m_font : ::GetStockObject(DEFAULT_GUI_FONT));
  int left = kTextMargin;
  CRect rect;
  for (int i = 0; i <= index && i < static_cast<int>(m_fields.size()); ++i) {
    const std::string text = FieldText(i);
    SIZE size{};
    ::GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    rect = CRect(left, client.top, left + size.cx, client.bottom);
    left += size.cx;
  }
  ::SelectObject(dc, previous);
  ::ReleaseDC(m_hWnd, dc);
  return rect;
}

// Editing.

void SECDateTimeCtrl::Changed() {
  if (m_hWnd) Invalidate();
  NotifyChanged();
}

// EN_CHANGE goes to the parent as WM_COMMAND with the control id and handle.
void SECDateTimeCtrl::NotifyChanged() {
  if (GetExStyle() & WS_EX_NOPARENTNOTIFY) return;
  ::SendMessage(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), EN_CHANGE),
                reinterpret_cast<LPARAM>(m_hWnd));
}

void SECDateTimeCtrl::TypeDigit(char digit) {
  const Field& field = m_fields[static_cast<size_t>(m_current)];
  // A buffer already full starts over with this digit.
  if (static_cast<int>(m_typed.size()) >= MaxDigits(field)) m_typed.clear();
  m_typed += digit;
  Invalidate();
  OnFieldChanged(kFieldTyped, m_current, m_current);
  // A field not yet full waits for more digits or a separator: a day of "3" may still become "31".
  if (static_cast<int>(m_typed.size()) < MaxDigits(field)) return;
  // Moving with kAdvanceOnFull commits through SetCurrentField; without the option, or in the last
  // field, the digits are committed here.
  if (!HasOption(kAdvanceOnFull) || !MoveField(+1)) CommitField();
}

// Only month fields take letters; the month changes at once, not through m_typed.
void SECDateTimeCtrl::TypeLetter(char letter) {
  const Field& field = m_fields[static_cast<size_t>(m_current)];
  if (field.kind != kMonth) return;
  // Case-insensitive prefix search over the month names; the first month in calendar order that
  // fits wins.
  auto find = [](const std::string& prefix) {
    for (int month = 1; month <= 12; ++month) {
      const std::string_view name = qv::kMonthNames[static_cast<size_t>(month - 1)];
      if (name.size() < prefix.size()) continue;
      bool same = true;
      for (size_t i = 0; i < prefix.size() && same; ++i)
        same = std::tolower(static_cast<unsigned char>(name[i])) == std::tolower(static_cast<unsigned char>(prefix[i]));
      if (same) return month;
    }
    return 0;
  };
  m_typed.clear();
  // The letter first extends the prefix; if no name continues with it, the search starts again
  // from this letter alone.
  int month = find(m_monthPrefix + letter);
  if (month) {
    m_monthPrefix += letter;
  } else {
    // A letter that starts no name at all clears the prefix and changes nothing.
    m_monthPrefix = std::string(1, letter);
    month = find(m_monthPrefix);
  }
  if (!month) {
    m_monthPrefix.clear();
    return;
  }
  OnFieldChanged(kFieldTyped, m_current, m_current);
  if (m_month == month) return;
  m_month = month;
  Changed();
}

// Committing first makes the step apply to the value just typed.
void SECDateTimeCtrl::StepField(int delta) {
  CommitField();
  const Field& field = m_fields[static_cast<size_t>(m_current)];
  int& part = PartOf(field.kind);
  if (field.kind == kYear) {
    // An empty year starts at 2000; others are clamped to 100 to 9999.
    part = part == kNone ? 2000 : std::clamp(part + delta, kFirstOleYear, kLastOleYear);
  } else {
    const int last = field.kind == kMonth ? 12 : 31;
    // Days and months wrap: day 31 plus 1 gives (30 + 1 + 31) % 31 + 1 = 1, month 1 minus 1 gives
    // 12; days wrap at 31 in every month.
    part = part == kNone ? 1 : (part - 1 + delta + last) % last + 1;
  }
  Changed();
}

// Removes the last typed digit, or turns a committed part back into its typed digits less the
// last.
void SECDateTimeCtrl::Backspace() {
  m_monthPrefix.clear();
  if (!m_typed.empty()) {
    m_typed.pop_back();
    Invalidate();
    OnFieldChanged(kFieldTyped, m_current, m_current);
    return;
  }
  // A counted field goes back to its digits, less the last one.
  const Field& field = m_fields[static_cast<size_t>(m_current)];
  int& part = PartOf(field.kind);
  if (part == kNone) return;
  // A year 2024 becomes typed "202" and a two-digit year 1999 "9"; a day of 5 leaves an empty
  // buffer.
  m_typed = std::to_string(field.kind == kYear && field.width == 2 ? part % 100 : part);
  m_typed.pop_back();
  part = kNone;
  OnFieldChanged(kFieldTyped, m_current, m_current);
  // The part is now empty, so the parent hears of the change.
  Changed();
}

void SECDateTimeCtrl::OnChar(UINT ch, UINT, UINT) {
  // Keys are ignored while read only or when the current field takes no input.
  if (IsReadOnly() || m_fields.empty() || !m_fields[static_cast<size_t>(m_current)].IsEditable()) return;
  const char typed = static_cast<char>(ch);
  if (typed >= '0' && typed <= '9') {
    m_monthPrefix.clear();
    TypeDigit(typed);
  } else if (std::isalpha(static_cast<unsigned char>(typed)) || static_cast<unsigned char>(typed) >= 0xC0) {
    TypeLetter(typed);
  } else if (typed == '.' || typed == ',' || typed == '/' || typed == '-' || typed == ' ') {
    // The separator: the field is done.
    if (!HasOption(kAdvanceOnFull) || !MoveField(+1)) CommitField();
  }
}

// Arrows and Tab move between fields only with their options; F4 opens the calendar, which does
// its own checks.
void SECDateTimeCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (m_fields.empty()) return;
  switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
      if (HasOption(kArrowKeys)) MoveField(key == VK_LEFT ? -1 : +1);
      return;
    case VK_TAB:
      if (HasOption(kTabKeys)) MoveField(qv::IsKeyDown(VK_SHIFT) ? -1 : +1);
      return;
    case VK_UP:
    case VK_DOWN:
      // Up and Down change the part and are refused while read only, like Backspace.
      if (!IsReadOnly()) StepField(key == VK_UP ? +1 : -1);
      return;
    case VK_BACK:
      if (!IsReadOnly()) Backspace();
      return;
    case VK_F4: OpenCalendar(); return;
    default: CWnd::OnKeyDown(key, repeat, flags); return;
  }
}

// Alt+Down arrives as a system key.
void SECDateTimeCtrl::OnSysKeyDown(UINT key, UINT repeat, UINT flags) {
  if (key == VK_DOWN)
    OpenCalendar();
  else
    CWnd::OnSysKeyDown(key, repeat, flags);
}

LRESULT SECDateTimeCtrl::OnGetDlgCode(WPARAM, LPARAM lParam) {
  // The dialog hands arrows and characters to the control instead of using them itself.
  LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
  const MSG* msg = reinterpret_cast<const MSG*>(lParam);
  if (HasOption(kTabKeys) && msg && msg->message == WM_KEYDOWN && msg->wParam == VK_TAB) {
    // Tab stays inside until the last field, Shift+Tab until the first.
    const bool back = qv::IsKeyDown(VK_SHIFT);
    int next = m_current + (back ? -1 : 1);
    while (next >= 0 && next < static_cast<int>(m_fields.size()) && !m_fields[static_cast<size_t>(next)].IsEditable())
      next += back ? -1 : 1;
    // Tab is wanted only while another editable field lies that way, so from the last field Tab
    // leaves the control, matching MoveField.
    if (next >= 0 && next < static_cast<int>(m_fields.size())) code |= DLGC_WANTTAB;
  }
  return code;
}

void SECDateTimeCtrl::OnSetFocus(CWnd*) {
  Invalidate();
}

// Digits still being typed are committed when the focus leaves.
void SECDateTimeCtrl::OnKillFocus(CWnd*) {
  CommitField();
  Invalidate();
}

bool SECDateTimeCtrl::FieldContains(int index, CPoint point) const {
  const CRect rect = FieldRect(index);
  return ::PtInRect(&rect, point);
}

void SECDateTimeCtrl::OnLButtonDown(UINT, CPoint point) {
  // Clicking takes the focus first, so the new field shows highlighted.
  if (::GetFocus() != m_hWnd) ::SetFocus(m_hWnd);
  for (int i = 0; i < static_cast<int>(m_fields.size()); ++i)
    if (m_fields[static_cast<size_t>(i)].IsEditable() && FieldContains(i, point) && i != m_current) {
      const int previous = m_current;
      SetCurrentField(i);
      OnFieldChanged(kFieldMoved, i, previous);
      return;
    }
}

LRESULT SECDateTimeCtrl::OnSetReadOnly(WPARAM readOnly, LPARAM) {
  const DWORD style = GetStyle();
  ::SetWindowLong(m_hWnd, GWL_STYLE, static_cast<LONG>(readOnly ? style | ES_READONLY : style & ~ES_READONLY));
  return TRUE;
}

// Only the handle is kept; the font must outlive its use here.
LRESULT SECDateTimeCtrl::OnSetFont(WPARAM font, LPARAM redraw) {
  m_font = reinterpret_cast<HFONT>(font);
  if (redraw) Invalidate();
  return 0;
}

LRESULT SECDateTimeCtrl::OnGetFont(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(m_font); }

// Calendar.

void SECDateTimeCtrl::OpenCalendar() {
  // At most one calendar is open at a time.
  if (IsReadOnly() || m_calendar || !IsWindowEnabled()) return;
  // Typed digits are committed so GetDate sees them.
  CommitField();
  int year = 0, month = 0, day = 0;
  // Without a valid date the calendar opens on today's date taken from the system clock, counted
  // in UTC days.
  if (!GetDate(year, month, day)) {
    const std::chrono::year_month_day today{
        std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
    year = static_cast<int>(today.year());
    month = static_cast<int>(static_cast<unsigned>(today.month()));
    day = static_cast<int>(static_cast<unsigned>(today.day()));
  }
  CRect rect;
  GetWindowRect(&rect);
  auto* calendar = new SECMonthCalendar;
  m_calendar = calendar;
  // The popup gets the control's screen rectangle and handle; if creation fails it is deleted and
  // m_calendar cleared.
  if (!calendar->Create(rect, m_hWnd, year, month, day)) {
    m_calendar = nullptr;
    delete calendar;
  }
}

void SECDateTimeCtrl::TakeChosenDate(LPARAM lParam) {
  // lParam points to an OLE date; a null pointer or a date outside the range leaves the parts
  // unchanged.
  if (const auto* date = reinterpret_cast<const double*>(lParam)) SetOleDate(*date);
}

LRESULT SECDateTimeCtrl::OnDateChosen(WPARAM, LPARAM lParam) {
  TakeChosenDate(lParam);
  // SetOleDate only repaints, so EN_CHANGE is sent here for each chosen date.
  NotifyChanged();
  return 0;
}

LRESULT SECDateTimeCtrl::OnCalendarClosed(WPARAM, LPARAM) {
  ForgetCalendar();
  return 0;
}

void SECDateTimeCtrl::OnDestroy() {
  // m_calendar is cleared before the popup is destroyed, so it never points at a destroyed window.
  if (SECMonthCalendar* calendar = std::exchange(m_calendar, nullptr)) {
    calendar->ForgetControl();
    calendar->DestroyWindow();
  }
  CWnd::OnDestroy();
}

void SECDateTimeCtrl::OnPaint() {
  PAINTSTRUCT paint;
  HDC dc = ::BeginPaint(m_hWnd, &paint);
  RECT client;
  GetClientRect(&client);
  // The parent chooses the colours, as for an edit.
  auto brush = reinterpret_cast<HBRUSH>(::SendMessage(::GetParent(m_hWnd), IsReadOnly() || !IsWindowEnabled()
                                                                                ? WM_CTLCOLORSTATIC
                                                                                : WM_CTLCOLOREDIT,
                                                      reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(m_hWnd)));
  ::FillRect(dc, &client, brush ? brush : ::GetSysColorBrush(COLOR_WINDOW));
  // The same font as FieldRect, so the measured widths agree.
  HGDIOBJ previousFont = ::SelectObject(dc, m_font ? m_font : ::GetStockObject(DEFAULT_GUI_FONT));
  ::SetBkMode(dc, TRANSPARENT);
  // The current field is highlighted only while the control has the focus.
  const bool focused = ::GetFocus() == m_hWnd;
  int left = kTextMargin;
  for (int i = 0; i < static_cast<int>(m_fields.size()); ++i) {
    const std::string text = FieldText(i);
    SIZE size{};
    ::GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    // Each field is placed at the running width of those before it, as FieldRect computes.
    RECT rect{left, client.top, left + size.cx, client.bottom};
    if (focused && i == m_current) {
      ::FillRect(dc, &rect, ::GetSysColorBrush(COLOR_HIGHLIGHT));
      const COLORREF previousColour = ::SetTextColor(dc, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
      ::DrawText(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      ::SetTextColor(dc, previousColour);
    } else {
      ::DrawText(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    left += size.cx;
  }
  ::SelectObject(dc, previousFont);
  ::EndPaint(m_hWnd, &paint);
}
