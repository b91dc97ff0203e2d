#pragma once
// The main frame's hours flag: set when the hours dialog changed the groups' hours, so
// the frame knows the time data differ from the installation file. The dialogs sit below
// the shell, so the shell installs the frame here at start-up; tests install fakes.

class StundenFlag {
 public:
  virtual ~StundenFlag() = default;
  virtual void SetStundenFlag(bool set) = 0;
};

// Null: no main frame. The dialogs do not own it.
void InstallStundenFlag(StundenFlag* flag);
StundenFlag* GetStundenFlag();

// Sets the flag through the installed frame, when there is one.
void SetFrameStundenFlag(bool set);
