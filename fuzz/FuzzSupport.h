#pragma once
// What the harnesses share. Each harness defines LLVMFuzzerTestOneInput (and, where it
// prepares something once, LLVMFuzzerInitialize); it links either libFuzzer (the fuzz
// build of scripts/fuzz.sh) or ReplayMain.cpp, which feeds it the seed and regression
// inputs in the tests.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/mfc/Exception.h"

namespace qv::fuzz {

// The input as text.
inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// A folder of the process for the files an input needs, removed at exit; a file there.
std::string WorkPath(std::string_view name);
// Writes the bytes to the file in the folder and answers its path.
std::string WriteWorkFile(std::string_view name, std::string_view bytes);

// A message pipe on the calling thread that takes every message without showing it, and
// file-system errors kept from the screen: errors are the expected answer to damaged input.
void QuietMessages();
// QuietMessages, and record and index files that read a short header again at once rather
// than after a pause.
void QuietRecordFiles();

// Runs the action; an error of the engine (a thrown CException) is an expected answer to
// damaged input.
template <class F>
void IgnoringEngineErrors(F&& action) {
  try {
    action();
  } catch (CException* e) {
    e->Delete();
  }
}

// A check beyond "no crash" failed: prints the reason and aborts, so that the fuzzer keeps
// the input and a replay fails.
[[noreturn]] void Fail(std::string_view what);
inline void Expect(bool ok, std::string_view what) {
  if (!ok) Fail(what);
}

}  // namespace qv::fuzz
