#pragma once
// CAufteilungDialog: the cost split (form "Aufteilung"). It edits the calculation's
// cost-bearer table in place: the split kind in control 1, the bearers and their shares in
// the table (control 40: column 141 the bearer's address, 142 its share in hundredths of
// a weight, so 100 shows as "1.00"), the sum of the shares in control 2. Kinds 1 and 3 to
// 6 compute the shares, which are then read-only. OK and store write the table as blocks
// of type 11; the dialog's runner reloads it from the calculation after a cancel.
//
//   RunAufteilungDialog();

#include <cstdint>

#include "calc/RechParDialog.h"
#include "calc/TBTabelleDialog.h"
#include "engine/Kostentraeger.h"

class CAufteilungDialog;

// Row r is cost bearer r + 1. A negative share, and a bearer another row holds, are input
// errors.
class CAufteilungRecordBuffer : public CTBTabelleRecordBuffer {
 public:
  static constexpr int32_t kFieldAdresse = 141;
  static constexpr int32_t kFieldAnteil = 142;

  explicit CAufteilungRecordBuffer(CAufteilungDialog& dialog);

  int32_t GetRecordCount() override { return kMaxKostentraeger; }
  int ReadRecord(int32_t row) override;
  // 141 the address (key -1 without one); 142 the share, for a row with an address.
  int GetFieldValue(int32_t fieldId, CFeldInhalt& value) override;
  // The share is read-only while the split kind computes it.
  int GetFieldAccess(int32_t fieldId) override;
  int OnFieldChanged(int32_t fieldId, const CFeldInhalt& value) override;
  int WriteRecord(int32_t record, int changed) override;
  // The bearers below move up; the last one is emptied.
  int OnDeleteRecord(int32_t row) override;
  // The bearers from the row move down; the last one is dropped after the user agreed
  // when it is used.
  int InsertRow(int32_t row) override;

  bool AreSharesReadOnly() const { return sharesReadOnly_; }
  void SetSharesReadOnly(bool readOnly) { sharesReadOnly_ = readOnly; }
  int GetSplitKind() const { return splitKind_; }
  void SetSplitKind(int kind) { splitKind_ = kind; }

 private:
  // For a bearer that another row than bearer i's holds: the input error "<short name>
  // steht schon in Zeile <row>" ("Der Kostenträger ..." without a short name), true. Two
  // entries of one bearer would bill him twice.
  bool RefusedAsHeldElsewhere(int i, int32_t adresse);
  // A bearer was added, moved or dropped: computed shares follow at once.
  void BearersChanged();

  CAufteilungDialog& dialog_;
  bool sharesReadOnly_ = false;
  int splitKind_ = 0;
  int32_t row_ = -1;
};

class CAufteilungDialog : public CRechParDialogBase {
 public:
  static constexpr int kTableWindowId = 140;
  static constexpr int kTableControl = kTableWindowId - 100;
  static constexpr int kSplitKindControl = 1;
  static constexpr int kSumControl = 2;
  // Posted after a share changed: the sum is shown again.
  static constexpr UINT kCmdShowSum = 12345;

  CAufteilungDialog();

  BOOL OnInitDialog() override;
  // The split kind changed: the shares follow it.
  int OnReturnField(int control) override;
  // Reads control 1 into the split kind: the read's result. A negative share in the table
  // is the error "Negative Anteile sind nicht erlaubt" and answers the table (40), so
  // nothing is stored.
  int ReadRecord() override;
  // The table is in memory already.
  bool LoadBlock() override { return true; }
  // "Keine Anteile angegeben" when every share is 0; the table is stored all the same.
  bool StoreBlock() override;

  // Shares of the split kind: 0 every share 0, 1 every share 100, 2 as entered, others
  // from the edition. 0, or -1 after "Programmfehler: falsche Aufteilungsart!".
  int ApplySplitKind();
  void InsertRow();
  void DeleteRow();
  void ShowSum();

  CAufteilungRecordBuffer& GetRecordBuffer() { return buffer_; }

 protected:
  afx_msg void OnShowSum() { ShowSum(); }
  DECLARE_MESSAGE_MAP()

 private:
  // Column 141 lists the cost-bearer addresses of the order's rows only.
  void LimitAddressesToAuftrag();
  // Items 0 to 2 from the form, then the edition's named kinds 3 to 6.
  void FillSplitKinds();

  CAufteilungRecordBuffer buffer_;
};

// The factory of the cost split's command: runs the form; a cancel reloads the cost-bearer
// table from the calculation. Answers 0.
int RunAufteilungDialog();
// The same with a dialog of the caller's.
int RunAufteilungForm(CAufteilungDialog& dialog);
