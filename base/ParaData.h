#pragma once
// Parameter records: settings of a class of objects (the stored layout of a form, for
// instance) held in plain members that a table of entries describes. A record is read from
// the INI files of several levels over its defaults and written into one level with only
// what the other levels do not already give (CZANParaData::Read, CZANParaData::Write).
// Records are shared through containers and the registry (ParaContainer.h, ParaAccess.h).
//
//   class CFormLayout : public CZANParaData {
//     DECLARE_DYNCREATE(CFormLayout)
//    public:
//     CFormLayout() : CZANParaData(&Table(), "Layout", kParaLevelU, kParaLevelU) {}
//    private:
//     static const CzanCmdDir& Table() {
//       static const CzanCmdDir table{{"Links", TypedEntry<&CFormLayout::left_>(kFieldTypeLong)}};
//       return table;
//     }
//     int32_t left_ = 0;
//   };

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/mfc/Array.h"
#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"

class CParamSection;
class CZANParaAccess;
class CZANParaData;

// Level bits of a mask, and the bit that is no level.
inline constexpr uint16_t kParaEveryEntry = 0x01;  // read: any mask; write: no comparison with other levels
inline constexpr uint16_t kParaLevelG = 0x02;      // the installation-wide INI file
inline constexpr uint16_t kParaLevelU = 0x04;      // the user's INI file
inline constexpr uint16_t kParaLevelD = 0x08;      // the data folder's INI file
inline constexpr uint16_t kParaLevelA = 0x10;      // a further level
inline constexpr uint16_t kParaLevelOwn = 0x20;    // the record's own INI path
inline constexpr uint16_t kParaLevels = 0x3E;

// Entry kinds beside the field-type codes (FieldType.h).
inline constexpr uint16_t kParaConverted = 26;      // converted by the entry's functions
inline constexpr uint16_t kParaObject = 33;         // a CParaValue member
inline constexpr uint16_t kParaRecordHandled = 34;  // the record's ReadEntry, WriteEntry, EntryDiffers

// A member that reads and writes its own text (kind 33).
class CParaValue {
 public:
  virtual ~CParaValue() = default;
  virtual void SetFromText(const char* text, const char* defaultText) = 0;
  virtual CString GetText() const = 0;
  virtual bool Differs(const CParaValue& other) const = 0;
};

// The functions of a converted member (kind 26).
struct ParaConverter {
  void (*read)(const char* text, const char* key, void* member);
  // Answers a negative number when the member has no text.
  int (*write)(const void* member, const char* key, CString& text);
  bool (*differs)(const void* member, const char* key, const void* baselineMember);
};

// How an entry reaches its member.
struct ParaEntry {
  uint16_t type = 0;  // a field-type code (high byte: element count) or a kind above
  const char* defaultText = nullptr;
  void* (*member)(CZANParaData& record) = nullptr;        // typed entries and kind 26
  CParaValue* (*object)(CZANParaData& record) = nullptr;  // kind 33
  const ParaConverter* converter = nullptr;               // kind 26
};

namespace para_detail {
template <class T>
struct MemberOf;
template <class C, class M>
struct MemberOf<M C::*> {
  using Class = C;
};
template <auto Member>
auto& Access(CZANParaData& record) {
  return static_cast<typename MemberOf<decltype(Member)>::Class&>(record).*Member;
}
}  // namespace para_detail

// A member of a field type; an array member takes the element count in the high byte.
template <auto Member>
constexpr ParaEntry TypedEntry(uint16_t type, const char* defaultText = nullptr) {
  return {type, defaultText, [](CZANParaData& record) -> void* { return &para_detail::Access<Member>(record); }};
}
template <auto Member>
constexpr ParaEntry ConvertedEntry(const ParaConverter& converter) {
  return {kParaConverted, nullptr, [](CZANParaData& record) -> void* { return &para_detail::Access<Member>(record); },
          nullptr, &converter};
}
template <auto Member>
constexpr ParaEntry ObjectEntry(const char* defaultText = nullptr) {
  return {kParaObject, defaultText, nullptr,
          [](CZANParaData& record) -> CParaValue* { return &para_detail::Access<Member>(record); }};
}
constexpr ParaEntry RecordEntry(const char* defaultText = nullptr) { return {kParaRecordHandled, defaultText}; }

// The entries of a record class by name, in the order in which they are read and written.
// A name ending in the character 0x10 is a prefix entry: it takes every key that begins
// with the name before that character. A name "\x02" takes every key no other entry takes.
class CzanCmdDir {
 public:
  static constexpr char kPrefixMark = '\x10';
  static constexpr std::string_view kCatchAllName = "\x02";

  struct Item {
    const char* name;
    ParaEntry entry;
  };

  CzanCmdDir(std::initializer_list<Item> items);

  // The entry by name without case, else the first prefix entry the key begins with (without
  // case), else the catch-all entry; null when none takes the key.
  const Item* Find(std::string_view key) const;
  const std::vector<Item>& Items() const { return items_; }

 private:
  std::vector<Item> items_;
  std::vector<const Item*> byName_;  // sorted without case
  std::vector<const Item*> prefixes_;
  const Item* catchAll_ = nullptr;
};

class CZANParaData : public CObject {
  DECLARE_DYNAMIC(CZANParaData)

 public:
  // Each answers 0 on success.
  // Reads the defaults, then the section "<base>.<key>" of each level of the mask (0: the
  // read mask) in the order G, U, D, A, own, later levels overriding earlier ones key by
  // key. -1 when the mask shares no level with the read mask and lacks kParaEveryEntry.
  int Read(CZANParaAccess& registry, const char* key, uint16_t mask);
  // Writes into the first of the levels A, D, U, G, own in the mask (0: the write mask)
  // what differs from the other levels of the read mask; with kParaEveryEntry every entry.
  // -1 when the mask shares no level with the write mask, or after a failed write (which
  // is reported, message 1003).
  int Write(CZANParaAccess& registry, const char* key, uint16_t mask);
  // Deletes the section from each level of the mask (0: the write mask).
  int Remove(CZANParaAccess& registry, const char* key, uint16_t mask);
  // The keys of the sections "<base>.<key>" of the levels of the mask (0: the read mask):
  // those of the first level that has any, then the others' keys not yet listed.
  virtual int ListEntries(CZANParaAccess& registry, CStringArray& keys, uint16_t mask);

  // "<base>", or "<base>.<key>" for a key that is not empty.
  CString SectionName(const char* key) const;

  const CString& GetKey() const { return key_; }
  bool IsLoaded() const { return loaded_; }
  uint16_t GetReadMask() const { return readMask_; }
  uint16_t GetWriteMask() const { return writeMask_; }
  const CString& GetOwnPath() const { return ownPath_; }
  void SetReadMask(uint16_t mask) { readMask_ = mask; }
  void SetWriteMask(uint16_t mask) { writeMask_ = mask; }
  void SetOwnPath(CString path) { ownPath_ = std::move(path); }

  // Holders: a record created by its container deletes itself when the last one releases it.
  void AddRef() { ++references_; }
  void Release();

 protected:
  CZANParaData(const CzanCmdDir* table, CString sectionBase, uint16_t readMask, uint16_t writeMask,
               CString ownPath = {});

  // Hooks; a non-zero answer ends the operation with that answer. operation: 'R', 'W', 'D'.
  virtual int OnAccess(const char* key, uint16_t mask, char operation);
  virtual int BeforeRead(const char* key, uint16_t mask);
  virtual int AfterRead(const char* key, uint16_t mask);
  virtual int BeforeWrite(const char* key, uint16_t mask);

  // Entries of kind 34. ReadEntry takes a key's text. WriteEntry writes its keys into the
  // section itself and may answer a text, which is written under the entry's name when the
  // write compares with no other level; a non-zero answer fails the write. EntryDiffers
  // tells whether the entry differs from the same entry of the baseline record.
  virtual int ReadEntry(const char* key, const char* text, const char* defaultText);
  virtual int WriteEntry(CParamSection& section, const char* key, CString& text);
  virtual bool EntryDiffers(const char* key, const CZANParaData& baseline) const;

 private:
  friend class CParamSection;
  friend class CZANParaContainer;

  // Calls the function with the file of each level of the mask that has one, in level order.
  template <class F>
  void ForEachLevelFile(CZANParaAccess& registry, uint16_t mask, F function) const;

  const CzanCmdDir* table_;
  CString sectionBase_;
  CString key_;
  bool onHeap_ = false;
  bool loaded_ = false;
  uint16_t readMask_;
  uint16_t writeMask_;
  CString ownPath_;
  std::atomic<int32_t> references_{0};
};
