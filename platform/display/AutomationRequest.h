#pragma once
// One request of the automation endpoint (see AutomationEndpoint.h):
//   tree [window]                   windows in z-order with their descendants
//   items window                    items and selection of a list, combo or menu bar
//   key keys...                     "Shift+Tab", "KP_Enter", "Alt+Delete" to the focus
//   type text                       typed; refused whole when 1252 cannot spell it
//   click window [x y] [right|double]
//   menu window (id | "&Datei/&Beenden")
//   wait selector [gone] [timeout-ms]
//   shot window|screen              the PNG in base64
//   close window                    the window system's close
//   answer choice                   the open box's button by id or label
// Windows are selectors: a handle, "focus", "active", or "id=N", "class=C", "text=T"
// joined by "," ("&" ignored), searched in the active window, or everywhere with "any".

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/WindowTypes.h"

namespace qv::display {

class Display;

std::string ErrorReply(const std::string& error);

class AutomationRequest {
 public:
  explicit AutomationRequest(Display& display) : display_(display) {}

  // Runs the request given as a JSON line; its reply, or nothing when it is answered
  // at an idle moment later.
  std::optional<std::string> Start(const std::string& line);
  // The reply once the thread is idle (and, for wait, once its condition holds or its
  // time is up).
  std::optional<std::string> AtIdle();
  // When the thread must wake up for this request at the latest.
  std::optional<uint64_t> Deadline() const { return deadline_; }

 private:
  std::optional<std::string> Run(const std::string& request, const std::vector<std::string>& args);
  std::optional<std::string> Key(const std::vector<std::string>& args);
  std::optional<std::string> Click(const std::vector<std::string>& args);
  std::optional<std::string> Menu(const std::vector<std::string>& args);
  std::optional<std::string> Answer(const std::vector<std::string>& args);
  std::optional<std::string> AnswerMenu(const std::vector<HWND>& menus, const std::string& choice);
  std::optional<std::string> StartWait(const std::vector<std::string>& args);

  Display& display_;
  bool waiting_ = false;  // a wait request, else input answered at the next idle moment
  std::string selector_;
  bool gone_ = false;
  std::optional<uint64_t> deadline_;
  uint64_t droppedBefore_ = 0;  // input a pumped wait threw away before this request
};

// The window a selector names; null when none matches.
HWND FindBySelector(const std::string& selector);

}  // namespace qv::display
