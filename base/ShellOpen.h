#pragma once
// Opening a document, a folder or an address with the desktop's handler for it. The
// handler is started with an argument vector, never through a shell.

#include <string_view>

#include "platform/runtime/WinTypes.h"

// Answers 1 when the handler started; 255 when the file does not exist (after the error
// "Datei %s nicht gefunden!"); 0 when it could not be started (after an error box).
BYTE ShellOpen(std::string_view path);

// The same with parameters for the handler: split at blanks outside double quotes, the
// quotes removed.
BYTE ShellOpenEx(std::string_view path, std::string_view parameters);
