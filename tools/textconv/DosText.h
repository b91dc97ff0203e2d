#pragma once
// Shipped text files from their UTF-8 sources: each character in the target code page,
// each line ended with CR LF, as the programs and the host read them.

#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/CodePage.h"

namespace qv {

// The source (UTF-8, LF or CR LF line ends) in the code page with CR LF; nullopt with the
// reason in `error` ("line N: ...") for bytes that are no UTF-8 and for a character the
// code page lacks.
std::optional<std::string> Utf8ToDosText(std::string_view utf8, CodePage page, std::string& error);

}  // namespace qv
