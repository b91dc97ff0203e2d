#pragma once
// Message formats that come from data (the string table), formatted at run time. A format
// starting with "~" takes inserts; any other is a printf format checked against the
// arguments. A format that does not fit its arguments is shown as it stands.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/runtime/Format.h"

using MessageArgs = std::span<const qv::format_detail::FormatArg>;

// An insert format (without its "~"): "%1" to "%99" insert that argument as text, or by a
// printf conversion written between "!" ("%1!d!", "%2!5.2f!"); "%%" gives "%" and "%n" a
// line feed. Nothing when a reference lies beyond the arguments, does not fit its argument,
// or a "%" starts any other sequence.
std::optional<std::string> FormatInserts(std::string_view format, MessageArgs args);

// "~..." through FormatInserts, anything else through the printf formatter; on a failure
// the format itself, "~" included.
std::string FormatFromData(std::string_view format, MessageArgs args);

template <class... A>
std::string FormatFromData(std::string_view format, const A&... args) {
  const std::array<qv::format_detail::FormatArg, sizeof...(A)> erased{qv::format_detail::MakeArg(args)...};
  return FormatFromData(format, MessageArgs(erased));
}
