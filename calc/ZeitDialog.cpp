/*
 * Edits time-billing blocks, each pairing a group record (type 9) with a text record (type 109)
 * under the same serial. LoadBlock reads both records, rewrites old section signs in the row codes
 * and matches each row to the current employee groups for its long name. ReadRecord takes the
 * code, text lines and account from the form back into the records, and WriteRecord shows them.
 * StoreBlock writes both records, or deletes the block when nothing is filled in. The table shows
 * the rows through buffer_, which edits record_ directly, and FillRowsFromGroups refills the rows
 * for a new block and after day sheets are read.
 */
#include "calc/ZeitDialog.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

#include "base/Datum.h"
#include "base/MessageBeep.h"
#include "base/MsgPipe.h"
#include "calc/WMultiLineEdit.h"
#include "controls/UITable.h"
#include "engine/AnsatzBlocks.h"
#include "engine/FeeOrdinanceDescriptor.h"
#include "engine/ZeitDaten.h"
#include "platform/runtime/CodePage.h"

namespace {

// Matches the 20 rows of a time record, so FillRowsFromGroups never fills more rows than exist.
constexpr size_t kMaxGroupsLooked = 20;
constexpr int kCodeControl = 1;
constexpr int kTextControl = 2;
// Windows are found under these numbers plus 100, as in TextField and TableHook.
constexpr int kKontoControl = 30;
constexpr size_t kCodeWidth = 10;
// Older programs stored the section sign of a group code as 0x15; code page 850 has 0xF5.
constexpr char kOldSectionSign = '\x15';
constexpr char kSectionSign = '\xF5';

// The kind bits a stored row and its group must share.
constexpr int32_t kKindBits = kGruppeInnen | kGruppeAussen;

// A 14-character group name gives its first 10 characters, the width of a row's code field.
std::string_view Code10(std::string_view code) { return code.substr(0, std::min(code.size(), kCodeWidth)); }

struct Group {
  CString name;
  CString langname;
  int32_t mask = 0;
  int32_t stunden = 0;
  int32_t satz = 0;
};

// The first groups of the time data, in their order.
std::vector<Group> FirstGroups() {
  std::vector<Group> groups;
  CString taetigkeiten;
  // restart is true only on the first call, so the enumeration begins anew each time; it ends on a
  // zero mask or after 20 groups.
  for (bool restart = true; groups.size() < kMaxGroupsLooked; restart = false) {
    Group group;
    group.mask = NextMitarbeitergruppe(group.name, group.langname, taetigkeiten, group.stunden, group.satz, restart);
    if (group.mask == 0) break;
    groups.push_back(std::move(group));
  }
  return groups;
}

}  // namespace

BEGIN_MESSAGE_MAP(CZeitDialog, CRechParDialog<zeitAbrechnung_t>)
  ON_COMMAND(CZeitDialog::kCmdStundenLesen, &CZeitDialog::OnStundenLesen)
  ON_COMMAND(CZeitDialog::kCmdBesondereStundenLesen, &CZeitDialog::OnBesondereStundenLesen)
END_MESSAGE_MAP()

CZeitDialog::CZeitDialog() : CRechParDialog(kBlockType, kMaxBlocks), buffer_(*this, record_) {}

BOOL CZeitDialog::OnInitDialog() {
  // The buffer is bound to the table before the base class initialises the form.
  AddRecordBuffer(kTableWindowId, &buffer_);
  const BOOL result = CRechParDialog::OnInitDialog();
  if (auto* table = dynamic_cast<CUITable*>(FindChild(kTableWindowId))) {
    table->SetCurrentCell(1, static_cast<ROWCOL>(StundenColumn()));
    table->SetFocus();
  }
  // The form starts unmodified, so the setup above does not make DiscardChanges ask.
  ClearModified();
  return result;
}

CWMultiLineEdit* CZeitDialog::TextField() {
  auto* field = dynamic_cast<CWMultiLineEdit*>(FindChild(kTextControl + 100));
  // Limits are set only when the columns differ, so repeated calls do not resend the character
  // cap.
  if (field && field->GetColumns() != kTextColumns)
    field->SetLineLimits(kTextColumns, static_cast<int>(zeitText_t::kLines));
  return field;
}

int CZeitDialog::ReadTable() {
  // A cell still in edit counts: one that refuses its text keeps the focus.
  return FlushDirtyItems() != 0 ? kTableWindowId - 100 : 0;
}

int CZeitDialog::ReadRecord() {
  if (const int refused = ReadTable()) return refused;
  // The array is zero-filled, so the code always ends with a terminator.
  std::array<char, zeitText_t::kLineWidth + 1> code{};
  // An emptied field (-1) empties the code.
  if (const int read = GetChildTextBuffer(kCodeControl, code); read == 0 || read == -1)
    text_.SetText(zeitText_t::kCode, code.data());
  if (CWMultiLineEdit* field = TextField()) {
    std::array<CString, zeitText_t::kLines> lines;
    // Lines go to a local array first, so a refused text leaves lines_ and text_ as they were.
    if (field->StoreLines(lines) != 0) {
      ReportInputError(CWMultiLineEdit::kTextTooLong);
      return kTextControl;
    }
    lines_ = lines;
    for (size_t k = 0; k < zeitText_t::kLines; ++k) text_.SetText(zeitText_t::Line(k), lines_[k]);
  }
  int16_t konto = 0;
  // The account changes only when the control reads without error.
  if (GetChildShort(kKontoControl, konto) == 0) record_.SetNumber(zeitAbrechnung_t::kKonto, konto);
  return 0;
}

void CZeitDialog::WriteRecord() {
  SetChildText(kCodeControl, text_.GetText(zeitText_t::kCode));
  if (CWMultiLineEdit* field = TextField()) field->LoadLines(lines_);
  SetChildShort(kKontoControl, static_cast<int16_t>(record_.GetNumber(zeitAbrechnung_t::kKonto)));
}

void CZeitDialog::FillRowsFromGroups(int mode) {
  std::vector<CString> langnamen;
  size_t row = 0;
  for (const Group& group : FirstGroups()) {
    // Groups with kGruppeAndere get no row, so a row index need not equal the group's position.
    if (group.mask & kGruppeAndere) continue;
    record_.SetText(zeitAbrechnung_t::Code(row), Code10(group.name));
    record_.SetNumber(zeitAbrechnung_t::Mask(row), static_cast<uint16_t>(group.mask));
    record_.SetNumber(zeitAbrechnung_t::Stunden(row), group.stunden);
    record_.SetNumber(zeitAbrechnung_t::Satz(row), group.satz);
    langnamen.push_back(group.langname);
    ++row;
  }
  // Rows left from before end the list with a zero mask.
  for (size_t rest = row; rest < zeitAbrechnung_t::kRows; ++rest)
    std::fill_n(record_.Bytes().begin() + static_cast<std::ptrdiff_t>(rest * zeit_layout::kRowSize),
                zeit_layout::kRowSize, uint8_t{0});
  // langnamen was filled in row order, so index k is row k's long name.
  buffer_.SetRows(row, std::move(langnamen));
  const std::string_view special = mode == 2 ? "(besondere T\xE4tigkeitsart) " : "";
  PrintMessageBeep("Stunden aus Tageb\xFC" "chern %sgelesen", special);
}

void CZeitDialog::TableHook() {
  FillRowsFromGroups(1);
  WriteRecord();
  const FeeOrdinanceDescriptor* descriptor = GetFeeOrdinance();
  // Only for a fee ordinance of kind 5 dated in 2008 or later are a code and a text line preset.
  if (descriptor && descriptor->ordinanceKind == 5 && CDatum(descriptor->ordinanceDate).Year() >= 2008) {
    if (FindChild(kCodeControl + 100)) SetChildText(kCodeControl, "23");
    if (CWMultiLineEdit* field = TextField()) {
      const CString line = "Sonstige vermessungstechnische Arbeiten";
      field->LoadLines(std::span<const CString>(&line, 1));
    }
  }
  buffer_.Reset();
}

bool CZeitDialog::LoadBlock() {
  const int serial = SerialOfBlock(GetCurrent());
  text_.Clear();
  // text_ is cleared first, so a missing text block leaves an empty code and empty lines.
  GetAnsatzBlock(kTextBlockType, serial, text_.Bytes().data(), text_.GetSize());
  for (size_t k = 0; k < zeitText_t::kLines; ++k) lines_[k] = text_.GetText(zeitText_t::Line(k));

  record_.Clear();
  if (!GetAnsatzBlock(kBlockType, serial, record_.Bytes().data(), record_.GetSize())) {
    // Without a time block the table shows no rows.
    buffer_.SetRows(0, {});
    return false;
  }
  const std::vector<Group> groups = FirstGroups();
  const size_t rows = record_.RowsInUse();
  std::vector<CString> langnamen;
  bool changed = false;
  for (size_t row = 0; row < rows; ++row) {
    CString code = record_.GetText(zeitAbrechnung_t::Code(row));
    // The changed code is written back, so a later store saves the current sign.
    code.Replace(kOldSectionSign, kSectionSign);
    record_.SetText(zeitAbrechnung_t::Code(row), code);
    // Only the kind bits are compared, so other mask bits do not stop a match.
    const int32_t kind = static_cast<int32_t>(record_.GetNumber(zeitAbrechnung_t::Mask(row))) & kKindBits;
    const auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& candidate) {
      return Code10(candidate.name) == std::string_view(code) && (candidate.mask & kKindBits) == kind;
    });
    if (group != groups.end()) {
      langnamen.push_back(group->langname);
    } else {
      // The marker is converted into code page 850 like the real long names, since the buffer
      // converts them back for display.
      langnamen.push_back(CString(qv::ConvertCodePage("*** ung\xFCltig ***", qv::CodePage::Cp1252, qv::CodePage::Cp850)));
      changed = true;
    }
  }
  buffer_.SetRows(rows, std::move(langnamen));
  // One warning covers all unmatched rows.
  if (changed) CTMsgPipeHandler::GetCurrent().Warning("%s", std::string_view("Kostenordnungs-Installationsdatei wurde ver\xE4ndert"));
  return true;
}

bool CZeitDialog::StoreBlock() {
  bool content = false;
  // Field 0 is the code and fields 1 to 5 are the lines; a block with no text and zero hours in
  // every shown row counts as empty.
  for (size_t field = 0; field < 1 + zeitText_t::kLines; ++field) content = content || text_.IsFieldSet(field);
  for (size_t row = 0; row < buffer_.GetRowCount(); ++row)
    content = content || record_.GetNumber(zeitAbrechnung_t::Stunden(row)) != 0;

  const int serial = SerialOfBlock(GetCurrent());
  if (content) {
    PutAnsatzBlock(kTextBlockType, serial, text_.Bytes().data(), text_.GetSize());
    // Success depends on the result of the time block's write.
    return PutAnsatzBlock(kBlockType, serial, record_.Bytes().data(), record_.GetSize()) == 0;
  }
  // An empty block is deleted instead of stored, shown again and marked unmodified.
  DeleteBlock();
  ShowBlock();
  ClearModified();
  return true;
}

void CZeitDialog::DeleteBlock() {
  const int serial = SerialOfBlock(GetCurrent());
  // Both records are deleted and their copies cleared, so the form shows an empty block.
  DeleteAnsatzBlock(kTextBlockType, serial, false);
  text_.Clear();
  for (CString& line : lines_) line.Empty();
  DeleteAnsatzBlock(kBlockType, serial, false);
  record_.Clear();
}

void CZeitDialog::ReadTagebuecher(int mode) {
  // Arming stays off when the settings allow no day-sheet reading; then nothing is read.
  TestTagebuchEinlesen(true);
  ReadStundenAusTagebuechern(mode);
  // The groups carry the hours just read, so the rows take them over.
  FillRowsFromGroups(mode);
  buffer_.Reset();
}

void CZeitDialog::OnStundenLesen() { ReadTagebuecher(1); }
void CZeitDialog::OnBesondereStundenLesen() { ReadTagebuecher(2); }
