#pragma once
// Stored answers of numbered messages: a message whose id has an entry is answered by the
// entry instead of being asked. Filled at start-up from the installation's "MPH" lines.

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>

class CDecisionTab {
 public:
  enum Type : int32_t {
    TYPE_NONE = 1,
    TYPE_DEFAULT = 2,  // take the message's default answer
    TYPE_STORED = 3,   // take the stored index
  };

  struct entry_t {
    uint32_t id = 0;
    int32_t type = TYPE_NONE;
    int16_t index = -1;
  };

  bool Lookup(uint32_t id, entry_t& entry) const;
  void SetAt(const entry_t& entry);

 private:
  std::unordered_map<uint32_t, entry_t> entries_;
};

// Stores the "key=value" lines of the "MPH" section: a key that is a non-zero message id
// with the value "Auto" (any case) takes the default answer, with a value of decimal
// digits that index. Other keys and values, and empty values, are ignored.
void LoadPresetAnswers(CDecisionTab& table, std::span<const std::string> lines);
