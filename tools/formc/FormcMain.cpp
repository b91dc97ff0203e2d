// formc -o DIR/NAME.zae SOURCES...   compiles form sources (".form") and text sources
//                                    (any other file) into NAME.zae and NAMELOC.zal
// formc --dump FILE.zae              prints the archive as form source

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "forms/FormsRegistration.h"
#include "platform/runtime/CodePage.h"
#include "platform/system/FileBytes.h"
#include "tools/formc/FormCompiler.h"
#include "tools/formc/FormDump.h"

namespace {

using qv::formc::DumpArchive;
using qv::formc::FormCompiler;

int Usage() {
  // Exit code 2 marks a usage error, as opposed to 1 for a failed read, compile or write.
  std::fputs("usage: formc -o DIR/NAME.zae SOURCES...\n       formc --dump FILE.zae\n", stderr);
  return 2;
}

int Dump(const std::string& path) {
  std::string source;
  // Paths arrive as UTF-8 and are converted to code page 1252 before each file call, as everywhere
  // in this tool.
  if (!DumpArchive(qv::Utf8ToCp1252(path).c_str(), source)) {
    std::fprintf(stderr, "formc: cannot read %s\n", path.c_str());
    return 1;
  }
  std::fwrite(source.data(), 1, source.size(), stdout);
  return 0;
}

int Compile(const std::string& output, const std::vector<std::string>& sources) {
  // A wrong output suffix is also a usage error, and it returns before any source is read.
  if (!output.ends_with(".zae")) {
    std::fprintf(stderr, "formc: the output must end in .zae: %s\n", output.c_str());
    return 2;
  }
  FormCompiler compiler;
  for (const std::string& source : sources) {
    std::string bytes;
    // The first unreadable source stops the run before Finish, so nothing is written.
    if (!qv::ReadFileBytes(qv::Utf8ToCp1252(source), bytes)) {
      std::fprintf(stderr, "%s: cannot read\n", source.c_str());
      return 1;
    }
    // Only the .form extension selects form parsing; any other file is taken as a text source.
    if (source.ends_with(".form"))
      compiler.AddFormSource(source, bytes);
    else
      compiler.AddTextSource(source, bytes);
  }
  // Outputs are written only when Finish succeeded; otherwise every collected error is printed,
  // one per line.
  if (!compiler.Finish()) {
    for (const std::string& error : compiler.Errors()) std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  // The four-character .zae suffix is replaced, so out/T.zae gives out/TLOC.zal.
  const std::string library = output.substr(0, output.size() - 4) + "LOC.zal";
  // The library is written only if the archive write succeeded, and either failure reports the
  // archive path.
  if (!qv::WriteFileBytes(qv::Utf8ToCp1252(output), compiler.ArchiveBytes()) ||
      !qv::WriteFileBytes(qv::Utf8ToCp1252(library), compiler.TextLibraryBytes())) {
    std::fprintf(stderr, "formc: cannot write %s\n", output.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  RegisterFormsFramework();
  if (args.size() == 2 && args[0] == "--dump") return Dump(args[1]);
  // "-o" with an output but no sources still reaches Compile, with an empty source list.
  if (args.size() >= 2 && args[0] == "-o") return Compile(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
  return Usage();
}
