#pragma once
// The two arguments with which the host starts the module: "<host window>;<user>" and
// "<any character><order>[;<firm>]". Texts are 1252.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

struct HostAndUser {
  uint32_t hostWindow = 0;  // 0: no host; nothing is posted and nothing waits for it
  std::string user;
  std::string userMessage;  // not empty: show it (no usable user name was given)
};

// Reads the first argument as "%ld;%s" would, without its overflow: the window number
// before the first ";", then the user name from its first non-blank character up to the
// next white space, read only when the ";" follows the number directly. A number that is
// missing, 0 or no window number (negative, over 32 bits) means no host. A name over 50
// bytes or with "/" or "\" (it becomes part of a file name) is refused like a missing one.
HostAndUser ParseHostAndUser(std::string_view argument);

struct OrderAndFirm {
  std::string order;            // empty: no order is preselected
  std::optional<int32_t> firm;  // the firm whose orders are searched
  std::string firmMessage;      // not empty: show it (the firm was refused)
};

// Reads the second argument: its first character is skipped; the text after the last ";"
// is the firm when that ";" is not the first character of the rest. A firm of anything but
// digits is refused, and then no order is preselected.
OrderAndFirm ParseOrderAndFirm(std::string_view argument);

}  // namespace qv
