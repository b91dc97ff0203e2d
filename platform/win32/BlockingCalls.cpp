/*
 * Holds the installed responder in a kernel part and the presenter in a function-local static.
 * Every blocking call is recorded with its answer in a log kept in a kernel part. AskResponder
 * asks the responder if one is installed, otherwise the presenter. An answer that is missing or
 * names no offered choice falls back to RecordDefaultAnswer, which logs the call with tookDefault
 * set.
 */
#include "platform/win32/BlockingCalls.h"

#include <algorithm>

#include "platform/win32/internal/Kernel.h"

namespace qv {

namespace {

Responder*& InstalledResponder() {
  return qv::TheKernel().Part<Responder*>();
}

BlockingPresenter*& InstalledPresenter() {
  static BlockingPresenter* presenter = nullptr;
  return presenter;
}

std::vector<BlockingCallRecord>& Log() {
  return qv::TheKernel().Part<std::vector<BlockingCallRecord>>();
}

bool Offered(const BlockingCall& call, const BlockingAnswer& answer) {
  // A call with no choices accepts any answer id.
  if (call.choices.empty()) return true;
  return std::any_of(call.choices.begin(), call.choices.end(),
                     [&](const BlockingChoice& choice) { return choice.id == answer.id; });
}

}  // namespace

void SetResponder(Responder* responder) { InstalledResponder() = responder; }

void SetBlockingPresenter(BlockingPresenter* presenter) { InstalledPresenter() = presenter; }

bool ShownLive() { return !InstalledResponder() && InstalledPresenter(); }

BlockingAnswer AskResponder(const BlockingCall& call) {
  if (Responder* responder = InstalledResponder()) {
    if (std::optional<BlockingAnswer> answer = responder->Answer(call); answer && Offered(call, *answer)) {
      Log().push_back({call, *answer, false});
      return *answer;
    }
  } else if (BlockingPresenter* presenter = InstalledPresenter()) {
    if (std::optional<BlockingAnswer> answer = presenter->Present(call); answer && Offered(call, *answer)) {
      Log().push_back({call, *answer, false});
      return *answer;
    }
  }
  return RecordDefaultAnswer(call);
}

BlockingAnswer RecordDefaultAnswer(const BlockingCall& call) {
  const BlockingAnswer answer{call.defaultId, call.defaultText};
  Log().push_back({call, answer, true});
  return answer;
}

const std::vector<BlockingCallRecord>& BlockingCallLog() { return Log(); }

void ClearBlockingCallLog() { Log().clear(); }

}  // namespace qv
