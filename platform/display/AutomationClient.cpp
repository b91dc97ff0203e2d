/*
 * Client calls to the automation endpoint: a path is found either from a process id or by scanning
 * the runtime folder for the single "auto-" socket. RequestLine builds the compact JSON object
 * that CallEndpoint sends as one newline-ended line before it waits for the first reply line.
 */
#include "platform/display/AutomationClient.h"

#include <dirent.h>
#include <poll.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>

#include "platform/hostlink/LinkSocket.h"
#include "platform/system/SystemInfo.h"

namespace qv::display {

std::string AutomationPath(int pid) {
  const PathResult folder = RuntimeFolder();
  return folder ? folder.path + "/auto-" + std::to_string(pid) : std::string();
}

// Any folder entry whose name starts with "auto-" counts, so two live programs, or one stale
// socket beside a live one, give an empty path.
std::string OnlyAutomationPath() {
  const PathResult folder = RuntimeFolder();
  if (!folder) return {};
  DIR* dir = opendir(folder.path.c_str());
  if (!dir) return {};
  std::vector<std::string> found;
  while (const dirent* entry = readdir(dir))
    if (std::string_view(entry->d_name).starts_with("auto-")) found.push_back(folder.path + "/" + entry->d_name);
  closedir(dir);
  return found.size() == 1 ? found.front() : std::string();
}

std::string RequestLine(const std::string& request, const std::vector<std::string>& args) {
  QJsonArray list;
  for (const std::string& arg : args) list.append(QString::fromStdString(arg));
  const QJsonObject object{{"request", QString::fromStdString(request)}, {"args", list}};
  return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

std::optional<std::string> CallEndpoint(const std::string& path, const std::string& line, int timeoutMs) {
  const LinkSocket socket = LinkSocket::Connect(path);
  if (!socket) return std::nullopt;
  const std::string request = line + "\n";
  if (!socket.WriteAll(std::span(reinterpret_cast<const uint8_t*>(request.data()), request.size())))
    return std::nullopt;
  // The deadline is fixed once, so several partial reads together still finish within timeoutMs.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::string reply;
  char chunk[65536];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd ready{socket.Fd(), POLLIN, 0};
    // A poll that times out or fails goes back to the top, where the remaining time is worked out
    // again and ends the call once it reaches zero.
    if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
    const ssize_t got = read(socket.Fd(), chunk, sizeof chunk);
    if (got <= 0) return std::nullopt;
    reply.append(chunk, static_cast<size_t>(got));
    // Only the text before the first newline is returned, and any bytes after it are discarded.
    if (const size_t newline = reply.find('\n'); newline != std::string::npos) return reply.substr(0, newline);
  }
}

}  // namespace qv::display
