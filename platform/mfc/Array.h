#pragma once
// CArray and the typed arrays. An index outside the array throws CInvalidArgException; the
// grow step of SetSize is accepted without effect (the storage grows geometrically).

#include <utility>
#include <vector>

#include "platform/mfc/Exception.h"
#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
 public:
  INT_PTR GetSize() const { return static_cast<INT_PTR>(items_.size()); }
  INT_PTR GetCount() const { return GetSize(); }
  BOOL IsEmpty() const { return items_.empty(); }
  INT_PTR GetUpperBound() const { return GetSize() - 1; }
  // New elements are value-initialised: zero for numbers and pointers.
  void SetSize(INT_PTR newSize, INT_PTR /*growBy*/ = -1) {
    if (newSize < 0) AfxThrowInvalidArgException();
    items_.resize(newSize);
  }
  void FreeExtra() { items_.shrink_to_fit(); }
  void RemoveAll() { items_.clear(); }

  const TYPE& GetAt(INT_PTR index) const { return items_[Checked(index)]; }
  TYPE& GetAt(INT_PTR index) { return items_[Checked(index)]; }
  TYPE& ElementAt(INT_PTR index) { return items_[Checked(index)]; }
  const TYPE& operator[](INT_PTR index) const { return items_[Checked(index)]; }
  TYPE& operator[](INT_PTR index) { return items_[Checked(index)]; }
  void SetAt(INT_PTR index, ARG_TYPE element) { items_[Checked(index)] = element; }
  const TYPE* GetData() const { return items_.data(); }
  TYPE* GetData() { return items_.data(); }

  // Grows the array to hold index when needed.
  void SetAtGrow(INT_PTR index, ARG_TYPE element) {
    if (index < 0) AfxThrowInvalidArgException();
    TYPE copy(element);  // element may live in this array, which may move
    if (index >= GetSize()) items_.resize(index + 1);
    items_[index] = std::move(copy);
  }
  // Answers the index of the new element.
  INT_PTR Add(ARG_TYPE element) {
    items_.push_back(element);
    return GetSize() - 1;
  }
  // Answers the index of the first appended element; appending an array to itself is allowed.
  INT_PTR Append(const CArray& source) {
    const INT_PTR first = GetSize();
    const INT_PTR count = source.GetSize();
    items_.reserve(first + count);
    for (INT_PTR i = 0; i < count; ++i) items_.push_back(source.items_[i]);
    return first;
  }
  void Copy(const CArray& source) {
    if (this != &source) items_ = source.items_;
  }
  // An index beyond the end first grows the array to that index.
  void InsertAt(INT_PTR index, ARG_TYPE element, INT_PTR count = 1) {
    if (index < 0 || count < 0) AfxThrowInvalidArgException();
    TYPE copy(element);
    if (index > GetSize()) items_.resize(index);
    items_.insert(items_.begin() + index, count, copy);
  }
  void RemoveAt(INT_PTR index, INT_PTR count = 1) {
    if (index < 0 || count < 0 || count > GetSize() - index) AfxThrowInvalidArgException();
    items_.erase(items_.begin() + index, items_.begin() + index + count);
  }

 private:
  INT_PTR Checked(INT_PTR index) const {
    if (index < 0 || index >= GetSize()) AfxThrowInvalidArgException();
    return index;
  }

  std::vector<TYPE> items_;
};

class CStringArray : public CArray<CString> {};
class CDWordArray : public CArray<DWORD, DWORD> {};
class CPtrArray : public CArray<void*, void*> {};
// Holds pointers only: the objects belong to whoever put them in.
class CObArray : public CArray<CObject*, CObject*> {};
