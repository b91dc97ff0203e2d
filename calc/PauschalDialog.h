#pragma once
// CPauschalDialog: the lump-sum position. Its "block" is one entry of the lump-sum list
// (calc/PauschalLines.h): the dialog edits the whole list in place, shows one entry at a
// time, codes and texts line by line in two multi-line fields, and stores the list as a
// whole. A template (calc/PauschalVorlage.h) chosen in control 5 fills the entry.

#include <cstdint>
#include <memory>
#include <vector>

#include "calc/PauschalLines.h"
#include "calc/RechParDialog.h"

class CWMultiLineEdit;

class CPauschalDialog : public CRechParDialogBase {
 public:
  // Controls of the form "Pauschalrechnung".
  enum Control : int { kCodes = 1, kAmount = 2, kAccount = 3, kTexts = 4, kTemplate = 5 };

  // Reads the list from the calculation.
  CPauschalDialog();

  BOOL OnInitDialog() override;
  int ReadRecord() override;
  void WriteRecord() override;
  void TableHook() override { WriteRecord(); }
  bool LoadBlock() override { return true; }
  // Stores the list; false, and the entry left as it is, when a block could not be stored.
  bool StoreBlock() override;
  void DeleteBlock() override;
  void AfterPrevious() override;
  void AfterNext() override;
  void ShowBlock() override;
  int OnReturnField(int control) override;

  const CPauschalLines& GetLines() const { return *lines_; }
  int GetFirstLine() const { return first_; }
  int GetLastLine() const { return last_; }
  int GetLineCapacity() const { return capacity_; }

 private:
  void EnableNext(int32_t amount);
  void ReadTemplate();
  // The lines of a multi-line field into `count` strings; 0 or the input-error number.
  int ReadTextLines(CWMultiLineEdit* edit, std::vector<CString>& lines, int count);

  std::unique_ptr<CPauschalLines> lines_ = std::make_unique<CPauschalLines>();
  int first_ = 0;
  int last_ = 0;
  int count_ = 0;
  int capacity_ = 0;
  CWMultiLineEdit* codeEdit_ = nullptr;
  CWMultiLineEdit* textEdit_ = nullptr;
};

// Command 40121 of the main frame: runs the form "Pauschalrechnung" and answers its result.
int RunPauschalDialog();
