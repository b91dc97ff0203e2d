/*
 * Keeps the process-wide list of loaded form archives under one critical section and looks
 * descriptions up across them. LoadUIDescription picks the file, raises newest to its modification
 * time and appends the opened root. FindUIDescription walks the roots in load order, reading again
 * each one whose file is newer than newest, and stops at the first that holds the name.
 * FreeUIDescriptions empties the list, resets newest and clears the class factory.
 */
#include "forms/UIRoot.h"

#include <memory>
#include <vector>

#include "base/MsgPipe.h"
#include "base/SystemFunctions.h"
#include "forms/UIClassFactory.h"
#include "forms/UICtrl.h"
#include "platform/mfc/File.h"
#include "platform/system/Path.h"

namespace {

constexpr UINT kOpenFlags = CFile::modeRead | CFile::shareDenyNone;

struct RootList {
  CCriticalSection lock;
  std::vector<std::unique_ptr<CUIRoot>> roots;
  LONGLONG newest = 0;  // the newest modification time seen, of any root
  void (*gridInitHook)() = nullptr;
};

RootList& Roots() {
  static RootList list;
  return list;
}

LONGLONG ModificationTime(LPCTSTR path) {
  CFileStatus status;
  return CFile::GetStatus(path, status) ? status.m_mtime : 0;
}

// Reads a root again when its file is newer than any seen. The new reading replaces the
// old only when it opens, so a damaged newer file leaves the old root answering.
void ReloadIfNewer(std::unique_ptr<CUIRoot>& root, RootList& list) {
  const CString path = root->GetFileName();
  const LONGLONG time = ModificationTime(path);
  if (time <= list.newest) return;
  // newest is raised before the open, so a newer file that fails to open is not tried again until
  // its time passes newest again.
  list.newest = time;
  auto fresh = std::make_unique<CUIRoot>();
  if (fresh->Open(path, kOpenFlags, true) == 0) root = std::move(fresh);
}

}  // namespace

int LoadUIDescription(LPCTSTR givenPath) {
  CString path = givenPath;
  // Only the low ten bits of the two language ids are compared; the _EN file is taken only when
  // FindExisting finds it.
  if ((GetUserUILanguage() & 0x3FF) == (kLanguageEnglish & 0x3FF)) {
    const CString english = path + "_EN";
    if (qv::FindExisting(std::string_view(english))) path = english;
  }
  const std::optional<std::string> existing = qv::FindExisting(std::string_view(path));
  // Reports the path that was not found, together with a system error text.
  if (!existing) CTMsgPipeHandler::GetCurrent().Fatal("'%s': %s", path.GetString(), GetSystemErrorText(2).GetString());

  RootList& list = Roots();
  CSingleLock hold(&list.lock, TRUE);
  auto root = std::make_unique<CUIRoot>();
  // The time is recorded even when the open below fails and -1 is answered.
  list.newest = std::max(list.newest, ModificationTime(existing->c_str()));
  if (root->Open(existing->c_str(), kOpenFlags, true) != 0) return -1;
  list.roots.push_back(std::move(root));
  return 0;
}

int LoadUIDescriptionAndInitGrid(LPCTSTR path) {
  const int result = path ? LoadUIDescription(path) : 0;
  if (void (*hook)() = Roots().gridInitHook) hook();
  return result;
}

void SetGridInitHook(void (*hook)()) { Roots().gridInitHook = hook; }

void FreeUIDescriptions() {
  RootList& list = Roots();
  {
    CSingleLock hold(&list.lock, TRUE);
    list.roots.clear();
    list.newest = 0;
  }
  GetUIClassFactory().Clear();
}

CUICtrl* FindUIDescription(LPCTSTR name, BOOL clone, BOOL report) {
  RootList& list = Roots();
  CSingleLock hold(&list.lock, TRUE);
  CObject* found = nullptr;
  for (std::unique_ptr<CUIRoot>& root : list.roots) {
    ReloadIfNewer(root, list);
    if ((found = root->Find(name))) break;
  }
  if (!found) {
    if (report)
      CTMsgPipeHandler::GetCurrent().Error(
          "Die ZAN-Resource '%s' fehlt.\nDas Programm ist vermutlich nicht korrekt installiert.", name);
    return nullptr;
  }
  // A name that is found but holds no CUICtrl answers null without a message, even when report is
  // set.
  if (!found->IsKindOf(RUNTIME_CLASS(CUICtrl))) return nullptr;
  auto* description = static_cast<CUICtrl*>(found);
  return clone ? static_cast<CUICtrl*>(description->Clone()) : description;
}
