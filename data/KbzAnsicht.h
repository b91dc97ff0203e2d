#pragma once
// Views of the entries of one short-designation group: which columns exist, which are
// shown by default and each column's text. The process view lists an order's processes.

#include <cstdint>

#include "base/BitArray.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"

class CKbzAnsicht : public CObject {
 public:
  struct CAnsichtElem {
    CStringArray texts;
  };

  explicit CKbzAnsicht(int16_t group = 0) : m_group(group) {}

  // The key of an element (none in the base).
  virtual int32_t GetKey(const uint8_t* element) const;
  // The text of a column of an entry (none in the base).
  virtual CString GetColumnText(int column, const uint8_t* entry) const;
  // The settings section that stores the view (none in the base).
  virtual CString GetSectionName() const;
  virtual CString GetDefaultColumns() const { return "+1"; }

 protected:
  CArray<CAnsichtElem*, CAnsichtElem*> m_elements;
  CString m_text;
  CArray<CAnsichtElem*, CAnsichtElem*> m_more;
  int16_t m_group;
};

// The processes ("Vorgänge") of vorgang.rnd: kind at 0, dates at 2, 4 and 6, number at
// 8, address link at 12, text from 16.
class CVorgangsAnsicht : public CKbzAnsicht {
 public:
  using CKbzAnsicht::CKbzAnsicht;

  int32_t GetKey(const uint8_t* element) const override;
  CString GetColumnText(int column, const uint8_t* entry) const override;
  CString GetSectionName() const override { return "VORGANGSANSICHTEN"; }
  CString GetDefaultColumns() const override { return "1,2,5"; }
};

// A set of short-designation groups.
class CKbzMap : public CBitArray {
 public:
  using CBitArray::CBitArray;
};
