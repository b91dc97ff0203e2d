#pragma once
// The strings of the frame controls in the compiled-in string table.

#include "platform/runtime/WinTypes.h"

inline constexpr UINT IDS_NO_REGISTERED_APPLICATION = 400;
inline constexpr UINT IDS_ALL_FILES = 405;
inline constexpr UINT IDS_CHOOSE_LOWEST_LEVEL = 406;
inline constexpr UINT IDS_OTHER_COLOURS = 407;
inline constexpr UINT IDS_FILES = 410;

void RegisterFrameControlStrings();
