#pragma once
// CMap and the typed maps. Keys compare exactly (texts case-sensitively). A map iterates in
// the order its keys were first added, so whatever walks a map (field exchange, stored
// control entries, the archive index) sees a stable order; the hash and block sizes are
// accepted without effect.
//
//   for (POSITION pos = map.GetStartPosition(); pos;) { map.GetNextAssoc(pos, key, value); ... }
//
// Removing the entry just returned by GetNextAssoc keeps pos valid.

#include <unordered_map>

#include "platform/mfc/List.h"
#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
 public:
  explicit CMap(INT_PTR /*blockSize*/ = 10) {}

  INT_PTR GetCount() const { return entries_.GetCount(); }
  INT_PTR GetSize() const { return entries_.GetCount(); }
  BOOL IsEmpty() const { return entries_.IsEmpty(); }
  void InitHashTable(UINT /*hashSize*/, BOOL /*allocNow*/ = TRUE) {}

  BOOL Lookup(ARG_KEY key, VALUE& value) const {
    auto found = index_.find(KEY(key));
    if (found == index_.end()) return FALSE;
    value = entries_.GetAt(found->second).value;
    return TRUE;
  }
  // The value of key; a new key is added with a value-initialised value.
  VALUE& operator[](ARG_KEY key) {
    auto [found, added] = index_.try_emplace(KEY(key), nullptr);
    if (added) {
      try {
        found->second = entries_.AddTail(Entry{found->first, VALUE()});
      } catch (...) {
        index_.erase(found);
        throw;
      }
    }
    return entries_.GetAt(found->second).value;
  }
  void SetAt(ARG_KEY key, ARG_VALUE value) { (*this)[key] = value; }
  BOOL RemoveKey(ARG_KEY key) {
    auto found = index_.find(KEY(key));
    if (found == index_.end()) return FALSE;
    entries_.RemoveAt(found->second);
    index_.erase(found);
    return TRUE;
  }
  void RemoveAll() {
    index_.clear();
    entries_.RemoveAll();
  }

  POSITION GetStartPosition() const { return entries_.GetHeadPosition(); }
  void GetNextAssoc(POSITION& pos, KEY& key, VALUE& value) const {
    const Entry& entry = entries_.GetNext(pos);
    key = entry.key;
    value = entry.value;
  }

 private:
  struct Entry {
    KEY key;
    VALUE value;
  };

  CList<Entry> entries_;  // in the order of first addition
  std::unordered_map<KEY, POSITION> index_;
};

class CMapStringToPtr : public CMap<CString, LPCTSTR, void*, void*> {
 public:
  using CMap::CMap;
};

class CMapStringToString : public CMap<CString, LPCTSTR, CString, LPCTSTR> {
 public:
  using CMap::CMap;
};

class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
 public:
  using CMap::CMap;
};

// Holds pointers only: the objects belong to whoever put them in.
class CMapStringToOb : public CMap<CString, LPCTSTR, CObject*, CObject*> {
 public:
  using CMap::CMap;
  // The count, then each key (a text) and its object (an object reference), in map order.
  // Loading adds the entries read to the map; the objects read belong to the caller.
  void Serialize(CArchive& archive) override;
};
