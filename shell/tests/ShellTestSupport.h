#pragma once
// Fatal ends seen as exceptions, for the shell's tests.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/Fatal.h"
#include "base/Terminate.h"

namespace qv::test {

struct FatalEnd {
  int exitCode;
};

// Records fatal boxes and turns the end of the process into FatalEnd.
class FatalCatcher {
 public:
  FatalCatcher() {
    SetFatalBoxHook([this](const FatalBox& box) {
      texts.emplace_back(box.text);
      helpIds.push_back(box.helpId);
    });
    SetProcessEndHook([](int exitCode) { throw FatalEnd{exitCode}; });
  }
  FatalCatcher(const FatalCatcher&) = delete;
  FatalCatcher& operator=(const FatalCatcher&) = delete;
  ~FatalCatcher() {
    SetProcessEndHook([](int exitCode) { std::exit(exitCode); });
    SetFatalBoxHook(nullptr);
  }

  std::vector<std::string> texts;
  std::vector<DWORD> helpIds;
};

}  // namespace qv::test
