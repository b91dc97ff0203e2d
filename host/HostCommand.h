#pragma once
// The commands `quovel run` reads from its standard input, one a line:
//   post 1589 | post 1602 | send 1589 | send 1602   to the program's window
//   neko <kind> <quantity> <amount> [<text>]        adds an incidental cost to the order
//   release                                         releases the bookings held now and holds none after
//   quit

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/WinTypes.h"

namespace qv {

struct HostCommand {
  enum class Kind { Post, Send, Neko, Release, Quit };
  Kind kind = Kind::Quit;
  UINT message = 0;  // Post, Send: 1589 or 1602
  // Neko: the incidental cost kind (QVNebenkostenart.ID), quantity and amount in
  // hundredths, and the text (1252; may be empty).
  int32_t costKind = 0;
  int64_t quantity = 0;
  int64_t amount = 0;
  std::string text;
};

// The command of a line (1252, without its line end); nullopt with the reason in
// `error`. Numbers are decimal with an optional point.
std::optional<HostCommand> ParseHostCommand(std::string_view line, std::string& error);

}  // namespace qv
