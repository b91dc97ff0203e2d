#include "platform/win32/internal/Kernel.h"

#include "platform/win32/KernelReset.h"

namespace qv {

void Kernel::Reset() {
  // Moved out first: a part's destructor may look at the kernel again.
  auto oldWindows = std::move(windows);
  auto oldParts = std::move(parts_);
  auto oldClasses = std::move(classes);
  windows.clear();
  parts_.clear();
  classes.clear();
  topLevelWindows.clear();
}

Kernel& TheKernel() {
  thread_local Kernel kernel;
  return kernel;
}

void ResetKernelForTests() { TheKernel().Reset(); }

}  // namespace qv
