/*
 * Sets up a fixed world for template runs in the fuzz harnesses, so that runs depend only on the
 * input file. An Environment answers the engine's questions about keyword providers, included and
 * exchange file paths, installation keys and calculation blocks; InstallTemplateFakes registers
 * one shared instance with the engine and sends temporary file names into the work folder, and
 * LoadDemoFeeTables loads the demo fee tables.
 */
#include "fuzz/TemplateFuzzSupport.h"

#include <filesystem>
#include <map>
#include <string>

#include "engine/FeeTable.h"
#include "engine/OutputSink.h"
#include "engine/ScriptServices.h"
#include "engine/ScriptVariable.h"
#include "fuzz/FuzzSupport.h"

namespace qv::fuzz {
namespace {

class Environment : public TemplateEnvironment {
 public:
  // Every position applies once, with the variables a keyword provider would set given
  // numbers where they are still undefined.
  KeywordProvider FindKeywordProvider(std::string_view) const override {
    // Only an index of 0 or less applies, so each position runs once. Each undefined letter gets 1
    // plus 12.5 per letter after 'a', so 'c' gets 26.
    return [](int index) {
      if (index > 0) return false;
      for (char letter = 'a'; letter <= 'z'; ++letter)
        if (PeekScriptValue(letter).kind == ScriptWert::Undefined) SetScriptNumber(letter, 1 + (letter - 'a') * 12.5);
      return true;
    };
  }
  void BeforeScriptRun() override {}
  void AfterScriptRun() override {}
  bool ResolveRechPath(std::string& name) const override {
    // A name that is empty or does not start with '/' is taken inside the work folder. The
    // error_code form of exists reports an unreadable path as false and does not throw.
    if (name.empty() || name[0] != '/') name = WorkPath(name);
    std::error_code unreadable;
    return std::filesystem::exists(name, unreadable);
  }
  bool IsKopfEuro() const override { return true; }
  std::string GetInstallationString(std::string_view key) const override {
    static const std::map<std::string, std::string, std::less<>> keys = {
        {"DEZPKT", ","}, {"DEZSEP", "."}, {"UST_PARAGRAPH", "<B>\xA7 19<K>"}};
    const auto found = keys.find(key);
    return found == keys.end() ? std::string() : found->second;
  }
  // Only block 1 of type 1 exists; FindNextAnsatzBlock therefore gives 1 for a start of 1 or less
  // and -1 past it.
  bool HasAnsatzBlock(int type, int serial) const override { return type == 1 && serial == 1; }
  int FindNextAnsatzBlock(int type, int start) const override { return type == 1 && start <= 1 ? 1 : -1; }
};

}  // namespace

void InstallTemplateFakes() {
  // Static, so the pointer handed to the engine stays valid after the call; each call hands over
  // the same object.
  static Environment environment;
  SetTemplateEnvironment(&environment);
  // A name such as "rechnung" becomes WorkPath("rechnung.PC01").
  SetTempFileNamer([](std::string_view name) { return WorkPath(std::string(name) + ".PC01"); });
  InitAusgabeMasken();
}

void LoadDemoFeeTables() { LoadFeeTables(QV_SOURCE_DIR "/resources/editions/e2018/demo/QVHB1218.TSF"); }

}  // namespace qv::fuzz
