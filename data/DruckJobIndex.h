#pragma once
// The print-job index wdruck.idx: key "%03d-%08x" of the job's number (signed 16 bits at
// offset 2) and the low 32 bits of its time (offset 358), cut to 12 characters.

#include <cstdint>
#include <span>
#include <string>

#include "data/RecordFile.h"

class DruckJobIndex {
 public:
  // A handle opened elsewhere (the rebuild's temporary index), or 0 until Open.
  explicit DruckJobIndex(int handle = 0) : m_handle(handle) {}

  // Opens wdruck.idx, regenerating it when it is missing.
  void Open();
  void Close();
  // Inserts the job's key with its link under the index lock.
  void Add(std::span<const uint8_t> job, RecordLink link);

  static std::string Key(std::span<const uint8_t> job);

 private:
  int m_handle;
};
