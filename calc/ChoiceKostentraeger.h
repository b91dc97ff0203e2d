#pragma once
// The cost-bearer choosers of the calculation dialogs.
//
// CChoiceKostentraeger lists the entries of the engine's cost-bearer table as "number<tab>
// address", keyed by the bearer number; with "CreatePara" ",TEILUNG," the pseudo-entries
// "aufgeteilt" (key -1) and "anteilig" (key 0) come first, with ",ALLE," "alle" (key 0).
//
// CChoiceKostentraegerInfo is the database combo of the order's cost-bearer addresses
// (address type 4); its names come from the address table's layout.

#include <cstdint>

#include "controls/ChoiceCombo.h"
#include "controls/UIDBCombo.h"

class CChoiceKostentraeger : public CChoiceCombo {
  DECLARE_DYNCREATE(CChoiceKostentraeger)

 public:
  // The first entry index: bearers only, "alle" first, or "aufgeteilt" and "anteilig" first.
  enum Mode : int { kBearersOnly = 0, kAlle = -1, kTeilung = -2 };

  static constexpr int kLongestEntryText = 126;

  CChoiceKostentraeger();

  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CChoiceKostentraeger::CreateUIObject; }

  // The entry text of any key of a non-empty value.
  void OnCmd(CZANCmd& cmd) override;
  // Empty clears; else the value's key is selected with notification (1 when that fails).
  int SetValue(const CFeldInhalt& value) override;
  // Without a search text the entry of foundKey (always found); else the first entry
  // starting with the search text, without regard to case.
  bool FetchFirst(const char* search, CString& foundText, int32_t& foundKey) override;
  bool FetchNext(const char* search, CString& foundText, int32_t& foundKey) override;

  // The text of entry index i (key i + 1): a pseudo-entry for -2 and -1, else the bearer
  // i + 1 with its address; empty below -2 and for a bearer without an address.
  CString EntryText(int index) const;
  int GetMode() const { return mode_; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT create);
  DECLARE_MESSAGE_MAP()

 private:
  int mode_ = kAlle;
  int searchPosition_ = 0;
  bool adresseNeu_ = true;
};

class CChoiceKostentraegerInfo : public CUIDBCombo {
  DECLARE_DYNCREATE(CChoiceKostentraegerInfo)

 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CChoiceKostentraegerInfo::CreateUIObject; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT create);
  DECLARE_MESSAGE_MAP()
};

// Whether the process's database has the address table's new layout (first and last
// names in place of Name1 to Name5).
bool HasNewAddressLayout();
