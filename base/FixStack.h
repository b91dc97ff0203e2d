#pragma once
// CFixStack: a stack of at most capacity - 1 elements in storage of a fixed capacity.

#include <cstddef>
#include <type_traits>
#include <vector>

template <class T>
  requires std::is_trivially_copyable_v<T>
class CFixStack {
 public:
  explicit CFixStack(size_t capacity) : storage_(capacity) {}

  // 1, or 0 with nothing changed when capacity - 1 elements are held already.
  int Push(const T& element) {
    if (count_ + 1 >= storage_.size()) return 0;
    storage_[count_++] = element;
    return 1;
  }
  // Removes the top element, copying it out when asked; 0 when empty.
  int Pop(T* out = nullptr) {
    if (Top(out) == 0) return 0;
    --count_;
    return 1;
  }
  // Copies the top element out when asked; 0 when empty.
  int Top(T* out = nullptr) const {
    if (count_ == 0) return 0;
    if (out) *out = storage_[count_ - 1];
    return 1;
  }
  size_t GetCount() const { return count_; }

 private:
  std::vector<T> storage_;
  size_t count_ = 0;
};
