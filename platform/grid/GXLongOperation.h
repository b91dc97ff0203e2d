#pragma once
// A long operation of the user-interface thread (sorting): after a first delay it shows
// a wait cursor and its status text; from then on, at each step, it serves paint
// messages, drops other input, and on Escape asks whether to abort. Time comes from the
// kernel's clock. The prompt is installed by the layer that talks to the user.

#include <cstdint>

#include "platform/mfc/String.h"
#include "platform/win32/WindowTypes.h"

class CGXLongOperationPrompt {
 public:
  virtual ~CGXLongOperationPrompt() = default;
  // The status text while the operation runs (empty: the operation ended).
  virtual void ShowStatus(const CString& text) = 0;
  // True aborts.
  virtual bool AskAbort(const CString& question) = 0;
};

// Installs the prompt (null: none; the operation then runs to its end unasked).
void SetGXLongOperationPrompt(CGXLongOperationPrompt* prompt);

class CGXLongOperation {
 public:
  struct Settings {
    CString statusText;
    CString abortQuestion;
    bool canAbort = true;
    uint32_t firstDelayMs = 200;
    uint32_t stepMs = 100;
  };

  explicit CGXLongOperation(Settings settings);
  ~CGXLongOperation();
  CGXLongOperation(const CGXLongOperation&) = delete;
  CGXLongOperation& operator=(const CGXLongOperation&) = delete;

  // Called between the units of work; false once the user aborted.
  bool DoMessages();
  bool IsShown() const { return shown_; }

 private:
  Settings settings_;
  uint64_t start_;
  uint64_t nextStep_;
  HCURSOR previousCursor_ = nullptr;
  bool shown_ = false;
  bool aborted_ = false;
};
