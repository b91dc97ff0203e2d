// Installation files: the input is read as the edition's profile file (sections GLOBAL and
// a client's, their time-billing groups and every key the program reads), then as the
// console edition's ".INS" file, which is converted and read the same way.
// Beyond crashes: every section header of a converted file is one the converter wrote
// (GLOBAL, a client's section from a "$" line, or the "MG_" section of either), so no line
// of the console file moves keys out of their section.

#include <cstdlib>
#include <set>
#include <string>

#include "base/Terminate.h"
#include "engine/EditionFiles.h"
#include "engine/FeeOrdinanceDescriptor.h"
#include "engine/InsConversion.h"
#include "engine/InstallationFile.h"
#include "fuzz/FuzzSupport.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/DosText.h"
#include "platform/system/FileBytes.h"

namespace {

void ReadSettings() {
  for (const char* section : {"GLOBAL", "MUELLER"}) {
    ForgetInstallationFileForTests();
    LoadInstallationSection(section);
    bool b = false;
    GetVe(b);
    for (bool (*flag)() : {IsAmt, IsAusf, IsVn, IsUm, IsUe, IsUn, IsOeRF, IsArtikelNr, IsArtikelNrTitel, IsArtikelFormat})
      flag();
    GetKmSatz();
    GetSollstunden();
    GetDefaultUstArt();
    GetDezimalpunkt();
    GetDezimalseparator();
    GetFormularName('R', true);
    GetInstallationFlag("VEA", false);
  }
}

// The headers the converter may write for the console file's sections.
std::set<std::string> AllowedHeaders(std::string_view ins) {
  std::set<std::string> headers{"[GLOBAL]", "[MG_GLOBAL]"};
  for (const std::string& raw : qv::SplitLines(ins)) {
    const std::string line = qv::ConvertCodePage(raw, qv::CodePage::Cp850, qv::CodePage::Cp1252);
    if (!line.starts_with('$')) continue;
    std::string name = line.substr(1, 8);
    name.erase(0, name.find_first_not_of(" \t\r\n\f\v"));
    name.erase(name.find_last_not_of(" \t\r\n\f\v") + 1);
    headers.insert("[" + name + "]");
    headers.insert("[MG_" + name + "]");
  }
  return headers;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static FeeOrdinanceDescriptor descriptor;
  descriptor.stateCode = "HB";
  descriptor.ordinanceKind = 9;
  descriptor.ordinanceDate = 0xED92;  // 18.12.2018
  SetFeeOrdinance(&descriptor);
  qv::fuzz::QuietMessages();
  setenv("_INSTALL_DIR", qv::fuzz::WorkPath("").c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string ini = qv::fuzz::WriteWorkFile(std::string(MakeKoFileName(RunningEdition(), "INI", false)),
                                                  qv::fuzz::Text(data, size));
  ReadSettings();
  const std::string ins = qv::fuzz::WriteWorkFile("QVHB1218.INS", qv::fuzz::Text(data, size));
  ConvertInsFile(ins, ini);
  std::string converted;
  if (!qv::ReadFileBytes(ini, converted)) qv::fuzz::Fail("no converted file");
  const std::set<std::string> allowed = AllowedHeaders(qv::fuzz::Text(data, size));
  for (const std::string& line : qv::SplitLines(converted)) {
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] != '[' || line.find(']') == std::string::npos) continue;
    qv::fuzz::Expect(allowed.contains(line), "the converted file holds a header the converter did not write: " + line);
  }
  ReadSettings();
  return 0;
}
