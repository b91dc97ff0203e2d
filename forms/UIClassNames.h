#pragma once
// The UI class names a description may name: every class the program registers in the
// class factory.

#include <array>
#include <string_view>

inline constexpr size_t kUIClassNameCount = 80;
extern const std::array<std::string_view, kUIClassNameCount> kUIClassNames;

bool IsUIClassName(std::string_view name);
