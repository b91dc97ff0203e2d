/*
 * Keeps the run's variable table behind one pointer that InitScriptVariables creates and
 * FreeScriptVariables drops; the variable and list accessors reach it through Table(). Each setter
 * ends in SetScriptValue, which records a slot's old value the first time the slot changes after
 * the innermost open save. RestoreScriptVariables can then undo a position call by replaying those
 * records backwards. The same table carries the called position names, the booking extras and the
 * two number-format characters read at creation.
 */
#include "engine/ScriptVariable.h"

#include <algorithm>
#include <array>
#include <memory>

#include "base/Betrag.h"
#include "base/OemText.h"
#include "engine/RunError.h"
#include "engine/ScriptServices.h"
#include "platform/runtime/Format.h"

namespace {

struct KeptValue {
  int index;
  ScriptWert value;
};

struct RunVariables {
  std::array<ScriptWert, 27> values;
  // The values as they were before their first change after each open save, innermost
  // last, and for each open save the variables kept since it.
  std::vector<KeptValue> kept;
  // One bitmask per open save, with bit i set once variable i has been kept for that save; all 27
  // variables fit in 32 bits.
  std::vector<uint32_t> keptSince;
  std::vector<std::string> callNames;
  std::vector<std::pair<std::string, std::string>> bookingExtras;
  char decimalPoint = 0;
  char thousandsSeparator = 0;
};

// Constant-initialised, so reading it needs no guard: it is read for every variable access.
std::unique_ptr<RunVariables> current;

std::unique_ptr<RunVariables>& Current() { return current; }

// Outside a run there is no table: setters then change nothing and every variable reads
// as undefined.
RunVariables& Table() {
  if (Current()) [[likely]] return *Current();
  static RunVariables none;
  // Resetting on every call keeps one access's writes from being read by the next access outside a
  // run.
  none = RunVariables{};
  return none;
}

int IndexOf(char letter) {
  const int index = ScriptVariableIndex(letter);
  if (index < 0) ThrowScriptError("kein Variablenname");
  return index;
}

const ScriptWert& Slot(char letter) { return Table().values[IndexOf(letter)]; }

char FirstCharacter(std::string_view key) {
  const std::string value = GetTemplateEnvironment().GetInstallationString(key);
  return value.empty() ? 0 : value[0];
}

}  // namespace

int ScriptVariableIndex(char letter) {
  if (letter >= 'a' && letter <= 'z') return letter - 'a';
  if (letter == kResultVariable) return 26;
  return -1;
}

void InitScriptVariables() {
  Current() = std::make_unique<RunVariables>();
  Current()->decimalPoint = FirstCharacter("DEZPKT");
  Current()->thousandsSeparator = FirstCharacter("DEZSEP");
}

void FreeScriptVariables() { Current().reset(); }

bool ScriptVariablesExist() { return Current() != nullptr; }

void SetScriptValue(char letter, ScriptWert value) {
  const int index = IndexOf(letter);
  RunVariables& table = Table();
  if (!table.keptSince.empty()) {
    uint32_t& kept = table.keptSince.back();
    // Only the innermost save records, and only once per variable: setting b three times after a
    // save keeps just the value b had before the first set.
    if ((kept & (1U << index)) == 0) {
      kept |= 1U << index;
      table.kept.push_back({index, table.values[index]});
    }
  }
  table.values[index] = std::move(value);
}

void SetScriptNumber(char letter, double value) { SetScriptValue(letter, ScriptWert::OfNumber(value)); }

void SetScriptBetrag(char letter, int64_t cents) { SetScriptNumber(letter, static_cast<double>(cents) / 100); }

void SetScriptGeld(char letter, const CBetrag& money) {
  CBetrag converted = money;
  // When the program's current currency is the euro the amount converts to euro, otherwise to DM,
  // before its cents are stored.
  if (g_currentCurrency[0] == CBetrag::kEuro) converted.ToEuro();
  else converted.ToDM();
  SetScriptBetrag(letter, converted.GetAmount());
}

void SetScriptString(char letter, std::string_view text) { SetScriptValue(letter, ScriptWert::OfText(std::string(text))); }

void SetScriptCString(char letter, std::string_view text) {
  CString oem(text);
  AnsiToOemEuro(oem);
  SetScriptString(letter, oem);
}

void ClearScriptVariable(char letter) { SetScriptNumber(letter, 0); }

const ScriptWert& GetScriptValue(char letter) {
  const ScriptWert& value = Slot(letter);
  if (value.kind == ScriptWert::Undefined) ThrowScriptError(qv::Format("Variable %c nicht definiert", letter));
  return value;
}

ScriptWert PeekScriptValue(char letter) { return Slot(letter); }

double GetScriptNumber(char letter) {
  const ScriptWert& value = GetScriptValue(letter);
  if (!value.IsNumber()) ThrowScriptError(qv::Format("Variable %c muss Zahl enthalten", letter));
  return value.number;
}

ScriptVariablesMark SaveScriptVariables() {
  RunVariables& table = Table();
  table.keptSince.push_back(0);
  // The mark is the kept-record count and the index of the new bitmask, so restoring to it ends
  // this save and every later one.
  return {table.kept.size(), table.keptSince.size() - 1};
}

void RestoreScriptVariables(ScriptVariablesMark mark) {
  RunVariables& table = Table();
  while (table.kept.size() > mark.kept) {
    // Records are replayed newest first, so a variable kept by several nested saves ends with the
    // value it had before the outermost of them.
    table.values[table.kept.back().index] = std::move(table.kept.back().value);
    table.kept.pop_back();
  }
  // The guard stops resize from adding bitmasks when an outer restore has already ended these
  // saves.
  if (table.keptSince.size() > mark.depth) table.keptSince.resize(mark.depth);
}

void PushCallName(std::string_view name) { Table().callNames.emplace_back(name); }

void PopCallName() {
  if (!Table().callNames.empty()) Table().callNames.pop_back();
}

bool IsOnCallNameList(std::string_view name) {
  return std::ranges::find(Table().callNames, name) != Table().callNames.end();
}

void AddBookingExtra(std::string_view key, std::string_view value) {
  Table().bookingExtras.emplace_back(std::string(key), std::string(value));
}

const std::vector<std::pair<std::string, std::string>>& GetBookingExtras() { return Table().bookingExtras; }

// These read the live table only, so outside a run they answer 0 instead of reading the scratch
// table.
char ScriptDecimalPoint() { return Current() ? Current()->decimalPoint : 0; }

char ScriptThousandsSeparator() { return Current() ? Current()->thousandsSeparator : 0; }
