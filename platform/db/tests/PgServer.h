#pragma once
// Starting and stopping a private PostgreSQL server for tests: initdb in a new
// temporary folder, its Unix socket in that folder, no TCP port, run as the
// unprivileged user "nobody" when the tests run as root, and a template database that
// holds the office schema. Used by the test programs (PgCluster.h) and by the ctest
// fixture that serves a whole test run (cluster/main.cpp).

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/PgSession.h"

namespace qv::test::pg_server {

// The superuser every test connects as (trust), and the role that must log in with a
// password (the tests of stored passwords) with its password.
inline constexpr const char* kUser = "qvtest";
inline constexpr const char* kPasswordUser = "qvpassword";
inline constexpr std::string_view kPassword = "Geheim-4711!";
inline constexpr const char* kTemplate = "office_template";

inline std::unique_ptr<PgSession> Connect(const std::string& socketFolder, const std::string& database,
                                          std::vector<DbError>& errors) {
  return PgSession::Connect(PgConnectionKeys{{"host", socketFolder}, {"dbname", database}, {"user", kUser}}, errors);
}

inline std::string FindBinaries() {
  if (const char* dir = std::getenv("QV_PG_BINDIR")) return dir;
  std::error_code ignored;
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ignored))
    if (std::filesystem::exists(entry.path() / "bin/initdb")) found.push_back(entry.path() / "bin");
  if (found.empty()) return {};
  std::sort(found.begin(), found.end());
  return found.back().string();
}

// Runs a server program as the server's user, its output into the folder's setup.log.
inline bool Run(const std::string& folder, const std::string& command) {
  const std::string asUser = geteuid() == 0 ? "runuser -u nobody -- " : "";
  const std::string line = asUser + command + " >>" + folder + "/setup.log 2>&1";
  return std::system(line.c_str()) == 0;
}

// Stops the server of the folder and removes the folder.
inline void Stop(const std::string& folder) {
  const std::string binaries = FindBinaries();
  if (!binaries.empty() && std::filesystem::exists(folder + "/data/postmaster.pid"))
    Run(folder, binaries + "/pg_ctl stop -m immediate -s -D " + folder + "/data");
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

// Starts a server with the office template database from the schema script; answers
// its folder (the socket folder), or nullopt with `why` telling what is missing.
inline std::optional<std::string> Start(const std::string& schemaScript, std::string& why) {
  const std::string binaries = FindBinaries();
  if (binaries.empty()) {
    why = "the PostgreSQL server programs (initdb, pg_ctl) are not installed";
    return std::nullopt;
  }
  char pattern[] = "/tmp/qvpg-XXXXXX";
  if (!mkdtemp(pattern)) {
    why = "no temporary folder";
    return std::nullopt;
  }
  const std::string folder = pattern, data = folder + "/data";
  const auto fail = [&](std::string reason) -> std::optional<std::string> {
    why = std::move(reason);
    Stop(folder);
    return std::nullopt;
  };
  // The server refuses to run as root.
  if (geteuid() == 0 && std::system(("chown nobody " + folder).c_str()) != 0)
    return fail("cannot hand the cluster folder to the user nobody");
  if (!Run(folder, binaries + "/initdb -A trust -E UTF8 --locale=C -U " + kUser + " -D " + data))
    return fail("initdb failed");
  std::ofstream(data + "/pg_hba.conf") << "local all " << kPasswordUser << " scram-sha-256\nlocal all all trust\n";
  const std::string options =
      "-c listen_addresses='' -k " + folder + " -c fsync=off -c synchronous_commit=off -c full_page_writes=off";
  if (!Run(folder, binaries + "/pg_ctl start -w -s -l " + folder + "/server.log -D " + data + " -o \"" + options + "\""))
    return fail("the server did not start");
  std::vector<DbError> errors;
  auto admin = Connect(folder, "postgres", errors);
  std::unique_ptr<PgSession> office;
  if (!admin || !admin->Execute(std::string("CREATE DATABASE ") + kTemplate) ||
      !admin->Execute(std::string("CREATE ROLE ") + kPasswordUser + " LOGIN SUPERUSER PASSWORD '" +
                      std::string(kPassword) + "'") ||
      !(office = Connect(folder, kTemplate, errors)) || !office->RunScript(schemaScript))
    return fail("the office schema could not be created");
  return folder;
}

}  // namespace qv::test::pg_server
