#pragma once
// CKostentraegerRecordBuffer: the cost bearers of the current order (its sections'
// addresses of type 4), in the order the database gives them, as read-only table rows.

#include <cstdint>
#include <vector>

#include "forms/UIRecordBuffer.h"

class CKostentraegerRecordBuffer : public CUIRecordBuffer {
 public:
  static constexpr int32_t kFieldAdresse = 151;

  // Reads the bearers; a failed query leaves none.
  CKostentraegerRecordBuffer();

  int32_t GetRecordCount() override { return static_cast<int32_t>(adressen_.size()); }
  int ReadRecord(int32_t record) override;
  int GetFieldValue(int32_t fieldId, CFeldInhalt& value) override;

  const std::vector<int32_t>& GetAdressen() const { return adressen_; }
  bool Contains(int32_t adresse) const;

 private:
  std::vector<int32_t> adressen_;
  int32_t current_ = -1;
};
