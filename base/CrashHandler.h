#pragma once
// Reports of a crashed program. Once the handler is installed, a fatal signal (SIGSEGV,
// SIGBUS, SIGILL, SIGFPE, SIGABRT) writes a short report (application name, version text,
// report number, signal, backtrace) to "<name>_NN.dmp" in the user's private state folder,
// NN being the last two digits of the report's number in this run; then the signal's
// default action ends the process, so that the system's core-dump policy applies. Nothing
// is shown: no dialog may run inside a crash.

#include <cstddef>
#include <string_view>

// Remembers the name (null: the program's file name, else "Application") and the version
// text, finds the folder, and installs the handlers. Call once, at start-up, on the main
// thread (which gets an alternate signal stack, so that a stack overflow is reported too).
void InstallCrashHandler(const char* name, std::string_view versionText);

// Writes a report now, for the given signal (0: none). With a buffer, the buffer receives
// the report's path, or why no report was written, cut to its size; without one that
// message goes to standard error. Answers whether the report was written; false before
// InstallCrashHandler. Async-signal-safe.
bool WriteCrashDump(int signalNumber, char* buffer, size_t size);
