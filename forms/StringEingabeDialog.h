#pragma once
// The text input dialog: the form "StringEingabe" with the caller's title and an initial
// text in its field (control 1, window id 101); run it with RunFormModal("StringEingabe",
// parent) and read the text after the answer 1. OK on an empty field ends as cancelled.

#include "forms/UIDialog.h"

class CStringEingabeDialog : public CUIDialog {
 public:
  CStringEingabeDialog(const CString& caption, const CString& text) : caption_(caption), text_(text) {}

  const CString& GetResult() const { return result_; }

  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CString caption_;
  CString text_;
  CString result_;
};
