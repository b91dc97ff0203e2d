#pragma once
// The stand-in host's log: one line per event, "YYYY-MM-DD HH:MM:SS <event> <text>",
// written to a stream in UTF-8 and flushed at once, so that a test or a user watching
// the file sees each event as it happens.

#include <ostream>
#include <string_view>

namespace qv {

class HostLog {
 public:
  explicit HostLog(std::ostream& out) : out_(out) {}

  // Texts are 1252; line breaks and other control characters in them become blanks,
  // so that text taken from a file cannot forge a line of its own.
  void Program(std::string_view text) { Write("program", text); }
  void Message(std::string_view text) { Write("message", text); }
  void Answer(std::string_view text) { Write("answer", text); }
  void Booking(std::string_view text) { Write("booking", text); }
  void Error(std::string_view text) { Write("error", text); }
  void Upgrade(std::string_view text) { Write("upgrade", text); }

 private:
  void Write(std::string_view event, std::string_view text);

  std::ostream& out_;
};

}  // namespace qv
