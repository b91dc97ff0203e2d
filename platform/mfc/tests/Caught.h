#pragma once
// Catching the framework's exceptions in tests, which throw by pointer:
//   auto e = CatchFrom<CFileException>([&] { file.Seek(-1, CFile::begin); });
//   ASSERT_TRUE(e); EXPECT_EQ(e->m_cause, CFileException::badSeek);

#include <memory>

#include "platform/mfc/Exception.h"

namespace qv::test {

struct ExceptionDeleter {
  void operator()(CException* e) const { e->Delete(); }
};

template <class E>
using Caught = std::unique_ptr<E, ExceptionDeleter>;

// The exception of class E that action throws, or null when it throws none.
template <class E, class F>
Caught<E> CatchFrom(F&& action) {
  try {
    action();
  } catch (E* e) {
    return Caught<E>(e);
  }
  return nullptr;
}

}  // namespace qv::test
