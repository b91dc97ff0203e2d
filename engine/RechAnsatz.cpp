/*
 * Keeps one calculation of an order in memory as a list of fixed-size byte blocks, keyed by type
 * and serial, which are read from the rows of one table and written back to it. Load fills the
 * list in type and serial order and remembers the header row's id and version. PutBlock,
 * DeleteBlock and the other editors change only memory and set the modified mark; a deletion only
 * retypes a block as kDeleted. SaveChecked and DeleteCheckedWith each run in one transaction that
 * first asks IsStoredAsLoaded whether the stored header still has that id and version, so a save
 * or delete made elsewhere in the meantime shows as a conflict rather than being overwritten.
 * copyRechAnsatz combines loading, block transfer and a checked save to duplicate a calculation
 * under another order or number.
 */
#include "engine/RechAnsatz.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "base/ByteOrder.h"
#include "base/Fatal.h"
#include "base/MessageBeep.h"
#include "base/MsgPipe.h"
#include "data/DataSource.h"
#include "data/DebugLog.h"
#include "data/ProviderError.h"
#include "data/SqlCursor.h"
#include "engine/AnsatzKopf.h"
#include "engine/AuftragKontext.h"
#include "engine/DbName.h"
#include "engine/EngineServices.h"
#include "engine/FeeOrdinanceDescriptor.h"
#include "engine/RechnungstextStore.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace {

constexpr DWORD kHelpBlockTooLarge = 30369;
constexpr DWORD kHelpTooManyBlocks = 30352;
constexpr const char* kTable = "QVRechnungsansatz";

// Every GetBlock and PutBlock length is checked here against the block size before any memcpy
// touches a block; a longer one goes to FatalError.
void CheckLength(size_t length) {
  if (length > AnsatzBlock::kSize) FatalError(kHelpBlockTooLarge, "%s", std::string_view("Rechnungsblock zu groß"_cp));
}

// Ascending type, deleted blocks last, then ascending serial.
bool Before(const AnsatzBlock& a, const AnsatzBlock& b) {
  const bool aDeleted = a.type == CRechAnsatz::kDeleted, bDeleted = b.type == CRechAnsatz::kDeleted;
  // When exactly one of the two is deleted, a comes first only if b is the deleted one, so a
  // deleted block sorts behind every type, whatever value kDeleted holds.
  if (aDeleted != bDeleted) return bDeleted;
  if (a.type != b.type) return a.type < b.type;
  return a.serial < b.serial;
}

// The condition for one calculation; its two parameters are bound as the order id first, then the
// calculation number.
std::string AuftragAndNummer() { return DbName("#Auftrag") + " = ? AND Ansatznr = ?"; }

// Runs the work in one transaction of the process's session; false (rolled back) when
// the work or the commit fails.
// Failures of Begin and Commit are shown like those of a statement.
template <class Work>
bool InTransaction(Work work) {
  qv::DbSession* session = GetDbSession();
  // Without a session nothing is begun, and the error is shown with an empty list.
  if (!session) {
    ShowProviderError({});
    return false;
  }
  if (!session->Begin()) {
    ShowProviderError(session->Errors());
    return false;
  }
  // A work that answers false is rolled back with no message from here, so the work must report
  // its own failures; a failed commit is shown and then rolled back too.
  if (work()) {
    if (session->Commit()) return true;
    ShowProviderError(session->Errors());
  }
  session->Rollback();
  return false;
}

}  // namespace

// The vector does not reallocate while it holds at most kMaxBlocks, the count Load and PutBlock
// keep it within.
CRechAnsatz::CRechAnsatz() { blocks_.reserve(kMaxBlocks); }

void CRechAnsatz::Clear() {
  auftragId_ = 0;
  nummer_ = 0;
  name_ = CString();
  blocks_.clear();
  modified_ = false;
  // With a header row id of 0, IsStoredAsLoaded takes the calculation as unchanged only while the
  // table holds no header row for it.
  headerRowId_ = 0;
  version_ = 0;
}

bool CRechAnsatz::Load(int32_t auftragId, int32_t nummer) {
  Clear();
  auftragId_ = auftragId;
  nummer_ = nummer;
  // A number below 1 answers false with no block at all, unlike the not-found case further down,
  // which leaves one default block.
  if (nummer < 1) return false;
  // The blocks are read in place (500 blocks of 960 hex digits), not copied first.
  CSqlCursor rows(kTable, "ID");
  // Rows come in type then serial order, which for undeleted blocks is the order Before keeps, so
  // the list starts sorted; columns are read by position: 1 ID, 2 typ, 3 lfdNummer, 4 Ansatzname,
  // 5 Daten, 6 Version.
  rows.SelectEach("ID, typ, lfdNummer, Ansatzname, Daten, Version", AuftragAndNummer(),
                  {int64_t{auftragId}, int64_t{nummer}}, "Ansatznr, typ, lfdNummer", [&](const CSqlRow& row) {
                    // A row without a type or serial is no block: read as 0 it would pose as the
                    // header or repeat a block, and no save of the calculation could land.
                    if (row.IsEmpty(2) || row.IsEmpty(3)) {
                      DebugLog("QVRechnungsansatz: row %lld (order id %d, calculation %d) has no block type or "
                               "serial and was not loaded",
                               static_cast<long long>(row.GetInt64(1)), auftragId, nummer);
                      return;
                    }
                    // More stored rows than kMaxBlocks go to FatalError instead of growing the
                    // list past its reserved size.
                    if (blocks_.size() == kMaxBlocks)
                      FatalError(kHelpTooManyBlocks, "%s", std::string_view("zu viele Blöcke im Ansatz"_cp));
                    AnsatzBlock& block = blocks_.emplace_back();
                    block.rowId = row.GetInt64(1);
                    block.type = row.GetLong(2);
                    block.serial = row.GetLong(3);
                    // Every header-type row sets the name, so when there are several, the last one
                    // read names the calculation.
                    if (block.type == 0) name_ = row.GetColumnText(4);
                    // Only the first header row supplies the id and version that later saves and
                    // deletes compare.
                    if (block.type == 0 && headerRowId_ == 0) {
                      headerRowId_ = block.rowId;
                      version_ = row.GetInt64(6);
                    }
                    row.GetColumnBytes(5, block.data);
                  });
  if (blocks_.empty()) {
    blocks_.emplace_back();
    return false;
  }
  // The header is looked up as Find(0, 0), so its serial is set to 0 whatever serial its row
  // stored.
  if (blocks_.front().type == 0) blocks_.front().serial = 0;
  // The edition's hook, when there is one, sees the calculation only after every block is in.
  if (const FeeOrdinanceDescriptor* descriptor = GetFeeOrdinance(); descriptor && descriptor->parameters.loadedAnsatzHook)
    descriptor->parameters.loadedAnsatzHook(*this);
  return true;
}

// Answers nullopt when the query or a step fails, false when the stored header has another id or
// version than Load took, and true otherwise; a calculation loaded with header id 17 at version 4
// answers false once another workstation has saved it as version 5.
std::optional<bool> CRechAnsatz::IsStoredAsLoaded() const {
  CSqlCursor header(kTable, "ID");
  // The header as Load takes it: the first type-0 row with a serial.
  if (!header.Select("ID, Version", AuftragAndNummer() + " AND typ = 0 AND lfdNummer IS NOT NULL",
                     {int64_t{auftragId_}, int64_t{nummer_}}, "lfdNummer"))
    return std::nullopt;
  const int32_t moved = header.MoveNext();
  if (moved < 0) return std::nullopt;
  // With no header row stored, it counts as unchanged only if none was loaded; a header that
  // appeared or vanished since then is a change.
  if (moved != SQL_OK) return headerRowId_ == 0;
  return header.GetInt64(1) == headerRowId_ && header.GetInt64(2) == version_;
}

// Writes each block as a statement in the open transaction, every row carrying the given version;
// it stops at the first failure and leaves the rollback to the caller. Inserted row ids go into
// newRowIds with their list index rather than into the blocks, since the method is const and the
// transaction may still fail.
CRechAnsatz::SaveResult CRechAnsatz::WriteStatements(int64_t version,
                                                     std::vector<std::pair<size_t, int64_t>>& newRowIds) const {
  CSqlCursor rows(kTable, "ID");
  // The update names the row it wrote, so that one matching no row is noticed.
  const std::string update = "UPDATE QVRechnungsansatz SET typ = ?, Ansatznr = ?, lfdNummer = ?, " +
                             DbName("#Auftrag") + " = ?, Ansatzname = ?, Daten = ?, Version = ? WHERE ID = ? RETURNING ID";
  const std::string insert = "INSERT INTO QVRechnungsansatz (typ, Ansatznr, lfdNummer, " + DbName("#Auftrag") +
                             ", Ansatzname, Daten, Version) VALUES (?, ?, ?, ?, ?, ?, ?)";
  for (size_t i = 0; i < blocks_.size(); ++i) {
    const AnsatzBlock& block = blocks_[i];
    // A deleted block that has a row has that row removed by id; one never stored needs no
    // statement.
    if (block.type == kDeleted) {
      if (block.rowId != 0 && !rows.DeleteById(block.rowId)) return SaveResult::kFailed;
      continue;
    }
    qv::DbParams values{int64_t{block.type}, int64_t{nummer_},     int64_t{block.serial}, int64_t{auftragId_},
                        std::string(name_),    FormatHexLiteral(block.data), version};
    if (block.rowId != 0) {
      values.emplace_back(block.rowId);
      if (!rows.OpenQuery(update, values)) return SaveResult::kFailed;
      // An update that returns no row means the row was deleted elsewhere, which is a conflict
      // rather than a failure.
      if (rows.MoveNext() != SQL_OK) return SaveResult::kConflict;
    } else {
      const int64_t id = rows.InsertReturningId(insert, values);
      // An id of 0 is taken as a failed insert.
      if (id == 0) return SaveResult::kFailed;
      newRowIds.emplace_back(i, id);
    }
  }
  return SaveResult::kSaved;
}

void CRechAnsatz::TakeWrittenRows(const std::vector<std::pair<size_t, int64_t>>& newRowIds) {
  // The ids go in by the indices WriteStatements recorded, so they must be set before the deleted
  // blocks are erased and those indices shift.
  for (const auto& [index, id] : newRowIds) blocks_[index].rowId = id;
  std::erase_if(blocks_, [](const AnsatzBlock& block) { return block.type == kDeleted; });
}

CRechAnsatz::SaveResult CRechAnsatz::SaveChecked(const std::function<bool()>& alongside) {
  // The blocks take the new row ids and lose their deleted marks only once the transaction
  // has committed (no copy of the blocks is kept for a rollback).
  std::vector<std::pair<size_t, int64_t>> newRowIds;
  bool conflict = false;
  const bool saved = InTransaction([&] {
    // Only a check that answers false is a conflict; a check that could not be made fails the save
    // as a plain failure.
    const std::optional<bool> unchanged = IsStoredAsLoaded();
    conflict = unchanged == false;
    // alongside runs in the same transaction before any block is written, so its rows commit or
    // roll back together with the blocks.
    if (unchanged != true || (alongside && !alongside())) return false;
    const SaveResult written = WriteStatements(version_ + 1, newRowIds);
    conflict = written == SaveResult::kConflict;
    return written == SaveResult::kSaved;
  });
  // On a rollback the list, version and modified mark stay as they were, so the same save can be
  // tried again.
  if (!saved) return conflict ? SaveResult::kConflict : SaveResult::kFailed;
  TakeWrittenRows(newRowIds);
  // A header inserted by this save carries its new row id only now, and the next check compares
  // against it.
  const AnsatzBlock* header = Find(0, 0);
  headerRowId_ = header ? header->rowId : 0;
  // The version in memory follows the version every row was just written with.
  ++version_;
  modified_ = false;
  return SaveResult::kSaved;
}

bool CRechAnsatz::Save(const std::function<bool()>& alongside) {
  const SaveResult result = SaveChecked(alongside);
  // Only a conflict gets a message here; any other failure only answers false.
  if (result == SaveResult::kConflict)
    CTMsgPipeHandler::GetCurrent().Error("%s", std::string_view(DescribeConflict(*this)));
  return result == SaveResult::kSaved;
}

bool CRechAnsatz::DeleteRows() const {
  CSqlCursor rows(kTable, "ID");
  // Removes every row of the calculation, header included, with no check of its own; callers run
  // it inside a checked transaction.
  return rows.DeleteWhere(AuftragAndNummer(), {int64_t{auftragId_}, int64_t{nummer_}});
}

CRechAnsatz::DeleteResult CRechAnsatz::DeleteChecked() {
  return DeleteCheckedWith([this] { return DeleteRows(); });
}

int CRechAnsatz::Delete() {
  // A number of -1 answers -1 without touching the store.
  if (nummer_ == -1) return -1;
  const DeleteResult result = DeleteChecked();
  if (result == DeleteResult::kConflict)
    CTMsgPipeHandler::GetCurrent().Error("%s", std::string_view(DescribeDeleteConflict(*this)));
  return result == DeleteResult::kDeleted ? 0 : -1;
}

CRechAnsatz::DeleteResult CRechAnsatz::DeleteAllOfOrder() {
  // Deletes every calculation of the order whose header carries the running edition, guarded by
  // the same check of this object's own calculation.
  return DeleteCheckedWith([this] {
    const EditionIdentity running = RunningEdition();
    std::vector<int32_t> numbers;
    // Headers that cannot be read leave the calculations as they are: nothing is told deleted.
    const bool read = ForEachAnsatzOfOrder(auftragId_, [&](int32_t, int32_t nummer, const uint8_t* kopf) {
      const std::span<const uint8_t> bytes(kopf, kopf::kSize);
      if (EditionIdentity{qv::LoadI16(bytes, kopf::kOrdinanceKind), qv::LoadU16(bytes, kopf::kOrdinanceDate)} ==
          running)
        numbers.push_back(nummer);
      return false;
    });
    if (!read) return false;
    CSqlCursor rows(kTable, "ID");
    // The first failed delete stops the rest, and the transaction then rolls back every delete
    // already made.
    return std::all_of(numbers.begin(), numbers.end(), [&](int32_t nummer) {
      return rows.DeleteWhere(AuftragAndNummer(), {int64_t{auftragId_}, int64_t{nummer}});
    });
  });
}

CRechAnsatz::DeleteResult CRechAnsatz::DeleteCheckedWith(const std::function<bool()>& deleteRows) {
  bool conflict = false;
  const bool deleted = InTransaction([&] {
    // A store without a calculation of the order (number 0) has seen none to check.
    const std::optional<bool> unchanged = nummer_ > 0 ? IsStoredAsLoaded() : std::optional<bool>(true);
    conflict = unchanged == false;
    return unchanged == true && deleteRows();
  });
  if (!deleted) return conflict ? DeleteResult::kConflict : DeleteResult::kFailed;
  // This runs only after the commit; it leaves the object empty, with order and number 0.
  Clear();
  return DeleteResult::kDeleted;
}

// Headers arrive by ascending number, so candidate ends on the lowest unused number: for numbers
// 1, 2 and 4 with no matching edition it steps from 1 to 2 to 3, passes 4 and answers 3; a header
// of the edition answers its own number instead.
int32_t CRechAnsatz::FindNumberForEdition(int32_t auftragId, EditionIdentity identity) {
  int32_t candidate = 1;
  int32_t found = 0;
  ForEachAnsatzOfOrder(auftragId, [&](int32_t, int32_t nummer, const uint8_t* kopf) {
    const std::span<const uint8_t> bytes(kopf, kopf::kSize);
    if (EditionIdentity{qv::LoadI16(bytes, kopf::kOrdinanceKind), qv::LoadU16(bytes, kopf::kOrdinanceDate)} ==
        identity) {
      found = nummer;
      return true;
    }
    if (nummer == candidate) ++candidate;
    return false;
  });
  return found != 0 ? found : candidate;
}

// Linear search for the first block with both keys; deleted blocks carry type kDeleted, so they
// match only a search for that type, which GetBlock and HasBlock rule out.
AnsatzBlock* CRechAnsatz::Find(int32_t type, int32_t serial) {
  for (AnsatzBlock& block : blocks_)
    if (block.type == type && block.serial == serial) return &block;
  return nullptr;
}

const AnsatzBlock* CRechAnsatz::Find(int32_t type, int32_t serial) const {
  return const_cast<CRechAnsatz*>(this)->Find(type, serial);
}

// Stable, so blocks with equal keys keep their order.
void CRechAnsatz::Sort() { std::stable_sort(blocks_.begin(), blocks_.end(), Before); }

const uint8_t* CRechAnsatz::GetBlock(int32_t type, int32_t serial, uint8_t* destination, size_t length) const {
  CheckLength(length);
  // The answer points into the list's own storage, so a later PutBlock, Sort, Load or Clear can
  // move or drop what it points at.
  const AnsatzBlock* block = type == kDeleted ? nullptr : Find(type, serial);
  if (destination) {
    if (block)
      std::memcpy(destination, block->data.data(), length);
    else
      std::memset(destination, 0, length);
  }
  return block ? block->data.data() : nullptr;
}

int CRechAnsatz::PutBlock(int32_t type, int32_t serial, const uint8_t* source, size_t length) {
  CheckLength(length);
  // An existing block has its first length bytes overwritten; the rest of its data stays.
  if (AnsatzBlock* block = Find(type, serial)) {
    std::memcpy(block->data.data(), source, length);
    modified_ = true;
    return 0;
  }
  // At the cap the block is refused with -1 and nothing changes.
  if (blocks_.size() == kMaxBlocks) return -1;
  AnsatzBlock added;
  added.type = type;
  added.serial = serial;
  std::memcpy(added.data.data(), source, length);
  // A list in order (deleted marks leave it out of order) takes the block at its place,
  // behind its equals, where sorting after appending would put it: sorting on every block
  // made filling a calculation quadratic.
  if (std::is_sorted(blocks_.begin(), blocks_.end(), Before)) {
    blocks_.insert(std::upper_bound(blocks_.begin(), blocks_.end(), added, Before), added);
  } else {
    blocks_.push_back(added);
    Sort();
  }
  modified_ = true;
  return 0;
}

int CRechAnsatz::DeleteBlock(int32_t type, int32_t serial, bool ask) {
  // With ask set, the question comes once, before the first match is marked, so a refusal leaves
  // every block as it was; when nothing matches, nothing is asked and the answer is still
  // kDeleteDone.
  bool asked = !ask;
  for (AnsatzBlock& block : blocks_) {
    // A negative serial takes every block of the type.
    if (block.type != type || (serial >= 0 && block.serial != serial)) continue;
    if (!asked) {
      if (!ConfirmDelete()) return kDeleteDeclined;
      asked = true;
    }
    // Only the mark changes: the row goes at the next save, and since the list is now out of
    // order, PutBlock will sort it.
    block.type = kDeleted;
    modified_ = true;
  }
  return kDeleteDone;
}

bool CRechAnsatz::HasBlock(int32_t type, int32_t serial) const { return type != kDeleted && Find(type, serial); }

int32_t CRechAnsatz::FindNextBlock(int32_t type, int32_t start) const {
  // Each type's blocks lie in ascending serial order in the list, so the first hit is the smallest
  // serial from start on; the answer is -1 when there is none.
  for (const AnsatzBlock& block : blocks_)
    if (block.type == type && block.serial >= start) return block.serial;
  return -1;
}

std::vector<std::pair<int32_t, int32_t>> CRechAnsatz::GetBlockKeys() const {
  std::vector<std::pair<int32_t, int32_t>> keys;
  for (const AnsatzBlock& block : blocks_)
    if (block.type != kDeleted) keys.emplace_back(block.type, block.serial);
  return keys;
}

void CRechAnsatz::ForEachBlock(int32_t type, const std::function<void(const uint8_t* data)>& visit) const {
  for (const AnsatzBlock& block : blocks_)
    if (block.type == type && type != kDeleted) visit(block.data.data());
}

void CRechAnsatz::TakeBlocksFrom(const CRechAnsatz& other) {
  // The blocks held before are dropped rather than marked deleted, so a save removes none of their
  // rows; copyRechAnsatz removes them with DeleteRows in the same transaction.
  blocks_.clear();
  for (const AnsatzBlock& block : other.blocks_) {
    if (block.type == kDeleted) continue;
    blocks_.push_back(block);
    // A row id of 0 makes the save insert each copied block as a new row instead of updating the
    // source's row.
    blocks_.back().rowId = 0;
  }
  modified_ = true;
}

void CRechAnsatz::SetName(const CString& name) {
  name_ = name;
  modified_ = true;
}

bool ForEachAnsatzOfOrder(int32_t auftragId,
                          const std::function<bool(int32_t auftragId, int32_t nummer, const uint8_t* kopf)>& callback) {
  CSqlCursor rows(kTable, "ID");
  // Only header rows (type 0) are read, in ascending order of number.
  if (!rows.Select("Ansatznr, Daten", "typ = ? AND " + DbName("#Auftrag") + " = ?", {int64_t{0}, int64_t{auftragId}},
                   "Ansatznr"))
    return false;
  int32_t step = SQL_OK;
  while ((step = rows.MoveNext()) == SQL_OK) {
    std::array<uint8_t, kopf::kSize> kopf{};
    rows.GetColumnBytes(2, kopf);
    // A callback that answers true stops the walk, and the function answers true.
    if (callback(auftragId, rows.GetLong(1), kopf.data())) return true;
  }
  // Otherwise the answer is true only when the rows ran out; a failed step answers false.
  return step == SQL_END_OF_ROWS;
}

namespace {

// "Ansatz <n>[ "<name>"] des Auftrags <order> wurde inzwischen ... gelöscht." and the outcome.
CString DescribeChangedElsewhere(const CRechAnsatz& ansatz, std::string_view outcome) {
  const CAuftragKontext* kontext = GetAuftragKontext();
  // The order is named by its number only when the current order context is this order; otherwise
  // it is named by its id.
  const std::string auftrag = kontext && kontext->GetAuftragId() == ansatz.GetAuftragId()
                                  ? std::string(kontext->GetAuftragNummer())
                                  : qv::Format("ID=%d", ansatz.GetAuftragId());
  const std::string name =
      ansatz.GetName().IsEmpty() ? std::string() : qv::Format(" \"%s\"", std::string_view(ansatz.GetName()));
  return CString(qv::Format("Ansatz %d%s des Auftrags %s wurde inzwischen an einem anderen Arbeitsplatz "
                            "gespeichert oder gelöscht. %s"_cp,
                            ansatz.GetNummer(), name, auftrag, outcome));
}

}  // namespace

CString DescribeConflict(const CRechAnsatz& ansatz) {
  return DescribeChangedElsewhere(ansatz, "Ihre Änderungen sind nicht gespeichert."_cp);
}

CString DescribeDeleteConflict(const CRechAnsatz& ansatz) {
  return DescribeChangedElsewhere(ansatz, "Der Ansatz ist nicht gelöscht."_cp);
}

int copyRechAnsatz(int32_t quellAuftrag, int32_t quellNummer, int32_t zielAuftrag, int32_t zielNummer, int mode) {
  CMsgPipeHandler& pipe = CTMsgPipeHandler::GetCurrent();
  if (quellAuftrag == zielAuftrag && quellNummer == zielNummer) {
    PrintMessageBeep("Quell- und Zielansatz sind identisch!");
    return -1;
  }
  CRechAnsatz quelle;
  if (!quelle.Load(quellAuftrag, quellNummer)) {
    pipe.Error("Quellauftrag ID=%d: Ansatz %d existiert nicht", quellAuftrag, quellNummer);
    return -1;
  }
  // Another edition's blocks are not this edition's records: the copy hook would rewrite
  // text ids at this edition's offsets inside them.
  std::array<uint8_t, kopf::kSize> quellKopf{};
  quelle.GetBlock(0, 0, quellKopf.data(), quellKopf.size());
  const EditionIdentity quellEdition{qv::LoadI16(quellKopf, kopf::kOrdinanceKind),
                                     qv::LoadU16(quellKopf, kopf::kOrdinanceDate)};
  if (quellEdition != RunningEdition()) {
    pipe.Error("%s", std::string_view(qv::Format(
                         "Ansatz %d gehört zu einer anderen Kostenordnung und kann nicht kopiert werden"_cp, quellNummer)));
    return -1;
  }
  CRechAnsatz ziel;
  // Load sets the target's order and number even when it finds nothing, so the save writes the
  // copy under them; an existing target also supplies the header id and version that the check
  // compares.
  const bool exists = ziel.Load(zielAuftrag, zielNummer);
  if (exists) {
    // Mode 1 overwrites, mode 2 leaves an existing target alone and answers -1, and mode 3 asks
    // first; any other mode goes to FatalError.
    switch (mode) {
      case 1:
        break;
      case 2:
        return -1;
      case 3:
        if (pipe.Ask(0, "%s", std::string_view("Ansatz existiert bereits\nSoll der Ansatz überschrieben werden"_cp)) != 0)
          return -1;
        break;
      default:
        FatalError(kHelpBlockTooLarge, "copyRechAnsatz: Falsches Argument");
    }
  }
  ziel.TakeBlocksFrom(quelle);
  ziel.SetName(CString());

  // The copy gets texts of its own (its incidental costs', by the edition's hook its
  // positions'), so that saving either calculation never rewrites or deletes the other's;
  // they are written in the copy's transaction.
  const bool saved = ziel.Save([&] {
    // The target's old rows go first, inside the save's transaction and after its check, so an
    // unchanged target is replaced entirely by freshly inserted rows.
    if (exists && !ziel.DeleteRows()) return false;
    std::array<uint8_t, kopf::kSize> kopfBytes{};
    if (ziel.GetBlock(0, 0, kopfBytes.data(), kopfBytes.size())) {
      const int32_t textId = qv::LoadI32(kopfBytes, kopf::kNekoText);
      if (textId != 0) {
        // A negative text id fails the whole save and rolls it back.
        const int32_t copyId = SaveRechnungstext(LoadRechnungstext(textId), 0);
        if (copyId < 0) return false;
        qv::StoreI32(kopfBytes, kopf::kNekoText, copyId);
        // The header in memory takes the new text id before WriteStatements runs, so the written
        // header carries it.
        ziel.PutBlock(0, 0, kopfBytes.data(), kopfBytes.size());
      }
    }
    if (const FeeOrdinanceDescriptor* descriptor = GetFeeOrdinance();
        descriptor && descriptor->parameters.copyTextsCallback)
      descriptor->parameters.copyTextsCallback(quelle, ziel);
    return true;
  });
  return saved ? 0 : -1;
}
