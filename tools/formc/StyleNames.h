#pragma once
// The window kernel's style constants by name (WS_, WS_EX_, DS_ and the controls' styles).

#include <optional>
#include <string_view>

#include "platform/runtime/WinTypes.h"

namespace qv::formc {

std::optional<DWORD> StyleValue(std::string_view name);

}  // namespace qv::formc
