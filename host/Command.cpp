#include "host/Command.h"

#include "host/Setup.h"
#include "platform/win32/CodePage.h"
#include "platform/win32/Path.h"
#include "platform/win32/SystemInfo.h"

namespace qv {
namespace {

constexpr std::string_view kUsage = "usage: quovel setup --data DIR [--schema FILE] [--demo]\n";

int UsageError(std::ostream& err) {
  err << kUsage;
  return 2;
}

int Setup(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  OfficeSetup setup;
  bool demo = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const bool hasValue = i + 1 < args.size();
    if (args[i] == "--data" && hasValue)
      setup.dataFolder = args[++i];
    else if (args[i] == "--schema" && hasValue)
      setup.schemaFile = args[++i];
    else if (args[i] == "--demo")
      demo = true;
    else
      return UsageError(err);
  }
  if (setup.dataFolder.empty()) return UsageError(err);
  const std::string share = HostShareFolder();
  if (setup.schemaFile.empty()) setup.schemaFile = JoinPath(share, "office.sql");
  if (demo) setup.demoFile = JoinPath(share, "demo.sql");

  std::string error;
  if (!SetupOffice(setup, error)) {
    err << "quovel setup: " << Cp1252ToUtf8(error) << '\n';
    return 1;
  }
  out << "office database created in " << Cp1252ToUtf8(setup.dataFolder) << (demo ? " with the demo office" : "")
      << '\n';
  return 0;
}

}  // namespace

std::string HostShareFolder() {
  const std::string programFolder = ExecutableFolder();
  return programFolder.substr(0, programFolder.rfind('/')) + "/share/quovel";
}

int QuovelMain(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  if (!args.empty() && args[0] == "setup") return Setup(args.subspan(1), out, err);
  return UsageError(err);
}

}  // namespace qv
