#pragma once
// The registry of parameter records: one shared container per record class, and the INI
// file of each level letter ("G" installation, "U" user, "D" data folder, "A" further).
// The application object is a registry and installs itself; without one a process-wide
// registry serves.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

#include "platform/mfc/String.h"

class CZANParaContainer;

class CZANParaAccess {
 public:
  CZANParaAccess();
  CZANParaAccess(const CZANParaAccess&) = delete;
  CZANParaAccess& operator=(const CZANParaAccess&) = delete;
  // Deletes the shared containers, and so releases their records.
  virtual ~CZANParaAccess();

  // Registers the absolute form of the path under the upper-case letter; a null path
  // removes the letter. Answers 1 when a file was registered or removed, 0 when there was
  // nothing to remove.
  int SetIniFile(char letter, const char* path);
  // The file of the letter in this registry, else in the application's; empty when neither
  // has one. The first miss of a letter is reported (message 1006), later ones are not.
  CString GetIniFile(char letter);
  // Whether either registry has the letter; reports nothing.
  bool HasIniFile(char letter) const;

  // Shares the record of the container's class through this registry's container of that
  // class, which is created (and loaded) on first use; copies the caller's own path and
  // masks into it, and loads it when a key or mask is given. Answers 0.
  virtual int Attach(CZANParaContainer& container, const char* key, uint16_t mask);
  virtual int Save(CZANParaContainer& container, const char* key, uint16_t mask);
  virtual int Remove(CZANParaContainer& container, const char* key, uint16_t mask);

 private:
  std::optional<CString> OwnIniFile(char letter) const;

  // Lock order: containers_ before any container's lock; files_ is taken last.
  std::recursive_mutex containersLock_;
  std::map<CString, std::unique_ptr<CZANParaContainer>> containers_;  // by class name
  mutable std::mutex filesLock_;
  std::map<char, CString> files_;
  std::set<char> reportedMisses_;
};

// The application's registry when it installed one, else the process-wide registry.
CZANParaAccess& GetZanParaAccess();
// Installed by the application object (null when it goes away).
void SetApplicationParaAccess(CZANParaAccess* registry);
