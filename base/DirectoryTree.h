#pragma once
// Creating a folder together with its missing parents.

#include <string_view>

// Trailing "/" and "\" are ignored. Answers whether the folder itself was created: false
// when it existed already or cannot be created.
bool CreateDirectoryTree(std::string_view path);
