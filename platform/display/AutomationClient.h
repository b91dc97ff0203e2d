#pragma once
// The client side of the automation endpoint: one request line, one reply line.

#include <optional>
#include <string>
#include <vector>

namespace qv::display {

// The endpoint of a process in the user's runtime folder.
std::string AutomationPath(int pid);
// The only endpoint in the runtime folder; empty when there is none or more than one.
std::string OnlyAutomationPath();

// The request line for a request and its arguments (UTF-8).
std::string RequestLine(const std::string& request, const std::vector<std::string>& args);

// Sends the line and reads the reply line; nothing when no connection is made or no
// reply comes within the time.
std::optional<std::string> CallEndpoint(const std::string& path, const std::string& line, int timeoutMs);

}  // namespace qv::display
