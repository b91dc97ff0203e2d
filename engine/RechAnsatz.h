#pragma once
// CRechAnsatz: the calculation of an order in memory, a set of 480-byte blocks addressed
// by (block type, serial number), kept sorted, and stored in QVRechnungsansatz one row per
// block. The store knows the layouts of no block; the header and the cost-bearer list
// have theirs elsewhere.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/EditionIdentity.h"
#include "platform/mfc/String.h"

struct AnsatzBlock {
  static constexpr size_t kSize = 480;
  int64_t rowId = 0;   // 0: not inserted yet
  int32_t type = 0;    // kDeleted: removed from the table at the next save
  int32_t serial = 0;
  std::array<uint8_t, kSize> data{};
};

class CRechAnsatz {
 public:
  static constexpr size_t kMaxBlocks = 500;
  static constexpr int32_t kDeleted = -1;
  // DeleteBlock's answers.
  static constexpr int kDeleteDone = -1;
  static constexpr int kDeleteDeclined = -2;

  CRechAnsatz();

  void Clear();
  // Replaces the content with the stored calculation. False when nothing is stored: the
  // store then holds one empty header block, the order id and the number. A number below
  // 1 names no calculation: nothing is loaded.
  bool Load(int32_t auftragId, int32_t nummer);
  enum class SaveResult { kSaved, kFailed, kConflict };
  // Writes the calculation in one transaction. First it checks that the calculation as
  // stored is still the one loaded (the id and version of its header row): a calculation that
  // another save changed, created or deleted since is not written (kConflict, not
  // shown). Then `alongside` runs (what else belongs to the save: its statements join
  // the transaction, its blocks are written with the others; false fails the save), then
  // the blocks are written; a block row that is no longer there (removed by a writer that
  // skips the check) is a conflict too. On a failure (shown) or a conflict nothing is
  // written and the blocks, row ids and the modified flag stay as they were.
  SaveResult SaveChecked(const std::function<bool()>& alongside = {});
  // SaveChecked, with a conflict shown as an error; true when saved.
  bool Save(const std::function<bool()>& alongside = {});
  enum class DeleteResult { kDeleted, kFailed, kConflict };
  // Deletes the stored calculation in one transaction, after the check a save makes: a
  // calculation that another save changed, created or deleted since it was loaded is not
  // deleted (kConflict, not shown). Clears the store once deleted; on a failure (shown)
  // or a conflict nothing is deleted and the store stays as it was.
  DeleteResult DeleteChecked();
  // DeleteChecked, with a conflict shown as an error; 0 when deleted, -1 when not (and
  // without doing anything when the number is -1).
  int Delete();
  // Deletes in one transaction every calculation of the store's order that the running
  // edition made, as stored then, and clears the store. When the store holds one of the
  // order's calculations, it is checked first as DeleteChecked does: changed elsewhere,
  // nothing is deleted (kConflict, not shown).
  DeleteResult DeleteAllOfOrder();
  // The number of the order's calculation of that edition, else the first free number.
  static int32_t FindNumberForEdition(int32_t auftragId, EditionIdentity identity);

  // The block's data, valid until the store next changes, or null. With a destination,
  // copies `length` bytes into it (zeros when the block is absent). A length over 480
  // ends the program.
  const uint8_t* GetBlock(int32_t type, int32_t serial, uint8_t* destination, size_t length) const;
  // Overwrites the first `length` bytes of the block, or adds it zero-filled; 0, or -1
  // when a new block would be the 501st.
  int PutBlock(int32_t type, int32_t serial, const uint8_t* source, size_t length);
  // Marks deleted the blocks of the type with the serial, or every serial when it is
  // negative. With ask, "wirklich löschen" comes once before the first mark; "no" gives
  // kDeleteDeclined and changes nothing.
  int DeleteBlock(int32_t type, int32_t serial, bool ask);
  bool HasBlock(int32_t type, int32_t serial) const;
  // The smallest serial of the type not below start; -1 when there is none.
  int32_t FindNextBlock(int32_t type, int32_t start) const;
  // The (type, serial) of every block, in order.
  std::vector<std::pair<int32_t, int32_t>> GetBlockKeys() const;
  // Calls `visit` with the data of every block of the type, in serial order.
  void ForEachBlock(int32_t type, const std::function<void(const uint8_t* data)>& visit) const;
  // Copies every block of the other store as a new block; order id, number and name stay.
  void TakeBlocksFrom(const CRechAnsatz& other);

  bool IsModified() const { return modified_; }
  void SetModified() { modified_ = true; }
  int32_t GetAuftragId() const { return auftragId_; }
  int32_t GetNummer() const { return nummer_; }
  const CString& GetName() const { return name_; }
  void SetName(const CString& name);
  size_t GetBlockCount() const { return blocks_.size(); }

  // Delete's statement without a transaction of its own, for a save's `alongside`.
  bool DeleteRows() const;
  // Whether the store holds a calculation loaded from the table or saved to it.
  bool IsStored() const { return headerRowId_ != 0; }

 private:
  // Whether the stored header row is still the one this store loaded or last saved, by
  // its id and version (none stored matches none loaded); nullopt when the question
  // failed (shown). The id tells a calculation deleted and made anew from the old one.
  std::optional<bool> IsStoredAsLoaded() const;
  // Runs the deletion in one transaction after the check a save makes; clears the store
  // once deleted.
  DeleteResult DeleteCheckedWith(const std::function<bool()>& deleteRows);
  // Save's statements, each row with the save's version; the row id of each inserted
  // block by its index. kConflict when a block's row is not there to be updated.
  SaveResult WriteStatements(int64_t version, std::vector<std::pair<size_t, int64_t>>& newRowIds) const;
  // After the commit: the new row ids taken, deleted blocks dropped.
  void TakeWrittenRows(const std::vector<std::pair<size_t, int64_t>>& newRowIds);
  AnsatzBlock* Find(int32_t type, int32_t serial);
  const AnsatzBlock* Find(int32_t type, int32_t serial) const;
  void Sort();

  std::vector<AnsatzBlock> blocks_;
  int32_t auftragId_ = 0;
  int32_t nummer_ = 0;
  CString name_;
  bool modified_ = false;
  // The stored header row as loaded or last saved; zeros when none was stored.
  int64_t headerRowId_ = 0;
  int64_t version_ = 0;
};

// The message of a save refused for a conflict: which calculation (number, name, order:
// by its number when it is the current one, else by its id) was saved or deleted
// elsewhere, and that the changes were not saved.
CString DescribeConflict(const CRechAnsatz& ansatz);
// The same for a delete refused for a conflict: the calculation was not deleted.
CString DescribeDeleteConflict(const CRechAnsatz& ansatz);

// The first 74 bytes of each stored header of the order, in number order, with its
// number; a true answer of the callback stops the walk. Answers false when the headers
// could not be read (shown).
bool ForEachAnsatzOfOrder(int32_t auftragId,
                          const std::function<bool(int32_t auftragId, int32_t nummer, const uint8_t* kopf)>& callback);

// Copies a stored calculation; 0, or -1 (shown). Mode for an existing target: 1 replace,
// 2 keep (fail), 3 ask. The copy has no name and its own incidental-cost text.
int copyRechAnsatz(int32_t quellAuftrag, int32_t quellNummer, int32_t zielAuftrag, int32_t zielNummer, int mode);
