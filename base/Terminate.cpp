/*
 * Keeps two replaceable hooks: an exit step that runs once, and a process end that defaults to
 * std::exit. TerminateProgram calls them in that order with kFatalExitCode.
 */
#include "base/Terminate.h"

#include <atomic>
#include <cstdlib>
#include <utility>

namespace {

std::function<void()>& ExitStep() {
  // Function-local statics are built on first use, so a hook can be set from any other static
  // initialiser.
  static std::function<void()> exitStep;
  return exitStep;
}

std::function<void(int)>& ProcessEnd() {
  static std::function<void(int)> endProcess = [](int exitCode) { std::exit(exitCode); };
  return endProcess;
}

std::atomic<bool> exitStepStarted{false};

}  // namespace

void SetExitStepHook(std::function<void()> exitStep) { ExitStep() = std::move(exitStep); }

void SetProcessEndHook(std::function<void(int)> endProcess) { ProcessEnd() = std::move(endProcess); }

void RunExitStep() {
  // The exchange lets only the first call, from any thread, run the step, even when no step has
  // been set yet.
  if (!exitStepStarted.exchange(true) && ExitStep()) ExitStep()();
}

bool HasExitStepStarted() { return exitStepStarted; }

void TerminateProgram() {
  RunExitStep();
  ProcessEnd()(kFatalExitCode);
  std::exit(kFatalExitCode);  // an end hook that returns still ends the process
}
