#pragma once
// The shell's texts by id; registered at start-up.

inline constexpr unsigned kIdsHelpFileMissing = 1072;
inline constexpr unsigned kIdsHelpTopicFailed = 1074;
inline constexpr unsigned kIdsHelpCommandFailed = 1075;
inline constexpr unsigned kIdsAboutTitle = 185;
inline constexpr unsigned kIdsCopyright = 187;

void RegisterShellStrings();
