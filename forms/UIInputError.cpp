#include "forms/UIInputError.h"

#include <mutex>

#include "base/MsgPipe.h"


namespace {

struct SharedText {
  std::mutex lock;
  CString text;
};

SharedText& InputError() {
  static SharedText shared;
  return shared;
}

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

CString InputErrorMessage(int code) {
  if (code < kFirstCode || code > kLastCode) return kTextInputError;
  return kMessages[code - kFirstCode];
}

void ReportInputErrorMessage(int code) {
  CTMsgPipeHandler::GetCurrent().StatusText("%s", InputErrorMessage(code).GetString());
}

int AcknowledgeInputErrorMessage(int code) {
  return CTMsgPipeHandler::GetCurrent().Acknowledge("%s", InputErrorMessage(code).GetString());
}
