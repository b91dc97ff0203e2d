// Expressions of the template language: the input is evaluated as an expression, run as a
// statement and expanded as an output text, with a few variables set, a small template for
// the calling words and the demo office's fee tables for the table words.
// Beyond crashes: every evaluation gives a value or a run error, and no number it gives is
// infinite or NaN.

#include <cmath>
#include <string>

#include "engine/ExpressionEvaluator.h"
#include "engine/OutputSink.h"
#include "engine/RunError.h"
#include "engine/ScriptVariable.h"
#include "engine/TemplateFile.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/TemplateFuzzSupport.h"

namespace {

constexpr std::string_view kPositions =
    "POSITION A\nPRINTNEVER\nVARS\n\xE4 = 12.345\nEND\n"
    "POSITION B\nPOS\nZeile $x\nVARS\n\xE4 = $P(\"A\") * 2\nKONTO 1\nEND\n";

void SetVariables() {
  InitScriptVariables();
  SetScriptNumber('x', 250);
  SetScriptNumber('y', 3);
  SetScriptNumber('z', -0.5);
  SetScriptString('t', "Text");
  SetScriptString('u', "\x02" "fett\x02 und etwas mehr als f\x81nfzehn");
  SetScriptNumber('\xE4', 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qv::fuzz::QuietMessages();
  qv::fuzz::InstallTemplateFakes();
  qv::fuzz::LoadDemoFeeTables();
  LoadRtxFileFrom(qv::fuzz::WriteWorkFile("positions.rtx", kPositions));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = qv::fuzz::Text(data, size);
  OpenScriptOutput("STRING:");
  SetVariables();
  try {
    CurrentErrorFrame() = {"FUZZ", std::string(text)};
    const ScriptWert value = EvalScriptExpression(text);
    qv::fuzz::Expect(!value.IsNumber() || std::isfinite(value.number), "an expression gave no finite number");
  } catch (const CScriptRunError&) {
  }
  try {
    ExecScriptStatement(text, "FUZZ");
  } catch (const CScriptRunError&) {
  }
  try {
    InterpolateText(text, "FUZZ");
  } catch (const CScriptRunError&) {
  }
  FreeScriptVariables();
  DiscardAllLevels();
  AbortScriptOutput();
  return 0;
}
