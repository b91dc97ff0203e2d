// The ctest fixture's private PostgreSQL server, one for a whole test run:
//   qv_pg_test_cluster start FILE   starts it and writes "socket <folder>" into FILE, or
//                                   "skip <reason>" when it cannot run here (the tests
//                                   that need it then skip with that reason)
//   qv_pg_test_cluster stop FILE    stops the server FILE names and removes FILE
// A server an earlier run left behind is stopped first.

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/db/tests/PgServer.h"
#include "platform/runtime/tests/TestSupport.h"

namespace {

void StopPublished(const std::string& file) {
  std::ifstream in(file);
  std::string word, folder;
  if (in >> word >> folder && word == "socket") qv::test::pg_server::Stop(folder);
  in.close();
  std::remove(file.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view command = argc == 3 ? argv[1] : "";
  if (command != "start" && command != "stop") {
    std::fprintf(stderr, "usage: qv_pg_test_cluster start|stop FILE\n");
    return 2;
  }
  const std::string file = argv[2];
  StopPublished(file);
  if (command == "stop") return 0;

  std::string why;
  const auto folder = qv::test::pg_server::Start(qv::test::ReadBytes(QV_OFFICE_PG_SCHEMA), why);
  std::ofstream out(file);
  if (!(out << (folder ? "socket " + *folder : "skip " + why) << "\n" << std::flush)) {
    std::fprintf(stderr, "cannot write %s\n", file.c_str());
    if (folder) qv::test::pg_server::Stop(*folder);
    return 1;
  }
  std::printf("%s\n", folder ? ("server in " + *folder).c_str() : ("no server: " + why).c_str());
  return 0;
}
