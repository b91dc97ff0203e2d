/*
 * Keeps the registries of INI level files and shared parameter containers. GetZanParaAccess
 * answers the registry installed through the atomic pointer, else one created on first use.
 * Lookups of a level letter try this registry, then the application's. Attach keeps one container
 * per record class name and makes the caller's container share its record.
 */
#include "base/ParaAccess.h"

#include <atomic>

#include "base/BaseStrings.h"
#include "base/MsgPipe.h"
#include "base/ParaContainer.h"
#include "base/SystemFunctions.h"
#include "platform/runtime/CodePage.h"

namespace {

// Atomic so that a thread reading it while the application installs or clears it sees either the
// old or the new pointer.
std::atomic<CZANParaAccess*> g_applicationRegistry{nullptr};

char Upper(char letter) { return static_cast<char>(qv::ToUpper1252(static_cast<unsigned char>(letter))); }

}  // namespace

CZANParaAccess& GetZanParaAccess() {
  if (CZANParaAccess* application = g_applicationRegistry.load()) return *application;
  static CZANParaAccess* const processWide = new CZANParaAccess;  // kept until the process ends
  return *processWide;
}

void SetApplicationParaAccess(CZANParaAccess* registry) { g_applicationRegistry = registry; }

CZANParaAccess::CZANParaAccess() = default;

CZANParaAccess::~CZANParaAccess() = default;

int CZANParaAccess::SetIniFile(char letter, const char* path) {
  // The path is made absolute before the lock is taken, so the lock covers only the map change.
  const CString fullPath = path ? GetFullPath(path) : CString();
  std::lock_guard lock(filesLock_);
  // erase answers how many entries it removed, so removing an unknown letter answers 0.
  if (!path) return files_.erase(Upper(letter)) > 0 ? 1 : 0;
  files_[Upper(letter)] = fullPath;
  return 1;
}

std::optional<CString> CZANParaAccess::OwnIniFile(char letter) const {
  std::lock_guard lock(filesLock_);
  const auto found = files_.find(Upper(letter));
  if (found == files_.end()) return std::nullopt;
  return found->second;
}

CString CZANParaAccess::GetIniFile(char letter) {
  // Upper-cased once, so both lookups and the miss set use the same key, and 'g' and 'G' share a
  // file.
  letter = Upper(letter);
  if (std::optional<CString> own = OwnIniFile(letter)) return *own;
  CZANParaAccess& application = GetZanParaAccess();
  // When this is the application registry, the second lookup would repeat the first and is
  // skipped.
  if (&application != this)
    if (std::optional<CString> shared = application.OwnIniFile(letter)) return *shared;
  bool firstMiss;
  {
    std::lock_guard lock(filesLock_);
    // insert answers true only for a letter not yet in the set; the message itself is emitted
    // after the lock is released.
    firstMiss = reportedMisses_.insert(letter).second;
  }
  // Reported once: every form reads its layout, and a box per form would help nobody.
  if (firstMiss) CTMsgPipeHandler::GetCurrent().EmitId(MSG_WARNING, IDS_INI_NO_FILE_FOR_LEVEL, letter);
  return {};
}

bool CZANParaAccess::HasIniFile(char letter) const {
  const CZANParaAccess& application = GetZanParaAccess();
  // Unlike GetIniFile, this records no miss, so asking does not suppress a later report.
  return OwnIniFile(letter) || (&application != this && application.OwnIniFile(letter));
}

int CZANParaAccess::Attach(CZANParaContainer& container, const char* key, uint16_t mask) {
  // A container without a record class cannot be keyed by class name and is refused with -1.
  if (!container.recordClass_) return -1;
  std::lock_guard lock(containersLock_);
  // operator[] inserts an empty pointer for an unknown class name, and isNew detects that.
  std::unique_ptr<CZANParaContainer>& shared = containers_[CString(container.recordClass_->m_lpszClassName)];
  const bool isNew = !shared;
  if (isNew) shared = std::make_unique<CZANParaContainer>(container.recordClass_, container.registry_);
  {
    // scoped_lock takes both locks without deadlocking on their order; the shared lock is
    // recursive, so EnsureData and Load can lock it again.
    std::scoped_lock both(shared->lock_, container.lock_);
    if (container.data_) {
      CZANParaData& record = shared->EnsureData();
      record.SetOwnPath(container.data_->GetOwnPath());
      record.SetReadMask(container.data_->GetReadMask());
      record.SetWriteMask(container.data_->GetWriteMask());
    }
    // Otherwise the shared record is kept as it was loaded, so attaching does not reread the
    // files.
    if (isNew || (key && *key) || mask != 0) shared->Load(key, mask);
  }
  // Runs after both locks are released; ShareFrom takes them itself.
  container.ShareFrom(*shared);
  return 0;
}

int CZANParaAccess::Save(CZANParaContainer& container, const char* key, uint16_t mask) {
  return container.Save(key, mask);
}

int CZANParaAccess::Remove(CZANParaContainer& container, const char* key, uint16_t mask) {
  return container.Remove(key, mask);
}
