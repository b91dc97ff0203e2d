#pragma once
// CRechParDialogBase and CRechParDialog<T>: the fee-position dialogs. A dialog shows one
// block of the calculation at a time, addressed by (block type, serial number), pages
// between the serial numbers first to max with commands 203 and 204, stores the shown
// block with 208 or OK (201), deletes it with 202 and closes with 207. The record of a
// position is the block's byte image (calc/PositionRecord.h); up to two groups of header
// controls show the record's header fields (a flag or count, an amount and a switch).
//
// A position dialog is run by its factory:
//
//   CGrenzDialog dialog;  // CRechParDialog<grenzfeststellung_t>(6, 1)
//   dialog.BindHeader1(grenzfeststellung_t::kUE);
//   dialog.RunFormModal("GrenzDialog", nullptr);  // 1 after OK, 2 after cancel

#include <cstdint>

#include "calc/PositionRecord.h"
#include "calc/WRechDialog.h"
#include "engine/RechAnsatz.h"

class CRechParDialogBase : public CWRechDialog {
 public:
  // Commands of every position form (window ids).
  static constexpr UINT kCmdOK = 201;
  static constexpr UINT kCmdDelete = 202;
  static constexpr UINT kCmdPrevious = 203;
  static constexpr UINT kCmdNext = 204;
  static constexpr UINT kCmdClose = 207;
  static constexpr UINT kCmdStore = 208;
  // A header field the dialog does not bind.
  static constexpr int kUnbound = -1;

  CRechParDialogBase(int type, int max) : CRechParDialogBase(type, 1, max) {}
  CRechParDialogBase(int type, int first, int max);

  // The class factory's function: a dialog bound to no block type.
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CRechParDialogBase::CreateUIObject; }

  // Binds header group 1 or 2 to fields of the record's layout (kUnbound for none).
  void BindHeader1(int number, int amount = kUnbound, int switchField = kUnbound);
  void BindHeader2(int number, int amount = kUnbound, int switchField = kUnbound);

  // Reads the form into the record and checks it: 0, or the number of the control in error.
  virtual int ReadRecord() { return -1; }
  virtual void WriteRecord() {}
  // Prepares a new, empty block: defaults and default rows.
  virtual void TableHook() {}
  // Block (type, SerialOfBlock(current)) into the record; true when it was found.
  virtual bool LoadBlock() { return false; }
  virtual bool StoreBlock() { return false; }
  // Deletes the block without a question and zeroes the record.
  virtual void DeleteBlock() {}
  virtual void AfterPrevious() {}
  virtual void AfterNext() {}
  virtual int SerialOfBlock(int n) const { return n; }
  virtual void ShowBlock();

  int GetBlockType() const { return type_; }
  int GetFirst() const { return first_; }
  int GetMax() const { return max_; }
  int GetCurrent() const { return current_; }
  bool IsLoaded() const { return loaded_; }

  BOOL OnInitDialog() override;

 protected:
  // The record the header bindings address; set by CRechParDialog.
  void SetRecord(CPositionRecord* record) { record_ = record; }
  // The record's bytes from block (type, serial), zeros when it is missing.
  bool LoadRecordBlock(CPositionRecord& record, int serial) const;
  bool StoreRecordBlock(const CPositionRecord& record, int serial) const;
  void DeleteRecordBlock(CPositionRecord& record, int serial) const;

  // Empties every field control below the form except the tables.
  void ClearFields();
  // The defaults of a new block: header numbers from the calculation header.
  void ClearBlock();
  void SetBlockTitle();
  void ShowHeader();
  void ReadHeader();
  // Stores the shown block; a failure is shown and leaves the block modified.
  bool StoreCurrent();
  // Whether the shown block may be left: unchanged, not to be stored, or stored.
  bool SaveOnLeave();
  // Reads and stores the form; false leaves the focus on the control in error.
  bool ReadAndStore();

  afx_msg int OnCreate(LPCREATESTRUCT create);
  afx_msg void OnOKCommand();
  afx_msg void OnStoreCommand();
  afx_msg void OnDeleteCommand();
  afx_msg void OnPreviousCommand();
  afx_msg void OnNextCommand();
  afx_msg void OnCloseCommand();
  // A click of a header number's check box enables the amount of its group while the
  // number is not 0, before the position's own handler of the command runs.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  DECLARE_MESSAGE_MAP()

 private:
  struct HeaderBinding {
    int number = kUnbound;
    int amount = kUnbound;
    int switchField = kUnbound;
  };

  void Page(int step);
  int BoundNumber(const HeaderBinding& binding) const;

  int type_;
  int first_;
  int max_;
  int current_;
  HeaderBinding header_[2];
  CPositionRecord* record_ = nullptr;
  bool loaded_ = false;
  bool initialising_ = true;
};

// A position dialog over its record type T: T derives from CPositionRecord and names its
// block size kSize.
template <class T>
class CRechParDialog : public CRechParDialogBase {
  static_assert(T::kSize <= AnsatzBlock::kSize, "a record fits its block");

 public:
  CRechParDialog(int type, int max) : CRechParDialog(type, 1, max) {}
  CRechParDialog(int type, int first, int max) : CRechParDialogBase(type, first, max) { SetRecord(&record_); }

  bool LoadBlock() override { return LoadRecordBlock(record_, SerialOfBlock(GetCurrent())); }
  bool StoreBlock() override { return StoreRecordBlock(record_, SerialOfBlock(GetCurrent())); }
  void DeleteBlock() override { DeleteRecordBlock(record_, SerialOfBlock(GetCurrent())); }

  T& GetRecord() { return record_; }

 protected:
  T record_;
};
