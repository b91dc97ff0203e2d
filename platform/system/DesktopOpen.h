#pragma once
// Opening a file or an address with the desktop's handler for it.

#include <string>
#include <string_view>
#include <vector>

namespace qv {

enum class DesktopOpenStatus {
  Started,
  FileNotFound,
  FolderNotFound,
  AccessDenied,
  NoHandler,
  Failed,  // `error` holds errno, or the opener's exit status
};

struct DesktopOpenResult {
  DesktopOpenStatus status;
  int error;
};

// Starts the opener ($QV_DESKTOP_OPENER, else xdg-open) with the target and the arguments
// as its argument vector, never through a shell. A target with a scheme ("https:",
// "mailto:") is passed on as it is; any other is a program path (Path.h), checked first
// and passed as its local path ("./" in front of a name that starts with "-", so that it
// cannot read as an option).
// The opener's exit status within the first second counts (xdg-open's codes: 2 file
// missing, 3 and 4 no handler, 5 no permission); an opener still running then has
// started the handler.
DesktopOpenResult OpenWithDesktop(std::string_view target, const std::vector<std::string>& arguments = {});

// Opens the program path with the application the desktop names for files of the
// extension (".txt"): the MIME type of "*<extension>" from the shared MIME globs, its
// default application from `xdg-mime query default`, started with `gio launch`, each by
// argument vector. $QV_TYPE_OPENER, when set, is started instead with the extension and
// the local path. NoHandler when no application is named; the path is checked and the
// outcome read as for OpenWithDesktop.
DesktopOpenResult OpenWithApplicationFor(std::string_view extension, std::string_view path);

}  // namespace qv
