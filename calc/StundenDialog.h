#pragma once
// CStundenDialog: the hours of the employee groups, edited in the time-billing table
// without a block. Storing sets the groups' hours in the time data and the main frame's
// hours flag; every opening starts from the groups' current hours.
//
//   CStundenDialog dialog;
//   dialog.RunFormModal("Stunden", nullptr);

#include "calc/ZeitDialog.h"

class CStundenDialog : public CZeitDialog {
 public:
  BOOL OnInitDialog() override;
  int ReadRecord() override { return ReadTable(); }
  void WriteRecord() override {}
  void DeleteBlock() override {}
  // Never a stored block: the record starts empty and takes the groups.
  bool LoadBlock() override;
  bool StoreBlock() override;

 protected:
  int StundenColumn() const override { return 2; }
};
