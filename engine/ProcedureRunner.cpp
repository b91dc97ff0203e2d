#include "engine/ProcedureRunner.h"

#include <cmath>
#include <exception>
#include <string>

#include "base/NumberFunctions.h"
#include "engine/ExpressionEvaluator.h"
#include "engine/OutputSink.h"
#include "engine/RunError.h"
#include "engine/ScriptServices.h"
#include "engine/ScriptVariable.h"
#include "engine/TemplateFile.h"
#include "platform/mfc/Exception.h"

namespace {

int nestingLevel = -1;

// The column's text at the current level: the position's block, else the column's
// default text, else (column 0 only) the position's name; "$" items expanded.
void SetColumnText(const RtxPosition& position, int mask) {
  std::string_view text = position.blocks[mask] ? std::string_view(*position.blocks[mask])
                                                : std::string_view(GetMaskDefinition(mask).defaultText);
  if (!position.blocks[mask] && text.empty() && mask == 0) text = position.name;
  // Most column texts hold no "$" item (most are empty): they are taken as they are.
  if (text.find('$') == std::string_view::npos) rdSetMaskText(text, nestingLevel, mask);
  else rdSetMaskText(InterpolateText(text, position.name), nestingLevel, mask);
}

void Book(const RtxPosition& position, int64_t cents) {
  const std::string& konto = *position.konto;
  CurrentErrorFrame().Set(position.name, konto);
  const ScriptWert account = EvalScriptExpression(konto);
  if (!account.IsNumber()) ThrowScriptError("QV-Konto muss Zahl enthalten: " + konto);
  if (account.number != std::trunc(account.number) || std::fabs(account.number) > INT32_MAX)
    ThrowScriptError("ung\xFCltiges QV-Konto: " + konto);
  GetDocumentBookkeeping().Buche(static_cast<int32_t>(account.number), cents, position.flags & kRtxKontoClear);
}

}  // namespace

int CurrentNestingLevel() { return nestingLevel; }

double CallRtxPosition(std::string_view name, int index, bool& again) {
  return CallRtxPosition(FindRtxPosition(name), index, again);
}

double CallRtxPosition(RtxPosition& position, int index, bool& again) {
  const ScriptNesting nesting;
  CountPositionCall();
  if (position.provider && !position.provider(index)) {
    again = false;
    return 0;
  }
  const bool printing = !(position.flags & kRtxPrintNever);
  if (printing) {
    ++nestingLevel;
    SetLevelPrinted(nestingLevel, false);
    SetColumnText(position, 0);
    SetColumnText(position, 1);
  }
  if (position.vars) {
    std::string_view lines = *position.vars;
    while (!lines.empty()) {
      const size_t end = lines.find('\n');
      ExecScriptStatement(lines.substr(0, end), position.name);
      lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 1);
    }
  }
  if (GetTemplateEnvironment().IsKopfEuro() && (position.name == "NETTO" || position.name == "NETTO_AUSGABE"))
    SetEuroConversion(true);

  CurrentErrorFrame().Set(position.name, {});
  const ScriptWert result = PeekScriptValue(kResultVariable);
  if (!result.IsNumber()) ThrowScriptError("Variable \xE4 muss Zahl enthalten");
  const double value = FiniteScriptNumber(result.number);
  // Whole cents first, so that the booked amount and the printed one agree (0.29 books 29).
  const int64_t cents = ToCents(value);
  const double rounded = static_cast<double>(cents) / 100;
  SetScriptNumber(kResultVariable, rounded);

  if (position.konto) Book(position, cents);

  if (!printing) {
    position.total += value;
  } else if (rounded != 0 || (position.flags & kRtxPrintAlways) || LevelPrinted(nestingLevel)) {
    position.total += value;
    const bool deliveryNote = GetDocumentBookkeeping().IsLieferschein();
    for (const int mask : {2, 3, 4, 6, 7, 8, 9, 10, 5})
      if (!deliveryNote || (mask != 4 && mask != 5)) SetColumnText(position, mask);
    PrintLevels(nestingLevel, position.flags & kRtxPrintAlways);
    --nestingLevel;
  } else {
    DiscardLevel(nestingLevel);
    --nestingLevel;
  }
  if (position.flags & kRtxSpezial) GetTemplateEnvironment().Spezial(position.name, cents);
  return rounded;
}

int RunScriptProcedure(std::string_view name) {
  ResetPositionTotals();
  nestingLevel = -1;
  TimeItemSource& timeItems = GetTimeItemSource();
  timeItems.PrepareZeitItems();
  bool again = false;
  CallRtxPosition(name, 0, again);
  timeItems.FreeZeitItems();
  return 0;
}

namespace {

// Throws away what the failed run made and tells the edition the run is over.
void DiscardRun() {
  AbortScriptOutput();
  GetDocumentBookkeeping().VormerkClear();
  DiscardAllLevels();
  nestingLevel = -1;
  GetTimeItemSource().FreeZeitItems();
  FreeScriptVariables();
  GetTemplateEnvironment().AfterScriptRun();
  GetDocumentBookkeeping().DiscardDocument();
}

}  // namespace

void AbandonScriptRun(const CScriptRunError& error) {
  DiscardRun();
  ReportRunError(error);
}

// Whatever fails inside a run ends that run, never the program: a file error of a
// provider reports itself (a damaged index has shown its box), a fault of the engine is
// shown framed with the position it met.
bool RunScriptProcedureOrAbandon(std::string_view name) {
  try {
    RunScriptProcedure(name);
    return true;
  } catch (const CScriptRunError& error) {
    AbandonScriptRun(error);
  } catch (CException* exception) {
    DiscardRun();
    exception->ReportError();
    exception->Delete();
  } catch (const std::exception& exception) {
    AbandonScriptRun(ScriptError(exception.what()));
  }
  return false;
}
