#pragma once
// The demo program started (offscreen, or on the test X server) with its automation
// endpoint in a folder of the test, its output read line by line.

#include <sys/types.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>
#include <string>
#include <vector>

namespace qv::display::test {

class DemoProcess {
 public:
  // runtimeFolder: the endpoint's folder (QV_RUNTIME_DIR).
  explicit DemoProcess(const std::string& runtimeFolder);
  ~DemoProcess();

  // The endpoint's path, from the program's first line (empty when it has none).
  const std::string& Endpoint() const { return endpoint_; }
  // The reply to a request (nothing: no answer within 10 s).
  std::optional<std::string> Call(const std::string& request, const std::vector<std::string>& args) const;
  // The next line the program wrote; nothing once it has ended.
  std::optional<std::string> ReadLine();
  // The lines up to and including the first that starts with the prefix.
  std::vector<std::string> LinesThrough(const std::string& prefix);

 private:

  pid_t pid_ = -1;
  int output_ = -1;
  std::string pending_;
  std::string endpoint_;
};

// A reply as JSON (empty without one), and whether it succeeded.
inline QJsonObject ReplyOf(const std::optional<std::string>& reply) {
  return reply ? QJsonDocument::fromJson(QByteArray::fromStdString(*reply)).object() : QJsonObject{};
}
inline bool Succeeded(const std::optional<std::string>& reply) { return ReplyOf(reply).value("ok").toBool(); }

}  // namespace qv::display::test
