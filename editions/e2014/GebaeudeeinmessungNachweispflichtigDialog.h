#pragma once
// CGebaeudeeinmessungNachweispflichtigDialog: survey of structures subject to proof
// (nachweispflichtig: they must be recorded in the cadastre), blocks (15, 1..99), form
// "GebaeudeEinmessungNachweispflichtigDialog": two counts, the position's values and the
// staff hours of groups 11.1.1 to 11.1.3. A new block starts with count 1 and the groups'
// preset hours; controls 53 and 200 follow header number 2 as in the building survey.

#include "editions/common/PositionDialog.h"

namespace edition2014 {

class CGebaeudeeinmessungNachweispflichtigDialog : public editions::CPositionDialog {
 public:
  CGebaeudeeinmessungNachweispflichtigDialog();
  // Hours that cannot be read are taken as 0; counts and hours below zero are refused.
  int ReadRecord() override;
  void WriteRecord() override;
  void TableHook() override;
  int OnReturnField(int control) override;
};

// The position menu's factory: runs the form; 0.
int RunGebaeudeeinmessungNachweispflichtigDialog();

}  // namespace edition2014
