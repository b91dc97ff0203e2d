#pragma once
// The office product's record-file database by number: record files 1-22 (opened into
// the engine's slot of the same number) and index files 256 + 1 to 256 + 20, with their
// names, search paths and lengths, reference-counted per thread.
//
// An index opened here is visibly in use: its descriptor holds a shared lock on the byte
// at 2^62 until the thread's last iclose, and an index is replaced only while nobody
// holds that byte.

#include <cstdint>
#include <initializer_list>
#include <string>

inline constexpr int32_t kIndexBase = 256;
inline constexpr int32_t kLogicalRecordFiles = 22;
inline constexpr int32_t kLogicalIndexFiles = 20;

struct LogicalFileEntry {
  const char* name;
  const char* searchPath;
  int32_t group;   // 1 office data, 2 articles and invoice values; + 4 a plain text file
  int32_t length;  // record length, or key length of an index
};

// The catalogue entry of a number, null outside the catalogue.
const LogicalFileEntry* FindLogicalFile(int32_t number);

// Opens the record files of the list (it ends at the first number of 0 or below).
int orbLopen(int32_t mode, std::initializer_list<int32_t> files);
int lclose(std::initializer_list<int32_t> files);
// The engine handle of index 256 + n for this thread, opened on first use.
int iopend(int32_t number);
int iclose(int handle);

// The file's path along its search path list (the last folder tried when it exists
// nowhere); empty for a number outside the catalogue.
std::string GetLogicalFilePath(int32_t number);
std::string GetLogicalFileSearchPath(int32_t number);
// Whether the file exists along its search path list.
bool LogicalFileExists(int32_t number);
// 0 on success, 1 on failure. An index is built beside the old one and moved into place.
int CreateLogicalFile(int32_t number);

// A new empty index n (256-byte nodes) beside the real one, open; 0 when it cannot be made.
int CreateTempIndex(int32_t n);
// Syncs and closes the temporary index and moves it over the real one, which must not be
// open anywhere; false (reported, the real index unchanged) otherwise.
bool InstallTempIndex(int handle, int32_t n);
// Closes and removes a temporary index that is not to be installed.
void DiscardTempIndex(int handle);

// Releases one logical record file when it leaves its scope.
class LogicalFileGuard {
 public:
  explicit LogicalFileGuard(int32_t file) : m_file(file) {}
  LogicalFileGuard(const LogicalFileGuard&) = delete;
  LogicalFileGuard& operator=(const LogicalFileGuard&) = delete;
  // Lets no exception out: a second one during unwinding would end the process. A failed
  // close has shown its box already.
  ~LogicalFileGuard();

 private:
  int32_t m_file;
};
