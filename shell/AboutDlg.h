#pragma once
// The about box: the form "IDD_ZAN_ABOUT_DLG" filled from the product information.

#include "forms/UIDialog.h"
#include "shell/ApplicationInfo.h"

class CAboutDlg : public CUIDialog {
 public:
  static constexpr int kVersionField = 103;
  static constexpr int kAboutTextField = 111;
  static constexpr int kCopyrightField = 112;

  explicit CAboutDlg(ApplicationInfo& info) : info_(info) {}

  // "Über " and the title entry.
  static CString Title(ApplicationInfo& info);
  // The rights line with the first year and the year of the version date.
  static CString Copyright(ApplicationInfo& info);

  BOOL OnInitDialog() override;

 private:
  ApplicationInfo& info_;
};
