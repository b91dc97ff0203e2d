#pragma once
// The values of the template language and its 27 variables a to z and ä (the byte 0xE4),
// which live for one procedure run. Providers hand calculation data to the script through
// the setters; texts of the script are in code page 850.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CBetrag;

inline constexpr char kResultVariable = '\xE4';  // ä

struct ScriptWert {
  enum Kind : int32_t { Undefined = 0, Number = 1, OwnedText = 2, ShortText = 3 };

  Kind kind = Undefined;
  double number = 0;
  std::string text;  // a text of fewer than 16 bytes stays inside the string (no allocation)

  static ScriptWert OfNumber(double value) { return {Number, value, {}}; }
  static ScriptWert OfText(std::string value) {
    const Kind kind = value.size() < 16 ? ShortText : OwnedText;
    return {kind, 0, std::move(value)};
  }
  bool IsNumber() const { return kind == Number; }
  bool IsText() const { return kind == OwnedText || kind == ShortText; }
};

// The index of a variable letter ('a'..'z' 0..25, ä 26), or -1.
int ScriptVariableIndex(char letter);

// Creates the table with every variable undefined, empties the call-name list and the
// booking extras, and reads the decimal character and thousands separator (the first
// characters of the installation keys DEZPKT and DEZSEP).
void InitScriptVariables();
void FreeScriptVariables();
bool ScriptVariablesExist();

void SetScriptNumber(char letter, double value);
// Cents: the variable holds cents / 100.
void SetScriptBetrag(char letter, int64_t cents);
// Money: converted to the program's currency first.
void SetScriptGeld(char letter, const CBetrag& money);
void SetScriptString(char letter, std::string_view text);
// A program text (code page 1252) stored in the script's code page 850, the euro kept.
void SetScriptCString(char letter, std::string_view text);
void ClearScriptVariable(char letter);
void SetScriptValue(char letter, ScriptWert value);

// The variable's value; the run errors "Variable %c nicht definiert" for an undefined one.
const ScriptWert& GetScriptValue(char letter);
// The value as it is, also undefined.
ScriptWert PeekScriptValue(char letter);
// The run error "Variable %c muss Zahl enthalten" for a text.
double GetScriptNumber(char letter);

// All 27 values, saved and restored around a position call. A save keeps each variable's
// value only when it first changes after the save (a call changes few of them); saves nest,
// and restoring one also ends the saves made after it.
struct ScriptVariablesMark {
  size_t kept = 0;
  size_t depth = 0;
};
ScriptVariablesMark SaveScriptVariables();
void RestoreScriptVariables(ScriptVariablesMark mark);

// The names of the positions being run through $P, $*, $PVOR and $*VOR, innermost last.
void PushCallName(std::string_view name);
void PopCallName();
bool IsOnCallNameList(std::string_view name);

// Key and value pairs the booking file lists among its own lines ("%s=%s"), in the order
// they were added.
void AddBookingExtra(std::string_view key, std::string_view value);
const std::vector<std::pair<std::string, std::string>>& GetBookingExtras();

// The decimal character and thousands separator of printed numbers; 0 when not set.
char ScriptDecimalPoint();
char ScriptThousandsSeparator();
