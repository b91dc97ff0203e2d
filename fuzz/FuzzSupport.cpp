/*
 * Helpers shared by the harnesses: a temporary folder for the files an input needs, a message sink
 * that answers every message with its default, and a failure routine that aborts. QuietMessages
 * registers its strings and sink only once, but sets the current handler and the hooks on every
 * call.
 */
#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "base/BaseStrings.h"
#include "base/Fatal.h"
#include "base/MsgPipe.h"
#include "data/FileLock.h"
#include "data/RecordFile.h"
#include "platform/runtime/tests/TestSupport.h"

namespace qv::fuzz {
namespace {

// Answers every message with its default, as a user pressing Enter would.
class SilentSink : public CMsgPipeBase {
 public:
  SilentSink() : CMsgPipeBase(MSGCHANNEL_ALL) {}
  int32_t Put(CMSGPacket& packet) override {
    // An unanswered packet (-1) gets its default index; a packet already answered keeps its
    // answer.
    if (packet.answer == -1) packet.answer = packet.defaultIndex;
    return packet.answer;
  }
};

qv::test::TempDir& Folder() {
  static qv::test::TempDir folder;
  return folder;
}

}  // namespace

std::string WorkPath(std::string_view name) { return Folder().Path(std::string(name)); }

std::string WriteWorkFile(std::string_view name, std::string_view bytes) {
  const std::string path = WorkPath(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) Fail("cannot write " + path);
  return path;
}

void QuietMessages() {
  static SilentSink sink;
  static CMsgPipeHandler handler;
  // The lambda runs once, on the first call, so the pipe is never added twice.
  static const bool added = [] {
    RegisterBaseStrings();
    handler.AddPipe(&sink, -1, 100, 0);
    return true;
  }();
  (void)added;
  CTMsgPipeHandler::SetCurrent(&handler);
  SetFileSystemErrorHook([](const CString&) {});
  SetFatalBoxHook([](const FatalBox&) {});
}

void QuietRecordFiles() {
  QuietMessages();
  qv::filelock::SetPauseForTests([](int32_t) {});
}

void Fail(std::string_view what) {
  std::fprintf(stderr, "harness check failed: %.*s\n", static_cast<int>(what.size()), what.data());
  // abort rather than exit, so the process ends abnormally, as a crash would.
  std::abort();
}

}  // namespace qv::fuzz
