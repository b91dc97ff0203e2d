// The stand-in host `quovel`.

#include <iostream>
#include <string>
#include <vector>

#include "host/Command.h"
#include "platform/runtime/CodePage.h"

int main(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    std::string arg = qv::Utf8ToCp1252(argv[i]);
    // A path that 1252 cannot spell would silently name another file.
    if (qv::Cp1252ToUtf8(arg) != argv[i]) {
      std::cerr << "quovel: argument \"" << argv[i] << "\" holds characters outside code page 1252\n";
      return 2;
    }
    args.push_back(std::move(arg));
  }
  return qv::QuovelMain(args, std::cout, std::cerr);
}
