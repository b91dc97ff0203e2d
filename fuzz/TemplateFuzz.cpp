// Template files and their runs: the input is a template file (it may include itself). It
// is read; when it loads, "ANZEIGEN" runs into a text and "DRUCKEN" into exchange files as
// the document writer runs them, with the demo office's fee tables.
// Beyond crashes: every run ends normally or with a run error and leaves no output level
// open, and every exchange file a run wrote is exchange text the host accepts.

#include <filesystem>
#include <string>

#include "base/Terminate.h"
#include "engine/OutputSink.h"
#include "engine/ProcedureRunner.h"
#include "engine/ScriptVariable.h"
#include "engine/TemplateFile.h"
#include "engine/VormerkStore.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/TemplateFuzzSupport.h"
#include "host/ExchangeFiles.h"
#include "platform/system/FileBytes.h"

namespace {

// A fatal end where the program is meant to end (too many positions at start-up).
struct ProgramEnd {};

void SetDocumentVariables(int kind) {
  InitScriptVariables();
  for (const char letter : {'a', 'b', 'c', 'e', 'f', 'n'}) SetScriptNumber(letter, letter == 'b' ? 1 : 0);
  SetScriptNumber('l', kind);
  SetScriptBetrag('t', 100);
  SetScriptBetrag('u', 100);
  SetScriptNumber('x', 0);
}

void Run(std::string_view procedure, std::string_view target, int kind) {
  OpenScriptOutput(target);
  SetDocumentVariables(kind);
  if (RunScriptProcedureOrAbandon(procedure)) {
    FreeScriptVariables();
    std::string text;
    CloseScriptOutput(text);
  }
  qv::fuzz::Expect(CurrentNestingLevel() == -1, "a run left an output level open");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qv::fuzz::QuietMessages();
  qv::fuzz::InstallTemplateFakes();
  qv::fuzz::LoadDemoFeeTables();
  SetProcessEndHook([](int) { throw ProgramEnd{}; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = qv::fuzz::WriteWorkFile("QVHB1218.RTX", qv::fuzz::Text(data, size));
  FreeAusgabeMasken();
  InitAusgabeMasken();
  try {
    if (LoadRtxFileFrom(path) != 0) return 0;
  } catch (const ProgramEnd&) {
    return 0;
  }
  Run("ANZEIGEN", "STRING:", -1);
  const std::string rechnung = MakeTempFileName("rechnung");
  for (const std::string& name : {rechnung, MakeTempFileName("RECHLV"), MakeTempFileName("rechZusammen")})
    std::filesystem::remove(name);
  Run("DRUCKEN", rechnung, 0);
  for (const std::string& name : {rechnung, MakeTempFileName("RECHLV"), MakeTempFileName("rechZusammen")}) {
    std::string bytes;
    if (qv::ReadFileBytes(name, bytes))
      qv::fuzz::Expect(qv::IsExchangeText(bytes), "a run wrote an exchange file the host refuses: " + name);
  }
  VormerkClear();
  return 0;
}
