#pragma once
// The automation endpoint: with QV_AUTOMATION=1 the program listens on "auto-<pid>"
// in the user's runtime folder, and a client of the same user drives it with one JSON
// line per request and reads one JSON line per reply ({"ok":true,...} or
// {"ok":false,"error":"..."}). Requests are served on the user-interface thread while
// it waits; those that give input are answered once the thread is idle again.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/hostlink/LinkServer.h"
#include "platform/hostlink/LinkSocket.h"

namespace qv::display {

class Display;
class AutomationRequest;

inline constexpr size_t kMaxRequestLine = 64 * 1024;

class AutomationEndpoint {
 public:
  explicit AutomationEndpoint(Display& display, CredentialSource credentials = SocketPeer);
  ~AutomationEndpoint();
  AutomationEndpoint(const AutomationEndpoint&) = delete;
  AutomationEndpoint& operator=(const AutomationEndpoint&) = delete;

  // Why the endpoint is off although it was asked for; empty otherwise.
  const std::string& Error() const { return error_; }
  // The socket's path; empty while the endpoint is off.
  const std::string& Path() const { return path_; }

 private:
  struct Client {
    LinkSocket socket;
    std::string buffer;
    bool overlong = false;  // the current line is dropped up to its end
    std::unique_ptr<AutomationRequest> pending;
  };

  void Accept();
  void Read(int fd);
  void Serve(Client& client, const std::string& line);
  void Reply(Client& client, const std::string& json);
  void Drop(int fd);
  std::optional<uint64_t> Idle();

  Display& display_;
  CredentialSource credentials_;
  LinkSocket listener_;
  std::string path_;
  std::string error_;
  std::map<int, Client> clients_;
};

}  // namespace qv::display
