/*
 * Reads the quovel command line and passes it to setup, run or report. Each subcommand scans its
 * own options and fills an options value for SetupOffice, HostRun or ReportOrder. An unknown
 * option, a missing value or a missing required option goes through UsageError, which prints the
 * usage text and gives exit code 2. The called step's result is passed on otherwise; setup itself
 * gives 0 or 1.
 */
#include "host/Command.h"

#include <unistd.h>

#include <algorithm>

#include "host/HostRun.h"
#include "host/Report.h"
#include "host/Setup.h"
#include "platform/runtime/CodePage.h"
#include "platform/system/Path.h"
#include "platform/runtime/Scan.h"
#include "platform/system/SystemInfo.h"

namespace qv {
namespace {

constexpr std::string_view kUsage =
    "usage: quovel setup --data DIR [--schema FILE] [--demo] [--postgres CONNECTION]\n"
    "       quovel run --data DIR --order N [--firm F] [--user U] [--program P]... [--hold MS]\n"
    "       quovel report --data DIR --order N\n";

int UsageError(std::ostream& err) {
  err << kUsage;
  return 2;
}

int Setup(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  OfficeSetup setup;
  bool demo = false;
  // --data, --schema and --postgres need a following argument; without one they fall through to
  // UsageError. An option given twice keeps its last value.
  for (size_t i = 0; i < args.size(); ++i) {
    const bool hasValue = i + 1 < args.size();
    if (args[i] == "--data" && hasValue)
      setup.dataFolder = args[++i];
    else if (args[i] == "--schema" && hasValue)
      setup.schemaFile = args[++i];
    else if (args[i] == "--postgres" && hasValue)
      setup.postgres = args[++i];
    else if (args[i] == "--demo")
      demo = true;
    else
      return UsageError(err);
  }
  if (setup.dataFolder.empty()) return UsageError(err);
  const std::string share = HostShareFolder();
  // The default schema depends on the backend: "office.pg.sql" with --postgres, "office.sql"
  // without it, both in the share folder.
  if (setup.schemaFile.empty()) setup.schemaFile = JoinPath(share, setup.postgres.empty() ? "office.sql" : "office.pg.sql");
  if (demo) setup.demoFile = JoinPath(share, "demo.sql");

  std::string error;
  if (!SetupOffice(setup, error)) {
    // The error text is in 1252, and err takes UTF-8, so it is converted first.
    err << "quovel setup: " << Cp1252ToUtf8(error) << '\n';
    return 1;
  }
  out << "office database created in " << Cp1252ToUtf8(setup.dataFolder) << (demo ? " with the demo office" : "")
      << '\n';
  return 0;
}

// At most 9 digits keeps the value under 10^9, which std::stol reads without overflow.
bool IsDigits(std::string_view text, size_t maxDigits) {
  return !text.empty() && text.size() <= maxDigits &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A name without a folder is a program beside quovel, never one found through PATH.
std::string ProgramPath(const std::string& name) {
  return name.find('/') == std::string::npos ? JoinPath(ExecutableFolder(), name) : name;
}

int Run(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  RunOptions options;
  options.user = UserName();
  for (size_t i = 0; i < args.size(); ++i) {
    // Every run option takes a value, so an option as the last argument is a usage error. The ++i
    // then skips past the value.
    if (i + 1 >= args.size()) return UsageError(err);
    const std::string& value = args[++i];
    if (args[i - 1] == "--data")
      options.dataFolder = value;
    else if (args[i - 1] == "--order")
      options.order = value;
    else if (args[i - 1] == "--firm")
      options.firm = value;
    else if (args[i - 1] == "--user")
      options.user = value;
    else if (args[i - 1] == "--program")
      options.programs.push_back(ProgramPath(value));
    else if (args[i - 1] == "--hold" && IsDigits(value, 9))
      options.hold = std::chrono::milliseconds(std::stol(value));
    else
      return UsageError(err);
  }
  // The user and the order become parts of the program's first two arguments, which end
  // a name at white space and a firm at ";".
  if (options.dataFolder.empty() || options.order.empty() ||
      options.order.find_first_of("; \t") != std::string::npos ||
      options.user.find_first_of(" \t") != std::string::npos || (!options.firm.empty() && !IsDigits(options.firm, 9)))
    return UsageError(err);
  // Without any --program option, tarvo4 beside quovel runs.
  if (options.programs.empty()) options.programs.push_back(ProgramPath("tarvo4"));
  return HostRun(std::move(options), STDIN_FILENO, out).Run(err);
}

int Report(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  std::string dataFolder, order;
  // Options are read in pairs. An odd last argument is never looked at in the loop, so the check
  // below refuses it.
  for (size_t i = 0; i + 1 < args.size(); i += 2) {
    if (args[i] == "--data")
      dataFolder = args[i + 1];
    else if (args[i] == "--order")
      order = args[i + 1];
    else
      return UsageError(err);
  }
  if (args.size() % 2 != 0 || dataFolder.empty() || order.empty()) return UsageError(err);
  return ReportOrder(dataFolder, order, out, err);
}

}  // namespace

std::string HostShareFolder() {
  const std::string programFolder = ExecutableFolder();
  // Replaces the last part of the program folder, for example "/opt/q/bin" becomes
  // "/opt/q/share/quovel".
  return programFolder.substr(0, programFolder.rfind('/')) + "/share/quovel";
}

int QuovelMain(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  // The first argument chooses the subcommand; empty arguments or an unknown word are a usage
  // error.
  if (!args.empty() && args[0] == "setup") return Setup(args.subspan(1), out, err);
  if (!args.empty() && args[0] == "run") return Run(args.subspan(1), out, err);
  if (!args.empty() && args[0] == "report") return Report(args.subspan(1), out, err);
  return UsageError(err);
}

}  // namespace qv
