#pragma once
// The one way a fatal error ends the program: the application's exit step, then the end
// of the process with exit code 99.

#include <functional>

inline constexpr int kFatalExitCode = 99;

// The application's exit step (it frees the order's objects and tells the host that the
// program ends); installed at start-up.
void SetExitStepHook(std::function<void()> exitStep);

// What ends the process; std::exit by default. Tests install their own.
void SetProcessEndHook(std::function<void(int exitCode)> endProcess);

// Runs the exit step unless it has started already, on whichever path: the program's
// normal end calls it before returning its exit code, TerminateProgram before ending.
void RunExitStep();

// Whether the exit step has started (the program is ending).
bool HasExitStepStarted();

// Runs the exit step, then ends the process with 99. The exit step runs once: a fatal
// error inside it enters again and ends the process at once.
[[noreturn]] void TerminateProgram();
