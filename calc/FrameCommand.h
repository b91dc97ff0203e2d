#pragma once
// Commands the calculation dialogs post to the main frame, such as 40201 (the calculation
// changed: validate and show it again). The dialogs sit below the shell, so the shell
// installs the frame here at start-up; tests install fakes.

#include "platform/runtime/WinTypes.h"

class FrameCommand {
 public:
  virtual ~FrameCommand() = default;
  // Posts WM_COMMAND with the command to the main window.
  virtual void PostCommand(UINT command) = 0;
};

// Null: no main frame. The dialogs do not own it.
void InstallFrameCommand(FrameCommand* frame);

// Posts through the installed frame, when there is one.
void PostFrameCommand(UINT command);
