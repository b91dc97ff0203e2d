#pragma once
// Copying a file into a folder that may not exist yet.

#include <string_view>

// Copies source to target, creating the target's missing folders. The copy goes to a new
// file beside the target that then replaces it, so a failed copy keeps the old target; a
// read-only target is replaced too, and the copy is left writable. Answers 0 on success,
// 1 on failure (errno tells why).
int CopyFileEnsureDir(std::string_view source, std::string_view target);
