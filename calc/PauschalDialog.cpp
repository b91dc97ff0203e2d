/*
 * Edits the lump-sum lines block by block. A block runs from first_ to last_, the first line at or
 * after first_ with a non-zero amount; that line's amount and account are shown beside the block's
 * code and text lines. ShowBlock finds the block, sets the edit limits and fills the controls, and
 * ReadRecord reads them back and replaces the block. StoreBlock writes all lines and shows the
 * block again, while AfterPrevious and AfterNext move first_ to the neighbouring block.
 */
#include "calc/PauschalDialog.h"

#include <algorithm>
#include <span>

#include "base/MsgPipe.h"
#include "calc/PauschalVorlage.h"
#include "calc/WMultiLineEdit.h"
#include "controls/ChoiceVorlage.h"
#include "engine/FeeOrdinanceDescriptor.h"

namespace {

// The index of the last line.
constexpr int kLast = CPauschalLines::kMaxLines - 1;
// Keys 0 and 1 of the template chooser are its empty entries.
constexpr int32_t kFirstTemplateKey = 2;

// Without a current fee ordinance, no account is required.
bool PauschaleNeedsAccount() {
  const FeeOrdinanceDescriptor* descriptor = GetFeeOrdinance();
  return descriptor && descriptor->parameters.lumpSumSwitch != 0;
}

}  // namespace

CPauschalDialog::CPauschalDialog() : CRechParDialogBase(CPauschalLines::kBlockType, CPauschalLines::kMaxLines) {
  // The lines are read at construction, before the form exists.
  lines_->Read();
}

int RunPauschalDialog() {
  CPauschalDialog dialog;
  return dialog.RunFormModal("Pauschalrechnung", nullptr);
}

BOOL CPauschalDialog::OnInitDialog() {
  codeEdit_ = dynamic_cast<CWMultiLineEdit*>(FindChild(kCodes + 100));
  textEdit_ = dynamic_cast<CWMultiLineEdit*>(FindChild(kTexts + 100));
  return CRechParDialogBase::OnInitDialog();
}

void CPauschalDialog::ShowBlock() {
  const CPauschalLines& lines = *lines_;
  // For example, with first_ 0 and amounts 0, 0, 500, last_ becomes 2 and count_ becomes 3.
  last_ = first_;
  while (last_ < CPauschalLines::kMaxLines && lines.GetAmount(last_) == 0) ++last_;
  // With no amount up to the end, the block ends at the last line holding a code or text, but
  // never before first_.
  if (last_ == CPauschalLines::kMaxLines) {
    last_ = kLast;
    while (last_ > first_ && !lines.HasCode(last_) && !lines.HasText(last_)) --last_;
  }
  count_ = last_ - first_ + 1;
  const int used = lines.LastNonEmpty();
  // An open entry behind the used lines may grow only to the end of the list.
  capacity_ = std::min({CPauschalLines::kMaxLines, last_ - first_ + CPauschalLines::kMaxLines - used,
                        CPauschalLines::kMaxLines - first_});

  if (CWnd* previous = GetDlgItem(kCmdPrevious)) previous->EnableWindow(first_ > 0);
  EnableNext(lines.GetAmount(last_));
  if (codeEdit_) codeEdit_->SetLineLimits(CPauschalLines::kCodeWidth, capacity_);
  if (textEdit_) textEdit_->SetLineLimits(CPauschalLines::kTextWidth, capacity_);
  SetBlockTitle();
  WriteRecord();
  // Cleared after filling, so the block just shown does not count as edited.
  ClearModified();
}

void CPauschalDialog::EnableNext(int32_t amount) {
  // Next needs a block that ends before the last line and has a non-zero amount.
  if (CWnd* next = GetDlgItem(kCmdNext)) next->EnableWindow(last_ < kLast && count_ >= 0 && amount != 0);
}

void CPauschalDialog::WriteRecord() {
  std::vector<CString> codes;
  std::vector<CString> texts;
  for (int line = first_; line <= last_; ++line) {
    codes.push_back(lines_->GetCode(line));
    texts.push_back(lines_->GetText(line));
  }
  if (codeEdit_) codeEdit_->LoadLines(codes);
  if (textEdit_) textEdit_->LoadLines(texts);
  if (count_ != 0) {
    SetChildLong(kAmount, lines_->GetAmount(last_));
    SetChildShort(kAccount, lines_->GetAccount(last_));
  } else {
    ClearChild(kAmount);
    ClearChild(kAccount);
  }
}

int CPauschalDialog::ReadTextLines(CWMultiLineEdit* edit, std::vector<CString>& lines, int count) {
  // One empty slot for each line the edit may hold; without an edit, the lines stay empty and no
  // error is answered.
  lines.assign(static_cast<size_t>(count), CString());
  return edit ? edit->StoreLines(lines) : 0;
}

int CPauschalDialog::ReadRecord() {
  std::vector<CString> codes;
  // Each failed read is reported and answers the control at fault instead of 0.
  if (const int error = ReadTextLines(codeEdit_, codes, capacity_)) {
    ReportInputError(error);
    return kCodes;
  }
  int32_t amount = 0;
  // Only results above 1 refuse the amount.
  if (const int error = GetChildLong(kAmount, amount); error > 1) {
    ReportInputError(error);
    return kAmount;
  }
  int16_t account = 0;
  GetChildShort(kAccount, account);
  std::vector<CString> texts;
  if (const int error = ReadTextLines(textEdit_, texts, capacity_)) {
    ReportInputError(error);
    return kTexts;
  }
  // The account is checked only after every control has been read.
  if (PauschaleNeedsAccount() && account == 0) {
    CTMsgPipeHandler::GetCurrent().Error("%s", "Sie m\xFCssen eine Kontonummer ungleich 0 angeben");
    return kAccount;
  }

  auto entry = std::make_unique<CPauschalLines>();
  for (int line = 0; line < capacity_; ++line) {
    entry->SetCode(line, codes[static_cast<size_t>(line)]);
    entry->SetText(line, texts[static_cast<size_t>(line)]);
  }
  const int last = std::max(entry->LastNonEmpty(), 0);
  entry->SetAmount(last, amount);
  entry->SetAccount(last, account);
  // The old lines first_ to last_ give way to the last + 1 lines of entry.
  lines_->Replace(first_, last_, *entry, last + 1);
  last_ = first_ + last;
  return 0;
}

bool CPauschalDialog::StoreBlock() {
  // A failed write leaves the display as it was.
  if (!lines_->Write()) return false;
  ShowBlock();
  return true;
}

void CPauschalDialog::DeleteBlock() {
  // Removal runs from the end so the remaining indices stay valid; last_ ends one below first_
  // before the block is shown again.
  for (; last_ >= first_; --last_) lines_->Remove(last_);
  StoreBlock();
}

void CPauschalDialog::AfterPrevious() {
  if (first_ == 0) return;
  --first_;
  while (first_ > 0 && lines_->GetAmount(first_ - 1) == 0) --first_;
}

void CPauschalDialog::AfterNext() {
  // At the last line, first_ stays where it is.
  if (last_ < kLast) first_ = last_ + 1;
}

int CPauschalDialog::OnReturnField(int control) {
  if (control == kAmount) {
    int32_t amount = 0;
    if (const int error = GetChildLong(kAmount, amount); error > 1) {
      ReportInputError(error);
      return kAmount;
    }
    EnableNext(amount);
  } else if (control == kTemplate) {
    ReadTemplate();
  }
  return 0;
}

void CPauschalDialog::ReadTemplate() {
  int32_t key = 0;
  auto* chooser = dynamic_cast<CChoiceVorlage*>(FindChild(kTemplate + 100));
  // Keys below 2 are the chooser's empty entries and change nothing.
  if (!chooser || GetChildNumber(kTemplate, key) != 0 || key < kFirstTemplateKey) return;
  PauschalVorlage vorlage;
  if (!ReadPauschalVorlage(chooser->GetVorlagePath(key), vorlage)) return;
  for (int control = kCodes; control <= kTexts; ++control) ClearChild(control);
  if (vorlage.code) SetChildText(kCodes, *vorlage.code);
  if (vorlage.amount) SetChildMoney(kAmount, *vorlage.amount);
  if (vorlage.account) SetChildLong(kAccount, *vorlage.account);
  // The text is always set, but code, amount and account only when the template has them.
  SetChildString(kTexts, vorlage.text);
}
