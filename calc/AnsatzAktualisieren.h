#pragma once
// The main frame's command 40201 reads the calculation again, after something it shows
// (a catalogue, purchased articles) changed under it. The dialogs sit below the shell, so
// the shell installs the frame's poster here at start-up; tests install fakes.

#include <cstdint>

inline constexpr uint32_t kAnsatzAktualisierenCommand = 40201;

class AnsatzAktualisieren {
 public:
  virtual ~AnsatzAktualisieren() = default;
  // Posts WM_COMMAND 40201 (lParam 0) to the main window.
  virtual void PostAnsatzAktualisieren() = 0;
};

// Null: no main frame. The dialogs do not own it.
void InstallAnsatzAktualisieren(AnsatzAktualisieren* poster);
AnsatzAktualisieren* GetAnsatzAktualisieren();

// Posts through the installed frame, when there is one.
void PostAnsatzAktualisieren();
