#pragma once
// Starting a program for the host: each gets a private folder of its own, made with
// mkdtemp (mode 0700) below the temporary folder as "quovel-<host pid>-XXXXXX" and passed
// as its last argument.

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct StartedProgram {
  pid_t pid = 0;
  int exitWatch = -1;  // readable once the program has ended (a pidfd); the caller closes it
  std::string folder;  // local path, 1252
};

// Starts the program (local path, 1252) without a shell, with the arguments (1252)
// followed by its new folder, the host's environment, standard output and error, and
// no standard input. Nullopt with the reason in `error`; no folder is left behind then.
std::optional<StartedProgram> StartProgram(std::string_view program, std::vector<std::string> arguments,
                                           std::string& error);

// Removes the program folders that hosts which ended (killed, say) left in the temporary
// folder: the user's own "quovel-<pid>-XXXXXX" folders whose host process no longer
// runs. Answers their paths (1252).
std::vector<std::string> RemoveStaleProgramFolders();

}  // namespace qv
