#pragma once
// The window kernel's state (internal to the kernel): one object per UI thread owns
// the windows and their z-order, the classes, and the state of every other part
// (focus, queue, timers, input and key state, caret, clipboard, accelerators,
// creation hooks, device contexts, ...). Each part keeps its state in a struct of
// its own, made here on first use, so a reset drops all of it at once.

#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/win32/internal/WindowClassRecord.h"
#include "platform/win32/internal/WindowRecord.h"

namespace qv {

class Kernel {
 public:
  std::unordered_map<uint32_t, std::unique_ptr<detail::WindowRecord>> windows;
  std::vector<HWND> topLevelWindows;  // z-order, topmost first
  std::map<ATOM, std::shared_ptr<detail::WindowClassRecord>> classes;

  // The state of one part of the kernel.
  template <class State>
  State& Part() {
    static const size_t slot = nextSlot_++;
    if (slot >= parts_.size()) parts_.resize(slot + 1);
    std::unique_ptr<PartHolder>& part = parts_[slot];
    if (!part) part = std::make_unique<Holder<State>>();
    return static_cast<Holder<State>&>(*part).state;
  }

  // Forgets every window (no message is sent), class and part.
  void Reset();

 private:
  struct PartHolder {
    virtual ~PartHolder() = default;
  };
  template <class State>
  struct Holder : PartHolder {
    State state{};
  };

  static inline std::atomic<size_t> nextSlot_ = 0;
  std::vector<std::unique_ptr<PartHolder>> parts_;
};

Kernel& TheKernel();

}  // namespace qv
