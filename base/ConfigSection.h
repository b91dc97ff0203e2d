#pragma once
// One section of an INI file read whole: its entries by key, by position or one after
// another; writing single keys and whole sections; the section names of a file.
//
// An entry's key is the text before its first "=", without one blank directly before it;
// keys compare without case. Values are the text after the "=" as the file holds it.

#include <functional>
#include <string>
#include <vector>

#include "base/ZANException.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/String.h"

class CConfigSection {
 public:
  // The platform's section reader gets this many characters; a section that needs more
  // is not read.
  static constexpr int kSectionBufferSize = 32767;

  // A failed INI write: what was written where, and the system's error (errno).
  class WriteError : public CZANException {
   public:
    WriteError(CString section, CString operation, CString value, CString file, int systemError)
        : section_(std::move(section)), operation_(std::move(operation)), value_(std::move(value)),
          file_(std::move(file)), systemError_(systemError) {}
    const CString& GetSection() const { return section_; }
    const CString& GetOperation() const { return operation_; }  // "Abschnitt schreiben", "Eintrag schreiben"
    const CString& GetValue() const { return value_; }
    const CString& GetFile() const { return file_; }
    int GetSystemError() const { return systemError_; }

   private:
    CString section_, operation_, value_, file_;
    int systemError_;
  };

  // The installation-wide INI file (level "G") is the object's file; while none is
  // registered, the lookup reports it and the file stays empty.
  CConfigSection();
  explicit CConfigSection(CString file, CString section = {});

  // Loads the section from the file (the object's file when null). A section that does
  // not fit the buffer reads as empty and is reported (message 1000). Answers whether the
  // section has any entry; a missing file or section has none.
  bool Read(const char* section, const char* file = nullptr);

  // The value of the first entry with this key, behind n fields (SkipFields); null when no
  // entry has the key or the value has fewer fields.
  const char* GetValue(const char* key, int n = 0) const;
  // The same for the entry at a position; null past the end or for an entry without "=".
  const char* GetValueAt(int index, int n = 0) const;
  // The key of the entry at a position; false past the end or for an entry without "=".
  bool GetKeyAt(int index, CString& key) const;
  int GetCount() const { return static_cast<int>(entries_.size()); }

  // Calls the function with key and value (empty for an entry without "=") of each entry
  // in order until it answers a negative number; answers its last answer, 1 for none.
  int ForEachEntry(const std::function<int(const CString& key, const char* value)>& function) const;

  // The names of the file's sections (the object's file when null) in file order. With a
  // prefix, only names "<prefix>.<rest>" (prefix without case, rest not empty), as the
  // rest. A file that cannot be read gives an empty list.
  void ListSections(CStringArray& names, const char* prefix = nullptr, const char* file = nullptr) const;

  const CString& GetSectionName() const { return section_; }
  const CString& GetFileName() const { return file_; }

  // A null text deletes the key. Throw WriteError.
  static void WriteString(const char* section, const char* key, const char* text, const char* file);
  // Lines each ended by a zero, the whole ended by a second zero; null deletes the section.
  static void WriteSection(const char* section, const char* lines, const char* file);
  // Reports a failure instead of throwing.
  static void DeleteSection(const char* section, const char* file);
  // Message 1003 with section, file and the system's error text.
  static void ReportWriteError(const WriteError& error);

 private:
  CString section_;
  CString file_;
  std::vector<std::string> entries_;  // "key=value" lines as the platform returns them
};
