/*
 * Serves the automation socket on the display's thread. The constructor listens only when
 * QV_AUTOMATION is "1", and it registers a watch on the listening socket and an idle handler.
 * Accept admits connections from the same user, Read cuts their bytes into lines, and Serve hands
 * each line to a new AutomationRequest. A request whose Start gives no reply stays pending in its
 * Client, and Idle later asks it again through AtIdle. The destructor answers what is still
 * pending and then removes every watch and the socket file.
 */
#include "platform/display/AutomationEndpoint.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/display/AutomationRequest.h"
#include "platform/display/Display.h"
#include "platform/runtime/Literal.h"
#include "platform/system/SystemInfo.h"

namespace qv::display {

using namespace qv::literals;

AutomationEndpoint::AutomationEndpoint(Display& display, CredentialSource credentials)
    : display_(display), credentials_(std::move(credentials)) {
  // Any other value, or an unset variable, leaves the endpoint off with no error, so Error() stays
  // empty.
  const char* wanted = std::getenv("QV_AUTOMATION");
  if (!wanted || std::string_view(wanted) != "1") return;
  const PathResult folder = RuntimeFolder();
  if (!folder) {
    error_ = "Automatisierung aus: " + folder.error;
    return;
  }
  const std::string path = folder.path + "/auto-" + std::to_string(getpid());
  unlink(path.c_str());  // a process id is not reused while its process lives: an old socket is stale
  listener_ = LinkSocket::Listen(path);
  if (!listener_) {
    error_ = "Automatisierung aus: " + path + std::string(" kann nicht geöffnet werden."_cp);
    return;
  }
  path_ = path;
  // Both callbacks capture this, so the destructor must unregister them before the object goes
  // away, and it does.
  display_.Watch(listener_.Fd(), [this] { Accept(); });
  display_.SetIdleHandler([this] { return Idle(); });
}

AutomationEndpoint::~AutomationEndpoint() {
  if (!listener_) return;
  // The program ends: input it took is answered, and so is a wait whose condition now holds.
  for (auto& [fd, client] : clients_)
    if (client.pending)
      Reply(client, client.pending->AtIdle().value_or(ErrorReply("Das Programm endet.")));
  display_.SetIdleHandler({});
  display_.Unwatch(listener_.Fd());
  for (auto& [fd, client] : clients_) display_.Unwatch(fd);
  unlink(path_.c_str());
}

void AutomationEndpoint::Accept() {
  while (LinkSocket connection = listener_.Accept()) {
    const std::optional<PeerIdentity> peer = credentials_(connection.Fd());
    // A peer that cannot be identified, or one of another user, is refused; its LinkSocket goes
    // out of scope at the end of the pass.
    if (!peer || peer->uid != getuid()) continue;  // closed at once
    // Non-blocking reads let Read drain the socket until EAGAIN without stalling the display
    // thread.
    fcntl(connection.Fd(), F_SETFL, fcntl(connection.Fd(), F_GETFL) | O_NONBLOCK);
    const int fd = connection.Fd();
    clients_[fd].socket = std::move(connection);
    display_.Watch(fd, [this, fd] { Read(fd); });
  }
}

void AutomationEndpoint::Drop(int fd) {
  display_.Unwatch(fd);
  clients_.erase(fd);
}

void AutomationEndpoint::Read(int fd) {
  char chunk[4096];
  for (;;) {
    // The client is looked up again on each pass, and the loop ends as soon as its entry is gone.
    auto it = clients_.find(fd);
    if (it == clients_.end()) return;
    Client& client = it->second;
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == EAGAIN) return;
    // Zero means the peer closed the connection; any error other than EINTR or EAGAIN drops the
    // client too.
    if (got <= 0) {
      Drop(fd);
      return;
    }
    for (ssize_t i = 0; i < got; ++i) {
      if (chunk[i] != '\n') {
        if (client.overlong) continue;
        client.buffer += chunk[i];
        // Example: a 70000-byte line gets exactly one error reply, sent when the buffer passes
        // 65536 bytes; the rest up to its newline is skipped, and that newline serves nothing.
        if (client.buffer.size() > kMaxRequestLine) {
          client.buffer.clear();
          client.overlong = true;
          Reply(client, ErrorReply(std::string("Die Anfrage ist länger als 64 KiB."_cp)));
        }
        continue;
      }
      if (std::exchange(client.overlong, false)) continue;
      Serve(client, std::exchange(client.buffer, {}));
    }
  }
}

void AutomationEndpoint::Serve(Client& client, const std::string& line) {
  // Only one request per client runs at a time; the pending one keeps running and is answered
  // later.
  if (client.pending) {
    Reply(client, ErrorReply("Die vorige Anfrage ist noch nicht beantwortet."));
    return;
  }
  auto request = std::make_unique<AutomationRequest>(display_);
  // A reply from Start means the request is already done; no reply means the answer comes from
  // Idle.
  if (std::optional<std::string> reply = request->Start(line))
    Reply(client, *reply);
  else
    client.pending = std::move(request);
}

// The returned time is the earliest deadline of any pending wait, so the display can wake up for
// it. Example: waits due at 1000 and 800 give 800.
std::optional<uint64_t> AutomationEndpoint::Idle() {
  std::optional<uint64_t> wake;
  for (auto& [fd, client] : clients_) {
    if (!client.pending) continue;
    if (std::optional<std::string> reply = client.pending->AtIdle()) {
      // The request is released before the reply, so the client is free again for its next line.
      client.pending.reset();
      Reply(client, *reply);
    } else if (const std::optional<uint64_t> due = client.pending->Deadline()) {
      wake = wake ? std::min(*wake, *due) : *due;
    }
  }
  return wake;
}

void AutomationEndpoint::Reply(Client& client, const std::string& json) {
  const std::string line = json + "\n";
  // Replies are small but a shot; the client reads as it waits, so a blocking write is safe.
  const int fd = client.socket.Fd();
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  client.socket.WriteAll(std::span(reinterpret_cast<const uint8_t*>(line.data()), line.size()));
  // Non-blocking mode is restored because Read relies on EAGAIN to stop its loop.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

}  // namespace qv::display
