#pragma once
// CTriState: the merged result of several parts: -1 when any part was negative, else 1
// when any was positive, else 0.

#include <cstdint>

class CTriState {
 public:
  void Reset() { state_ = last_ = 0; }
  // Records value as the last input and merges it; answers the merged state.
  int32_t Merge(int32_t value) {
    last_ = value;
    if (value < 0)
      state_ = -1;
    else if (value > 0 && state_ == 0)
      state_ = 1;
    return state_;
  }
  int32_t GetState() const { return state_; }
  int32_t GetLastInput() const { return last_; }

 private:
  int32_t state_ = 0;
  int32_t last_ = 0;
};
