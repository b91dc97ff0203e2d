/*
 * Tests the gates of the automation endpoint. It opens only when QV_AUTOMATION is set. It refuses
 * a runtime folder with group permissions or one reached through a symbolic link, and it closes a
 * peer reported with another user id. Malformed, unknown and overlong lines get error replies. The
 * fixture points QV_RUNTIME_DIR at a fresh folder for each test, and CallServed runs the client on
 * a thread while this thread pumps messages, so the endpoint can answer from the message loop.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <atomic>
#include <filesystem>
#include <thread>

#include "platform/display/AutomationClient.h"
#include "platform/display/AutomationEndpoint.h"
#include "platform/display/tests/DisplayTestSupport.h"
#include "platform/runtime/tests/TestSupport.h"
#include "platform/win32/Timer.h"

namespace qv::display::test {
namespace {

QString ErrorOf(const std::optional<std::string>& reply) {
  // Gives "no reply" with no reply, an empty string for a reply with ok set, and otherwise its
  // error text, so one comparison covers success and failure alike.
  if (!reply) return "no reply";
  const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(*reply)).object();
  return object.value("ok").toBool() ? QString() : object.value("error").toString();
}

class EndpointSafetyTest : public DisplayTest {
 protected:
  // Calls the endpoint from another thread while this one serves it in its waits.
  std::optional<std::string> CallServed(const std::string& path, const std::string& line) {
    // done is written by the client thread and read by the loop, so it is atomic.
    std::atomic<bool> done = false;
    std::optional<std::string> reply;
    std::thread client([&] {
      reply = CallEndpoint(path, line, 5000);
      done = true;
    });
    // A 10 ms timer with no callback keeps GetMessage returning, so the loop sees done even when
    // no other message arrives.
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, nullptr);
    for (MSG msg; !done && GetMessage(&msg, nullptr, 0, 0);) DispatchMessage(&msg);
    KillTimer(nullptr, timer);
    // reply is read only after join, so the client thread's write to it has finished.
    client.join();
    return reply;
  }

  qv::test::TempDir folder_;
  // folder_ is declared first, so it exists before the variable is set, and it is destroyed after
  // the variable is restored.
  qv::test::ScopedEnv runtime_{"QV_RUNTIME_DIR", folder_.Path()};
};

TEST_F(EndpointSafetyTest, WithoutTheVariableNoSocketIsOpened) {
  // std::nullopt unsets the variable for this scope.
  qv::test::ScopedEnv off("QV_AUTOMATION", std::nullopt);
  AutomationEndpoint endpoint(display());
  EXPECT_EQ(endpoint.Path(), "");
  EXPECT_EQ(endpoint.Error(), "");
  EXPECT_TRUE(std::filesystem::is_empty(folder_.Path()));
}

TEST_F(EndpointSafetyTest, UnsafeRuntimeFolderKeepsTheEndpointOffWithAnError) {
  qv::test::ScopedEnv on("QV_AUTOMATION", "1");
  {
    // 0750 gives the group access, and 0700 is restored before the link case, so its failure comes
    // from the link alone.
    chmod(folder_.Path().c_str(), 0750);
    AutomationEndpoint endpoint(display());
    EXPECT_EQ(endpoint.Path(), "");
    EXPECT_NE(endpoint.Error(), "");
    chmod(folder_.Path().c_str(), 0700);
  }
  qv::test::TempDir other;
  const std::string link = other.Path("link");
  ASSERT_EQ(symlink(folder_.Path().c_str(), link.c_str()), 0);
  qv::test::ScopedEnv linked("QV_RUNTIME_DIR", link);
  AutomationEndpoint endpoint(display());
  EXPECT_EQ(endpoint.Path(), "");
  EXPECT_NE(endpoint.Error(), "");
}

TEST_F(EndpointSafetyTest, PeerOfAnotherUserIsClosedAtOnce) {
  qv::test::ScopedEnv on("QV_AUTOMATION", "1");
  // The peer is reported with a user id one above the test's own, so the endpoint closes the
  // connection and no reply comes.
  AutomationEndpoint endpoint(display(), [](int) { return PeerIdentity{getuid() + 1, getpid()}; });
  ASSERT_NE(endpoint.Path(), "");
  EXPECT_EQ(CallServed(endpoint.Path(), RequestLine("tree", {})), std::nullopt);
}

TEST_F(EndpointSafetyTest, MalformedAndOverlongLinesGetErrorReplies) {
  qv::test::ScopedEnv on("QV_AUTOMATION", "1");
  AutomationEndpoint endpoint(display());
  ASSERT_NE(endpoint.Path(), "");
  EXPECT_EQ(ErrorOf(CallServed(endpoint.Path(), "{\"request\": ")), QString::fromUtf8("Die Anfrage ist kein JSON-Objekt."));
  EXPECT_EQ(ErrorOf(CallServed(endpoint.Path(), "[1,2]")), QString::fromUtf8("Die Anfrage ist kein JSON-Objekt."));
  EXPECT_EQ(ErrorOf(CallServed(endpoint.Path(), RequestLine("fly", {}))),
            QString::fromUtf8("Unbekannte Anfrage \"fly\"."));
  // 1 << 20 'a' characters make a line of over 1 MiB, well past the 64 KiB limit the error names.
  const std::string huge = "{\"request\":\"type\",\"args\":[\"" + std::string(1 << 20, 'a') + "\"]}";
  EXPECT_EQ(ErrorOf(CallServed(endpoint.Path(), huge)), QString::fromUtf8("Die Anfrage ist länger als 64 KiB."));
  // After all the errors, the endpoint still answers a valid request.
  EXPECT_EQ(ErrorOf(CallServed(endpoint.Path(), RequestLine("tree", {}))), QString());
}

}  // namespace
}  // namespace qv::display::test
