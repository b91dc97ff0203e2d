#pragma once
// The message-box sink's dialog: the form "IDD_ChoiceDlg" with one button per choice,
// all as wide as the longest caption, and an optional check box that remembers the
// answer. Button i has the id 200 + i; closing the dialog otherwise answers the default.

#include <vector>

#include "forms/UIDialog.h"

struct ChoiceRequest {
  CString text{};
  CString choices{};  // comma list; empty pieces are dropped
  int defaultIndex = 0;
  CString caption{};  // empty: the application's name
  int iconId = 0;
  int* remember = nullptr;  // asks for the check box; ticked gives 1
  CString rememberText{};   // the check box's caption; empty keeps the form's
  int helpId = 0;
};

class CChoiceDlg : public CUIDialog {
 public:
  static constexpr int kFirstButton = 200;
  static constexpr int kIconField = 100;
  static constexpr int kTextField = 101;
  static constexpr int kButtonGroup = 102;
  static constexpr int kRememberBox = 106;
  static constexpr int kCountDown = 107;

  explicit CChoiceDlg(const ChoiceRequest& request);

  // A filled copy of the form, owned by the caller; null when the form or its button
  // template is missing.
  CUICtrl* BuildDescription() const;
  // The chosen index (the default when the dialog was closed otherwise), or kFormMissing.
  static constexpr int kFormMissing = -1;
  int RunModal(CWnd* owner);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  ChoiceRequest request_;
  std::vector<CString> choices_;
};

// Runs the dialog and answers the chosen index; without the form a plain box with the
// text answers the default.
int ShowChoiceDialog(CWnd* owner, const ChoiceRequest& request);
