// The link between two processes: posts, sends, refusals, probes and stale endpoints.

#include "platform/hostlink/LinkServer.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/hostlink/LinkClient.h"
#include "platform/hostlink/tests/LinkTestSupport.h"

namespace {

using qv::LinkClient;
using qv::LinkKind;
using qv::LinkMessage;
using qv::LinkReply;
using qv::LinkRequest;
using qv::LinkServer;
using qv::LinkStatus;
using qv::test::ChildProcess;
using qv::test::WriteLine;
using ::testing::HasSubstr;

// The handles' upper 16 bits are the slot, so these are 65537 and 131073, published as w65537 and
// w131073.
constexpr uint32_t kHostWindow = (1u << 16) | 1;
constexpr uint32_t kModuleWindow = (2u << 16) | 1;

// Send handler of hosts that only expect posts; it answers 0.
LRESULT NoSends(const LinkMessage&) { return 0; }

// One line per message, lParam printed signed, so the parent compares every field exactly.
std::string Describe(const LinkMessage& m) {
  return std::to_string(m.target) + " " + std::to_string(m.message) + " " + std::to_string(m.wParam) + " " +
         std::to_string(m.lParam) + " " + (m.toFront ? "front" : "back") + " " + std::to_string(m.senderPid);
}

// A process that publishes one window and serves it until it is killed; what its
// handlers get is reported line by line.
class HostProcess : public ChildProcess {
 public:
  explicit HostProcess(LinkServer::SendHandler send = NoSends)
      : ChildProcess([send](int report) {
          LinkServer server(
              [report](const LinkMessage& m) {
                WriteLine(report, "post " + Describe(m));
                return true;
              },
              send);
          // The parent waits for this line, so no call comes before the endpoint exists.
          WriteLine(report, server.Publish(kHostWindow) ? "ready" : "failed");
          // Serves until the parent kills the process.
          for (;;) {
            server.WaitPending(-1);
            server.ServePending();
          }
        }) {
    ready_ = ReadLine() == "ready";
  }
  bool Ready() const { return ready_; }

 private:
  bool ready_ = false;
};

using LinkBetweenProcesses = qv::test::LinkTest;

TEST_F(LinkBetweenProcesses, PostsReachTheOtherProcessInTheirOrderOnceQueued) {
  HostProcess host;
  ASSERT_TRUE(host.Ready());
  LinkClient client;
  const std::string me = std::to_string(getpid());

  // Call answers the raw reply; the wParam 131073 crosses unchanged.
  EXPECT_EQ(client.Call({LinkKind::Post, kHostWindow, 1585, kModuleWindow, 0, 0, 0}).status, LinkStatus::Queued);
  EXPECT_TRUE(client.Post(kHostWindow, 1584, 1, 0, true));
  // 0xFFFFFFFF arrives as 4294967295 (zero-extended) and -7 stays -7 (sign-extended).
  EXPECT_TRUE(client.Post(kHostWindow, 1586, 0xFFFFFFFF, -7));
  // Lines come in call order, each naming this process as sender.
  EXPECT_EQ(host.ReadLine(), "post 65537 1585 131073 0 back " + me);
  EXPECT_EQ(host.ReadLine(), "post 65537 1584 1 0 front " + me);
  EXPECT_EQ(host.ReadLine(), "post 65537 1586 4294967295 -7 back " + me);

  // A window that was never published, or whose process is gone.
  EXPECT_FALSE(client.Post(kHostWindow + 1, 1584, 1, 0));
  EXPECT_EQ(client.Call({LinkKind::Post, kHostWindow + 1, 1584, 0, 0, 0, 0}).status, LinkStatus::NoWindow);
  host.Kill();
  // After the kill posts fail and sends answer 0.
  EXPECT_FALSE(client.Post(kHostWindow, 1586, 0, 0));
  EXPECT_EQ(client.Send(kHostWindow, 1616, 33140, 1001), 0);
}

TEST_F(LinkBetweenProcesses, ASendIsAnsweredWithTheHandlersResult) {
  HostProcess host([](const LinkMessage& m) { return static_cast<LRESULT>(m.wParam) - m.lParam; });
  ASSERT_TRUE(host.Ready());
  LinkClient client;
  // The handler answers wParam - lParam: 33140 - 1001 = 32139; 5 - 12 = -7 shows a negative result
  // crossing.
  EXPECT_EQ(client.Send(kHostWindow, 1616, 33140, 1001, true), 32139);
  EXPECT_EQ(client.Send(kHostWindow, 1633, 5, 12, true), -7);
}

TEST_F(LinkBetweenProcesses, ASendThatIsSentBackToWhileItWaitsCompletes) {
  // The module sends to the host; the host's handler sends to the module before it answers.
  ChildProcess host([](int report) {
    // Set after construction because the handler needs the server: its LinkClient keeps serving
    // the host's endpoint while it waits.
    LinkServer* self = nullptr;
    LinkServer server([](const LinkMessage&) { return true; },
                      [&self](const LinkMessage& m) { return LinkClient(self).Send(kModuleWindow, 0x500, m.wParam, 0) + 1; });
    self = &server;
    WriteLine(report, server.Publish(kHostWindow) ? "ready" : "failed");
    for (;;) {
      server.WaitPending(-1);
      server.ServePending();
    }
  });
  ASSERT_EQ(host.ReadLine(), "ready");

  std::vector<std::string> handled;
  LinkServer module([](const LinkMessage&) { return true; },
                    [&handled](const LinkMessage& m) {
                      handled.push_back(Describe(m));
                      return static_cast<LRESULT>(m.wParam * 10);
                    });
  ASSERT_TRUE(module.Publish(kModuleWindow));
  // The host's handler sends 0x500 with wParam 4 back; the module, still waiting, serves it with 4
  // * 10 = 40, and the host answers 40 + 1 = 41.
  EXPECT_EQ(LinkClient(&module).Send(kHostWindow, 0x501, 4, 0), 41);
  // 0x500 is 1280; the sender is the host's pid.
  EXPECT_THAT(handled, ::testing::ElementsAre("131073 1280 4 0 back " + std::to_string(host.Pid())));
}

using LinkRefusal = qv::test::LinkTest;

// A call written byte for byte, the way a foreign or broken peer could.
LinkReply RawCall(LinkServer& server, uint32_t target, const std::array<uint8_t, qv::kLinkRequestSize>& request) {
  // The request is written before ServePending, so this same thread serves it; a reply of -1 means
  // none came within 1000 ms, -2 an undecodable one.
  const qv::LinkSocket connection = qv::LinkSocket::Connect(qv::EndpointPath(target).path);
  EXPECT_TRUE(connection.WriteAll(request));
  server.ServePending();
  std::array<uint8_t, qv::kLinkReplySize> reply;
  if (!connection.ReadExact(reply, 1000)) return {LinkStatus::NoWindow, -1};
  return qv::DecodeReply(reply).value_or(LinkReply{LinkStatus::NoWindow, -2});
}

TEST_F(LinkRefusal, OnlyTheProgramsOwnMessagesCrossInEitherDirection) {
  int handled = 0;
  LinkServer server([&](const LinkMessage&) { return ++handled, true; }, [&](const LinkMessage&) { return ++handled; });
  ASSERT_TRUE(server.Publish(kHostWindow));
  LinkClient client(&server);
  const uint32_t me = static_cast<uint32_t>(getpid());

  // Each message outside 0x400 to 0x7FFF is refused, through the client and as raw bytes of either
  // kind, and no handler runs.
  for (uint32_t message : {0x0000u, 0x0111u, 0x03FFu, 0x8000u, 0xC000u, 0xFFFFu}) {
    SCOPED_TRACE(message);
    EXPECT_FALSE(client.Post(kHostWindow, message, 0, 0));
    EXPECT_EQ(client.Send(kHostWindow, message, 0, 0), 0);
    EXPECT_EQ(client.Call({LinkKind::Send, kHostWindow, message, 0, 0, 0, 0}).status, LinkStatus::Refused);
    for (LinkKind kind : {LinkKind::Post, LinkKind::Send})
      EXPECT_EQ(RawCall(server, kHostWindow, qv::EncodeRequest({kind, kHostWindow, message, 0, 0, 0, me})).status,
                LinkStatus::Refused);
  }
  EXPECT_EQ(handled, 0);
  // The two boundaries cross, each running the post handler once.
  for (uint32_t message : {0x0400u, 0x7FFFu}) EXPECT_TRUE(client.Post(kHostWindow, message, 0, 0));
  EXPECT_EQ(handled, 2);
}

TEST_F(LinkRefusal, APeerOfAnotherUserOrUnderAFalseNameIsRefused) {
  struct Case {
    const char* what;
    std::optional<qv::PeerIdentity> peer;
  };
  // The credential source is replaced to fake a wrong user, a pid other than the sender field, and
  // no credentials.
  const Case cases[] = {
      {"another user", qv::PeerIdentity{geteuid() + 1, getpid()}},
      {"another process than it names", qv::PeerIdentity{geteuid(), getpid() + 1}},
      {"no credentials", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int handled = 0;
    LinkServer server([&](const LinkMessage&) { return ++handled, true; }, [&](const LinkMessage&) { return ++handled; },
                      [&](int) { return c.peer; });
    ASSERT_TRUE(server.Publish(kHostWindow));
    LinkClient client(&server);
    EXPECT_EQ(client.Call({LinkKind::Post, kHostWindow, 1589, 0, 0, 0, 0}).status, LinkStatus::Refused);
    EXPECT_EQ(client.Call({LinkKind::Send, kHostWindow, 1589, 0, 0, 0, 0}).status, LinkStatus::Refused);
    // A refused probe counts as unreachable.
    EXPECT_FALSE(client.Probe(kHostWindow));
    EXPECT_EQ(handled, 0);
  }
}

TEST_F(LinkRefusal, MalformedOrMisaddressedRequestsAreNotHandled) {
  int handled = 0;
  LinkServer server([&](const LinkMessage&) { return ++handled, true; }, [&](const LinkMessage&) { return ++handled; });
  ASSERT_TRUE(server.Publish(kHostWindow));
  const uint32_t me = static_cast<uint32_t>(getpid());

  auto unknownKind = qv::EncodeRequest({LinkKind::Post, kHostWindow, 1589, 0, 0, 0, me});
  // Kind 4 lies outside the known kinds; the next request sets flag bit 1, which only kLinkToFront
  // may occupy.
  unknownKind[0] = 4;
  EXPECT_EQ(RawCall(server, kHostWindow, unknownKind).status, LinkStatus::Refused);
  EXPECT_EQ(RawCall(server, kHostWindow, qv::EncodeRequest({LinkKind::Post, kHostWindow, 1589, 0, 0, 2, me})).status,
            LinkStatus::Refused);
  // Sent to this endpoint but naming another window.
  EXPECT_EQ(RawCall(server, kHostWindow, qv::EncodeRequest({LinkKind::Send, kModuleWindow, 1589, 0, 0, 0, me})).status,
            LinkStatus::NoWindow);
  EXPECT_EQ(handled, 0);
}

// QV_RUNTIME_DIR points at a folder made unsafe in each case; publishing fails naming the reason,
// no listener exists and calls are refused.
TEST_F(LinkRefusal, AnUnsafeRuntimeFolderKeepsTheLinkOff) {
  struct Case {
    const char* what;
    std::function<void(const std::string& folder, const std::string& elsewhere)> make;
    const char* reason;
  };
  const Case cases[] = {
      {"symbolic link",
       [](const std::string& folder, const std::string& elsewhere) {
         ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
         ASSERT_EQ(symlink(elsewhere.c_str(), folder.c_str()), 0);
       },
       "symbolischer Link"},
      {"group may enter",
       [](const std::string& folder, const std::string&) {
         ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
         ASSERT_EQ(chmod(folder.c_str(), 0750), 0);
       },
       "Modus 0750"},
      {"others may enter",
       [](const std::string& folder, const std::string&) {
         ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
         ASSERT_EQ(chmod(folder.c_str(), 0701), 0);
       },
       "Modus 0701"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qv::test::TempDir dir;
    qv::test::ScopedEnv env("QV_RUNTIME_DIR", dir.Path("run"));
    c.make(dir.Path("run"), dir.Path("elsewhere"));
    LinkServer server([](const LinkMessage&) { return true; }, NoSends);
    const qv::PathResult published = server.Publish(kHostWindow);
    EXPECT_FALSE(published);
    EXPECT_THAT(published.error, HasSubstr(c.reason));
    EXPECT_TRUE(server.Descriptors().empty());
    EXPECT_EQ(LinkClient(&server).Call({LinkKind::Post, kHostWindow, 1589, 0, 0, 0, 0}).status, LinkStatus::Refused);
    // Nothing was created where the symbolic link points.
    EXPECT_FALSE(std::filesystem::exists(dir.Path("elsewhere/w65537")));
  }
}

using LinkWhileWaiting = qv::test::LinkTest;

TEST_F(LinkWhileWaiting, APostRunsNoSendHandlerUntilItHasReturned) {
  int sends = 0;
  LinkServer server([](const LinkMessage&) { return true; }, [&](const LinkMessage&) { return ++sends + 100; });
  ASSERT_TRUE(server.Publish(kHostWindow));
  ASSERT_TRUE(server.Publish(kModuleWindow));

  // A send is already waiting at one window when this process posts to its other window.
  const qv::LinkSocket waitingSend = qv::LinkSocket::Connect(qv::EndpointPath(kModuleWindow).path);
  ASSERT_TRUE(waitingSend.WriteAll(
      qv::EncodeRequest({LinkKind::Send, kModuleWindow, 1589, 0, 0, 0, static_cast<uint32_t>(getpid())})));
  // The post serves posts only, so the send already waiting at the other window stays kept.
  EXPECT_TRUE(LinkClient(&server).Post(kHostWindow, 1602, 0, 0));
  EXPECT_EQ(sends, 0);
  EXPECT_TRUE(server.WaitPending(0));  // the kept send still counts as waiting

  server.ServePending();
  EXPECT_EQ(sends, 1);
  std::array<uint8_t, qv::kLinkReplySize> reply;
  ASSERT_TRUE(waitingSend.ReadExact(reply, 1000));
  // The first send makes sends 1, and 1 + 100 = 101.
  EXPECT_EQ(qv::DecodeReply(reply)->result, 101);
  // Nothing waits once the kept send has been answered.
  EXPECT_FALSE(server.WaitPending(0));
}

using LinkProbe = qv::test::LinkTest;

TEST_F(LinkProbe, IsAliveOnlyWhileTheWindowIsPublished) {
  LinkServer server([](const LinkMessage&) { return true; }, NoSends);
  LinkClient client(&server);
  EXPECT_FALSE(client.Probe(kHostWindow));
  ASSERT_TRUE(server.Publish(kHostWindow));
  EXPECT_TRUE(client.Probe(kHostWindow));
  server.Unpublish(kHostWindow);
  EXPECT_FALSE(client.Probe(kHostWindow));
  // Unpublish also removes the socket file.
  EXPECT_FALSE(std::filesystem::exists(runtime_ + "/w65537"));
}

TEST_F(LinkProbe, FindsAKilledProcessDeadAndItsStaleEndpointIsReplaced) {
  HostProcess host;
  ASSERT_TRUE(host.Ready());
  LinkClient client;
  EXPECT_TRUE(client.Probe(kHostWindow));

  host.Kill();
  // The killed process leaves its socket file; the probe still fails since nothing listens there,
  // and Publish below replaces the file.
  ASSERT_TRUE(std::filesystem::exists(runtime_ + "/w65537"));  // left behind
  EXPECT_FALSE(client.Probe(kHostWindow));

  LinkServer server([](const LinkMessage&) { return true; }, NoSends);
  ASSERT_TRUE(server.Publish(kHostWindow));
  EXPECT_TRUE(LinkClient(&server).Probe(kHostWindow));
}

TEST_F(LinkProbe, CountsABusyReceiverAsAlive) {
  LinkServer server([](const LinkMessage&) { return true; }, NoSends);
  ASSERT_TRUE(server.Publish(kHostWindow));
  // The probe succeeds although nothing serves the endpoint while it runs.
  EXPECT_TRUE(LinkClient().Probe(kHostWindow));  // nobody serves the endpoint meanwhile
}

}  // namespace
