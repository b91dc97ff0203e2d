#pragma once
// Blocking calls shown live: without a responder, a message box (or the status area's
// decision bar) is a modal dialog of standard controls (its text and its buttons, the
// default one first in focus); the button pressed is the answer. Other calls take their default.

#include "platform/win32/BlockingCalls.h"

namespace qv::display {

class MessageBoxPresenter final : public BlockingPresenter {
 public:
  std::optional<BlockingAnswer> Present(const BlockingCall& call) override;
};

}  // namespace qv::display
