#pragma once
// Names and folders of this computer, user and program. Texts are 1252; values from the
// environment are converted once, here.

#include <optional>
#include <string>
#include <string_view>

#include "platform/system/Path.h"

namespace qv {

// An environment variable's value in 1252; nothing when it is unset.
std::optional<std::string> GetEnvText(std::string_view name);

// The computer name: QV_COMPUTERNAME when set (it stands in for the host name), else the
// host name, else COMPUTERNAME; taken up to its first ".", upper case, at most 15 bytes.
// "NULL" when none is known.
std::string ComputerName();

// The process's account name, else USERNAME, else "NULL".
std::string UserName();

// $TMPDIR, else "/tmp"; with a trailing "/".
std::string TempFolder();

// The user's private state folder ($XDG_STATE_HOME/quovel, else ~/.local/state/quovel),
// created with mode 0700 when missing.
PathResult StateFolder();

// The user's configuration folder ($XDG_CONFIG_HOME/quovel, else ~/.config/quovel); not
// created here.
PathResult ConfigFolder();

// The private folder for the endpoints of the host link: $QV_RUNTIME_DIR, else
// $XDG_RUNTIME_DIR/quovel, else /tmp/quovel-<uid>, created with mode 0700. Checked at every
// call: it must be a folder (not a link to one) owned by the user with no group or other
// permission bits.
PathResult RuntimeFolder();

// The folder of the running program, and the program's share folder beside it
// (<exe folder>/../share/tarvo).
std::string ExecutableFolder();
std::string ShareFolder();

}  // namespace qv
