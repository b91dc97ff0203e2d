#pragma once
// After a position dialog stored or deleted a block, the main frame re-validates the main
// calculation form and redraws the preview. The dialogs sit below the shell, so the shell
// installs the frame's refresh here at start-up; tests install fakes.

class AnsatzAnzeige {
 public:
  virtual ~AnsatzAnzeige() = default;
  virtual void RefreshAnsatzAnzeige() = 0;
};

// Null: nothing to refresh (no main frame). The dialogs do not own it.
void SetAnsatzAnzeige(AnsatzAnzeige* refresh);
AnsatzAnzeige* GetAnsatzAnzeige();

// Refreshes through the installed refresh, when there is one.
void RefreshAnsatzAnzeige();
