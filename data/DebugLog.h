#pragma once
// The debug log: while the installation setting DEBUG is on, each event appends one line
// to "QVDebug.txt" in the data path, with computer, user and time, so that a technician
// can follow what several workstations did. Every line is one open, write and close, so
// lines of different processes never interleave.
//
// Logging never disturbs the program: a line that cannot be written is dropped without a
// message (its only caller runs inside the exit step, which must end normally).

#include <cstddef>
#include <string_view>
#include <type_traits>

#include "platform/runtime/Format.h"

// The longest text of a line; a longer one is cut.
inline constexpr size_t kDebugLogTextMax = 399;

// Whether DEBUG is on (IsSettingYes); read on the first call and kept for the run.
bool IsDebugLogOn();

// Appends "C:<computer> U:<user> Z:<time> T: <text>" and CR LF, the time as the C
// library's asctime text without its line feed (24 characters), the text cut to
// kDebugLogTextMax. A failed open is tried again twice, 1 s apart (a pumped wait that
// keeps close and quit requests for the program); after the third failure, and when
// the data path is unknown or cannot be mapped, the line is dropped. Does not look at
// the switch: DebugLog does.
void AppendDebugLogLine(std::string_view text);

// printf-style (Format.h); nothing is formatted while the switch is off.
template <class... A>
void DebugLog(qv::FormatString<std::type_identity_t<A>...> format, const A&... args) {
  if (IsDebugLogOn()) AppendDebugLogLine(qv::Format(format, args...));
}

// Tests: the next IsDebugLogOn reads DEBUG again.
void ForgetDebugSwitchForTests();
