/*
 * Keeps the program's one input-error text behind a mutex, and maps input-error codes -1 to 12 to
 * message texts by offsetting the code into a table. Reports go out through the current thread's
 * message pipe, either as status text or as an acknowledgement. It also checks and reads
 * hundredths fields, rejecting text that is not a plain fixed-point number with at most two
 * decimals.
 */
#include "forms/UIInputError.h"

#include <mutex>

#include "base/Fixpunkt.h"
#include "base/MsgPipe.h"
#include "forms/UICtrl.h"


namespace {

struct SharedText {
  std::mutex lock;
  CString text;
};

SharedText& InputError() {
  // The function-local static is created on first use, and returning the text by value copies it
  // while the lock is held.
  static SharedText shared;
  return shared;
}

// The table is indexed by code - kFirstCode: code -1 is index 0 and code 0 is the empty entry. Its
// 14 entries match the range -1 to 12.
constexpr const char* kMessages[] = {
    "Feld darf nicht leer sein",
    "",
    "Feld existiert nicht",
    "Feld ist nicht lesbar",
    "Datum ist falsch geschrieben",
    "Nicht existierendes Datum",
    "Datum ausserhalb G\xFCltigkeitsbereich",
    "Keine ganze Zahl",
    "Keine Festkommazahl",
    "Nur 2 Nachkommastellen erlaubt",
    "Zahl falsch geschrieben",
    "Ende der Eingabedatei",
    "Ung\xFCltiger Wert in Auswahlfeld",
    "Text zu lang",
};
constexpr int kFirstCode = -1;
constexpr int kLastCode = 12;
constexpr int kNotAFixedPoint = 7;
constexpr size_t kFixpunktDecimals = 2;

}  // namespace

void SetInputErrorText(std::string_view text) {
  SharedText& shared = InputError();
  std::lock_guard guard(shared.lock);
  shared.text = CString(text);
}

CString GetInputErrorText() {
  SharedText& shared = InputError();
  std::lock_guard guard(shared.lock);
  return shared.text;
}

CString NamedInputError(const CUICtrl* description, const CString& text) {
  if (!description || description->GetText().IsEmpty()) return text;
  return description->GetText() + ": " + text;
}

CString InputErrorMessage(int code) {
  // Any code outside the table, such as 13, returns the general text.
  if (code < kFirstCode || code > kLastCode) return kTextInputError;
  return kMessages[code - kFirstCode];
}

void ReportInputErrorMessage(int code) {
  CTMsgPipeHandler::GetCurrent().StatusText("%s", InputErrorMessage(code).GetString());
}

int AcknowledgeInputErrorMessage(int code) {
  return CTMsgPipeHandler::GetCurrent().Acknowledge("%s", InputErrorMessage(code).GetString());
}

const char* FixpunktTextError(std::string_view text) {
  const char* notAFixedPoint = kMessages[kNotAFixedPoint - kFirstCode];
  const size_t first = text.find_first_not_of(" \t");
  // Empty or all-blank text is not a fixed-point number.
  if (first == std::string_view::npos) return notAFixedPoint;
  const std::string_view number = text.substr(first, text.find_last_not_of(" \t") + 1 - first);
  // One optional sign, then a run of digits. The lambda returns the length of that run.
  size_t at = number.front() == '+' || number.front() == '-' ? 1 : 0;
  const auto digitsFrom = [&number](size_t from) {
    size_t end = from;
    while (end < number.size() && number[end] >= '0' && number[end] <= '9') ++end;
    return end - from;
  };
  const size_t units = digitsFrom(at);
  at += units;
  size_t decimals = 0;
  if (at < number.size() && (number[at] == '.' || number[at] == ',')) {
    decimals = digitsFrom(++at);
    at += decimals;
  }
  // Anything else (an exponent, a second mark, a blank inside) is no such number.
  if (at != number.size() || units + decimals == 0) return notAFixedPoint;
  // "0.175" has three decimals and fails here with code 8's message.
  if (decimals > kFixpunktDecimals) return kMessages[kOnlyTwoDecimals - kFirstCode];
  // Text that passes the checks but that ScanHundredths yields nothing for is reported as out of
  // range.
  return ScanHundredths(number) ? nullptr : kTextNumberOutOfRange;
}

std::optional<int32_t> ReadFixpunktInput(const CFeldInhalt& value) {
  // An empty field reads 0 without any check.
  if (value.IsEmpty()) return 0;
  const CString text = value.GetText();
  const std::string_view view(text.GetString(), static_cast<size_t>(text.GetLength()));
  // The check runs first so the error text is set; the untrimmed text is then scanned again for
  // the value.
  if (const char* error = FixpunktTextError(view)) {
    SetInputErrorText(error);
    return std::nullopt;
  }
  return ScanHundredths(view);
}
