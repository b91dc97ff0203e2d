#pragma once
// Input errors: the one text shared by the program that a control sets when it refuses
// its text, and the numbered messages the framework reports on the status line or
// acknowledges in a box.

#include <string_view>

#include "platform/mfc/String.h"

void SetInputErrorText(std::string_view text);
CString GetInputErrorText();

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
