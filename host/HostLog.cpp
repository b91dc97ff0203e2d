/*
 * Writes one log line per event: the local time, the event name and the text with its control
 * characters blanked. The whole line is converted from 1252 to UTF-8 and flushed at once.
 */
#include "host/HostLog.h"

#include <ctime>
#include <string>

#include "platform/runtime/CodePage.h"
#include "platform/runtime/Format.h"

namespace qv {

void HostLog::Write(std::string_view event, std::string_view text) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::string line = Format("%04d-%02d-%02d %02d:%02d:%02d %s ", local.tm_year + 1900, local.tm_mon + 1,
                            local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, event);
  // Bytes below 0x20 and DEL become blanks. Bytes from 0x80 up are kept for the 1252 conversion
  // below.
  for (const char c : text) line += static_cast<unsigned char>(c) < 0x20 || c == '\x7F' ? ' ' : c;
  out_ << Cp1252ToUtf8(line) << '\n' << std::flush;
}

}  // namespace qv
