// The test module: a stand-in for a billing program in the host's end-to-end tests.

#include <string>
#include <vector>

#include "host/tests/testmodule/TestModule.h"
#include "platform/runtime/CodePage.h"

int main(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(qv::Utf8ToCp1252(argv[i]));
  return qv::test::TestModule(std::move(args)).Run();
}
