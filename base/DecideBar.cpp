/*
 * Poses the bar's question as a blocking call, numbering choices from kFirstCommand, and maps the
 * answer back to a 1-based index.
 */
#include "base/DecideBar.h"

#include "platform/win32/BlockingCalls.h"

int CDecideBar::DoModal(const std::vector<std::string_view>& choices, int defaultButton) const {
  if (choices.empty()) return 0;
  qv::BlockingCall call;
  call.kind = "DecideBar";
  call.owner = window_;
  call.text = std::string(text_);
  for (size_t i = 0; i < choices.size(); ++i)
    call.choices.push_back({kFirstCommand + static_cast<int>(i), std::string(choices[i])});
  // Default button 2 becomes id 101; 0 or less names none.
  call.defaultId = defaultButton > 0 ? kFirstCommand + defaultButton - 1 : 0;
  const int chosen = qv::AskResponder(call).id;
  return chosen >= kFirstCommand ? chosen - kFirstCommand + 1 : 0;
}
