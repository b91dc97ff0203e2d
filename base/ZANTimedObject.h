#pragma once
// Objects with a timer callback but no window of their own: each takes a slot in the
// table of one hidden process-wide window, whose WM_TIMER messages reach the slot's
// owner. Without that window (the application makes it only when a main window exists
// at the end of its start-up) objects get slot 0 and their timers never fire.

#include <memory>

class CZANTimedObject {
 public:
  CZANTimedObject();
  CZANTimedObject(const CZANTimedObject&) = delete;
  CZANTimedObject& operator=(const CZANTimedObject&) = delete;
  virtual ~CZANTimedObject();

  // Remembers the interval and (re)starts the slot's timer when the object has a slot.
  void SetTimer(int intervalMs);
  // The slot number (1 and up), 0 without one.
  int GetSlot() const;

  virtual void OnTimer() {}

  struct Slot;

 private:
  std::unique_ptr<Slot> slot_;
};

// The hidden window, made once as a child of the main window; false when it cannot be
// made (no main window).
bool CreateTimerWindow();
void DestroyTimerWindow();
