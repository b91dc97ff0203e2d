/*
 * Prepares fixed buffers at install time with the report header and the dump-path prefix, so that
 * the signal handler only formats into stack buffers and writes with raw system calls. A fatal
 * signal runs OnFatalSignal on the alternate stack. That function writes the next numbered report
 * through WriteCrashDump and raises the signal again, which SA_RESETHAND has already reset to its
 * default action. WriteCrashDump can also be called directly. It sends its message either to the
 * caller's buffer or to standard error. Report numbers come from one shared atomic counter.
 */
#include "base/CrashHandler.h"

#include <errno.h>
#include <execinfo.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>

#include "platform/runtime/CodePage.h"
#include "platform/system/Path.h"
#include "platform/system/SystemInfo.h"

// Everything the signal handler uses is prepared before any crash and written with
// async-signal-safe calls only: no allocation, no locks, no stdio.

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kMaxFrames = 64;
constexpr size_t kAltStackSize = 64 * 1024;

struct CrashSetup {
  char pathPrefix[PATH_MAX];      // "<folder>/<name>_" as the file system spells it (UTF-8)
  char pathPrefixText[PATH_MAX];  // the same in 1252, for the caller's buffer
  char header[4096];              // the report's first lines
  char folderError[512];          // why there is no folder; empty when there is one
};

CrashSetup setup;
// Set only after Prepare and the unwinder warm-up, so a dump requested earlier gets a message
// instead of a report.
std::atomic<bool> installed{false};
// Atomic so that reports from two threads at once still get distinct numbers.
std::atomic<unsigned> reportCount{0};

// Writes a zero-ended text into a buffer of fixed size, without allocating; what does not
// fit is cut.
class BufferWriter {
 public:
  BufferWriter(char* buffer, size_t size) : buffer_(buffer), size_(size) {
    if (size_ > 0) buffer_[0] = '\0';
  }
  // Text that does not fit is dropped silently: with size 8 the buffer holds at most 7 characters
  // and the zero.
  BufferWriter& operator<<(const char* text) {
    while (*text && length_ + 1 < size_) buffer_[length_++] = *text++;
    if (size_ > 0) buffer_[length_] = '\0';
    return *this;
  }
  BufferWriter& operator<<(unsigned number) { return Digits(number, 1); }
  // At least minDigits digits, with leading zeros.
  BufferWriter& Digits(unsigned number, int minDigits) {
    // Digits are collected lowest first and reversed below. For example, Digits(5, 2) collects
    // "5", then "0", and writes "05".
    char digits[12];
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + number % 10);
      number /= 10;
    } while (number > 0 || count < minDigits);
    char text[13];
    for (int i = 0; i < count; ++i) text[i] = digits[count - 1 - i];
    text[count] = '\0';
    return *this << text;
  }
  const char* Get() const { return buffer_; }
  size_t Length() const { return length_; }

 private:
  char* buffer_;
  size_t size_;
  size_t length_ = 0;
};

// write may store only part of the text, so the loop continues with the rest. A call interrupted
// by a signal is retried.
bool WriteAll(int fd, const char* text, size_t length) {
  while (length > 0) {
    const ssize_t written = write(fd, text, length);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    text += written;
    length -= static_cast<size_t>(written);
  }
  return true;
}

bool WriteAll(int fd, const BufferWriter& text) { return WriteAll(fd, text.Get(), text.Length()); }

bool WriteReport(int fd, unsigned number, int signalNumber) {
  char lines[64];
  BufferWriter numberLines(lines, sizeof lines);
  numberLines << "Report: " << number << "\n";
  if (signalNumber != 0) numberLines << "Signal: " << static_cast<unsigned>(signalNumber) << "\n";
  numberLines << "Backtrace:\n";
  // ok covers only the header and number lines; the backtrace written next gives no result to
  // check.
  bool ok = WriteAll(fd, setup.header, strnlen(setup.header, sizeof setup.header)) && WriteAll(fd, numberLines);
  void* frames[kMaxFrames];
  // backtrace_symbols_fd writes the frames straight to the descriptor without allocating a symbol
  // array.
  backtrace_symbols_fd(frames, backtrace(frames, kMaxFrames), fd);
  return ok;
}

void OnFatalSignal(int signalNumber) {
  // The handler leaves errno as the interrupted code had it.
  const int savedErrno = errno;
  WriteCrashDump(signalNumber, nullptr, 0);
  errno = savedErrno;
  raise(signalNumber);  // the default action is back (SA_RESETHAND)
}

std::string ProgramName() {
  // program_invocation_short_name is a GNU extension holding the program's file name.
  const char* name = program_invocation_short_name;
  return name && *name ? qv::Utf8ToCp1252(name) : "Application";
}

void Copy(const std::string& text, char* buffer, size_t size) { BufferWriter(buffer, size) << text.c_str(); }

// For name "Kasse", the prefix is "<state folder>/Kasse_" and report 3 goes to "Kasse_03.dmp". The
// size check leaves room for "NN.dmp" and the ending zero.
void Prepare(const char* name, std::string_view versionText) {
  const std::string appName = name && *name ? std::string(name) : ProgramName();
  const std::string header = "Application: " + appName + "\nVersion: " + std::string(versionText) + "\n";
  Copy(qv::Cp1252ToUtf8(header), setup.header, sizeof setup.header);
  // All three are cleared, so a second Prepare leaves no text from the first.
  setup.pathPrefix[0] = setup.pathPrefixText[0] = setup.folderError[0] = '\0';
  const qv::PathResult folder = qv::StateFolder();
  const std::string prefix = qv::JoinPath(folder.path, appName + "_");
  if (!folder)
    Copy(qv::Cp1252ToUtf8(folder.error), setup.folderError, sizeof setup.folderError);
  else if (qv::Cp1252ToUtf8(prefix).size() + sizeof "NN.dmp" > sizeof setup.pathPrefix)
    Copy("The folder's path is too long: " + qv::Cp1252ToUtf8(folder.path), setup.folderError, sizeof setup.folderError);
  else {
    Copy(qv::Cp1252ToUtf8(prefix), setup.pathPrefix, sizeof setup.pathPrefix);
    Copy(prefix, setup.pathPrefixText, sizeof setup.pathPrefixText);
  }
}

// Writes the next report. shown receives its path (in 1252 for the caller's buffer, else
// as the file system spells it), message what happened.
bool WriteNextReport(int signalNumber, bool pathAsText, BufferWriter& shown, BufferWriter& message) {
  if (!installed) {
    message << "No crash report: the crash handler is not installed";
    return false;
  }
  if (setup.pathPrefix[0] == '\0') {
    message << "No folder for crash reports: " << setup.folderError;
    return false;
  }
  // The first report is number 1 and is written as "01". Number 100 is written as "00", so the
  // file names repeat after a hundred reports.
  const unsigned number = ++reportCount;
  char pathText[PATH_MAX];
  BufferWriter path(pathText, sizeof pathText);
  path << setup.pathPrefix;
  path.Digits(number % 100, 2) << ".dmp";
  shown << (pathAsText ? setup.pathPrefixText : setup.pathPrefix);
  shown.Digits(number % 100, 2) << ".dmp";

  // O_NOFOLLOW refuses a symbolic link at the path. O_TRUNC reuses an existing file of the same
  // number.
  const int fd = open(path.Get(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    message << "Failed to create dump file '" << shown.Get() << "' (error " << static_cast<unsigned>(errno) << ")";
    return false;
  }
  // fchmod also applies mode 0600 to a file that already existed, whose mode open leaves as it
  // was.
  bool written = fchmod(fd, 0600) == 0 && WriteReport(fd, number, signalNumber);
  // errno is kept before close can overwrite it.
  const int error = errno;
  written = close(fd) == 0 && written;
  if (written)
    message << "Saved dump file to '" << shown.Get() << "'";
  else
    message << "Failed to save dump file to '" << shown.Get() << "' (error " << static_cast<unsigned>(error) << ")";
  return written;
}

}  // namespace

void InstallCrashHandler(const char* name, std::string_view versionText) {
  Prepare(name, versionText);
  void* frame[1];
  backtrace(frame, 1);  // loads the unwinder now: its first call may allocate
  installed = true;

  // Static storage keeps the stack out of the heap. sigaltstack applies only to the calling
  // thread, so other threads get no alternate stack.
  static char alternateStack[kAltStackSize];
  stack_t stack{};
  stack.ss_sp = alternateStack;
  stack.ss_size = sizeof alternateStack;
  sigaltstack(&stack, nullptr);

  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND | SA_ONSTACK;
  for (const int signalNumber : kFatalSignals) sigaction(signalNumber, &action, nullptr);
}

bool WriteCrashDump(int signalNumber, char* buffer, size_t size) {
  // Writing to a buffer also picks the 1252 spelling of the path for it.
  const bool toBuffer = buffer && size > 0;
  char shownText[PATH_MAX];
  char messageText[PATH_MAX + 128];
  BufferWriter shown(shownText, sizeof shownText);
  BufferWriter message(messageText, sizeof messageText);
  const bool written = WriteNextReport(signalNumber, toBuffer, shown, message);
  if (toBuffer) {
    BufferWriter(buffer, size) << (written ? shown.Get() : message.Get());
  } else {
    message << "\n";
    WriteAll(STDERR_FILENO, message);
  }
  return written;
}
