// resc -o OUT.cpp --function NAME --header HEADER SOURCES...
//   compiles resource sources into a C++ file whose function NAME registers them

#include <cstdio>
#include <string>
#include <vector>

#include "platform/runtime/CodePage.h"
#include "platform/system/FileBytes.h"
#include "tools/resc/ResourceCompiler.h"

using qv::resc::ResourceCompiler;

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() < 7 || args[0] != "-o" || args[2] != "--function" || args[4] != "--header") {
    std::fputs("usage: resc -o OUT.cpp --function NAME --header HEADER SOURCES...\n", stderr);
    return 2;
  }
  ResourceCompiler compiler;
  for (size_t i = 6; i < args.size(); ++i) {
    std::string bytes;
    if (!qv::ReadFileBytes(qv::Utf8ToCp1252(args[i]), bytes)) {
      std::fprintf(stderr, "%s: cannot read\n", args[i].c_str());
      return 1;
    }
    compiler.AddSource(args[i], bytes);
  }
  if (!compiler.Errors().empty()) {
    for (const std::string& error : compiler.Errors()) std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  if (!qv::WriteFileBytes(qv::Utf8ToCp1252(args[1]), compiler.GenerateCode(args[3], args[5]))) {
    std::fprintf(stderr, "resc: cannot write %s\n", args[1].c_str());
    return 1;
  }
  return 0;
}
