#pragma once
// A value per thread: each thread that calls Get receives its own T, created on first
// use with T's default value. A thread's values are freed when it ends or by Release.
// Containers are meant to be process-wide (function-local statics): a thread's values
// are kept by the thread, not by the container.

#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_map>

template <class T>
class CZanTls {
 public:
  CZanTls() : id_(NextId()) {}
  CZanTls(const CZanTls&) = delete;
  CZanTls& operator=(const CZanTls&) = delete;

  // The calling thread's value; it keeps its address until it is released.
  T& Get() {
    std::unique_ptr<T>& value = Values()[id_];
    if (!value) value = std::make_unique<T>();
    return *value;
  }

  // The calling thread's value, or null when it has none yet.
  T* Find() {
    const auto found = Values().find(id_);
    return found == Values().end() ? nullptr : found->second.get();
  }

  // Frees the calling thread's value; its next Get creates a fresh one.
  void Release() { Values().erase(id_); }

 private:
  // The calling thread's values of every container of T, by container id. Ids are never
  // reused, so a container made where an old one stood does not see the old values.
  static std::unordered_map<uint64_t, std::unique_ptr<T>>& Values() {
    thread_local std::unordered_map<uint64_t, std::unique_ptr<T>> values;
    return values;
  }

  static uint64_t NextId() {
    static std::atomic<uint64_t> next{0};
    return ++next;
  }

  const uint64_t id_;
};
