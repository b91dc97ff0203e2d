#pragma once
// The command line of the stand-in host `quovel`:
//   quovel setup --data DIR [--schema FILE] [--demo]
//   quovel run --data DIR --order N [--firm F] [--user U] [--program P]... [--hold MS]
// Without --schema the schema is "office.sql" of the host's share folder, and the demo
// script is always "demo.sql" there: "<program folder>/../share/quovel", as installed
// and as the build tree lays it out. `run` starts each program given (by default
// "tarvo4"); a program named without a folder is the one beside `quovel`. Its commands
// come from standard input and its log goes to `out` (see HostRun.h).
//   quovel report --data DIR --order N
// prints the order's booked invoices and its document archive (see Report.h).

#include <ostream>
#include <span>
#include <string>

namespace qv {

// The host's share folder, from the running program's folder.
std::string HostShareFolder();

// Runs the command (arguments after the program name, 1252) and gives the exit code:
// 0 done, 1 failed, 2 a wrong command line. Messages go to `out` and `err` in UTF-8.
int QuovelMain(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace qv
