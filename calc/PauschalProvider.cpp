/*
 * Serves the lump-sum list one entry per call from a single static run state. A first call, or a
 * continued call after the run has ended, reads the list and counts its used lines. Later calls
 * start on the line after the one where the previous entry ended. Each call sets the code from the
 * entry's first line, joins continued text lines, and takes the amount and account from the line
 * the entry ends on.
 */
#include "calc/PauschalProvider.h"

#include <memory>

#include "calc/PauschalLines.h"
#include "engine/FibuKonten.h"
#include "engine/GeneralKeywords.h"
#include "engine/ScriptVariable.h"

namespace {

struct PauschalRun {
  std::unique_ptr<CPauschalLines> lines;
  int used = 0;  // the lines up to the last non-empty one
  int index = 0;
};

PauschalRun& Run() {
  static PauschalRun run;
  return run;
}

}  // namespace

bool PauschalEntry(int continued) {
  PauschalRun& run = Run();
  // Without a list, a continued call also starts afresh, so a run that has ended restarts from the
  // first entry.
  if (!continued || !run.lines) {
    run.lines = std::make_unique<CPauschalLines>();
    run.lines->Read();
    run.used = run.lines->LastNonEmpty() + 1;
    run.index = 0;
  } else {
    ++run.index;
  }
  if (run.index >= run.used) {
    // Releasing the list here makes the next call read the list again, even when that call passes
    // continued.
    run.lines.reset();
    return false;
  }
  const CPauschalLines& lines = *run.lines;
  SetScriptString('p', lines.GetCode(run.index).GetString());

  CString text;
  for (;;) {
    CString part = lines.GetText(run.index);
    const bool continues = !part.IsEmpty() && part[part.GetLength() - 1] == '\\';
    if (continues) part.Delete(part.GetLength() - 1);
    text += part;
    // A non-zero amount ends the entry even when its text ends in "\".
    if (!continues || lines.GetAmount(run.index) != 0) break;
    // A code on the next used line starts a new entry, so this one ends here.
    if (run.index + 1 < run.used && lines.HasCode(run.index + 1)) break;
    // Past the used lines the entry ends on the empty line behind them, or on none when the
    // list is full.
    if (++run.index >= run.used) break;
  }
  const bool inList = run.index < CPauschalLines::kMaxLines;
  // Outside the list, the amount and the account are both 0.
  const int32_t amount = inList ? lines.GetAmount(run.index) : 0;
  const int16_t account = inList ? lines.GetAccount(run.index) : 0;
  SetScriptString('t', text.GetString());
  SetScriptBetrag('b', amount);
  if (FibuKonten* konten = GetCurrentFibuKonten()) konten->SetOverrideKonto(account);
  return true;
}

void InstallPauschalProvider() { SetPauschalProvider(PauschalEntry); }
