#pragma once
// Input errors: the one text shared by the program that a control sets when it refuses
// its text, and the numbered messages the framework reports on the status line or
// acknowledges in a box.

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/FeldInhalt.h"
#include "platform/mfc/String.h"

class CUICtrl;

void SetInputErrorText(std::string_view text);
CString GetInputErrorText();
// The text as the error of a field: "<caption>: <text>" when its description has a
// caption (a table column's header), else the text.
CString NamedInputError(const CUICtrl* description, const CString& text);

// The message of an input-error code (-1 to 12); any other code is "Eingabefehler".
CString InputErrorMessage(int code);

// Sends the message of the code on the status line (status channel of the thread's pipe).
void ReportInputErrorMessage(int code);
// Sends it as an acknowledgement ("&OK"); answers the chosen index.
int AcknowledgeInputErrorMessage(int code);

// Texts for checks and reads that fail without a text of their own.
inline constexpr const char* kTextInputError = "Eingabefehler";
inline constexpr const char* kTextFormatWrong = "Format nicht korrekt";
inline constexpr const char* kTextValueUnreadable = "pwnd->Wert konnte nicht korrekt gelesen werden";
inline constexpr const char* kTextNumberOutOfRange = "Zahl ausserhalb des Wertebereichs";

// The input-error code of a third decimal in a field of hundredths.
inline constexpr int kOnlyTwoDecimals = 8;

// Why a text is no value of field type 32 (hundredths in 32 bits), or null when it is one:
// blanks around a sign, digits and one decimal mark ("." or ","), nothing else (no
// exponent) and at most two decimals ("Nur 2 Nachkommastellen erlaubt": "0.175" is not
// taken as 0.18).
const char* FixpunktTextError(std::string_view text);
// The hundredths of a value typed into a type-32 field, 0 when it is empty; none, with the
// input error text set, when its text is no such value.
std::optional<int32_t> ReadFixpunktInput(const CFeldInhalt& value);
