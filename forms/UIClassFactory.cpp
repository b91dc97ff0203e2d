/*
 * Keeps one string-keyed map of registrations and answers, for a control description, either a
 * registered object or one made on demand. Each kind of registration writes under its own suffixed
 * key and raises a flag saying such keys exist, so ids, names and class names share the map
 * without colliding. Resolve tries id, then name, then class, and stops at the first hit.
 */
#include "forms/UIClassFactory.h"

#include "forms/UICtrl.h"
#include "forms/UIWnd.h"

namespace {

// Example: control id 42 gives the key "42_ID_".
CString IdKey(int32_t ctrlId) {
  CString key;
  key.Format("%d_ID_", ctrlId);
  return key;
}

CString NameKey(LPCTSTR name) { return CString(name) + "_VTRName_"; }

CString ClassKey(LPCTSTR uiClassName) { return CString(uiClassName) + "_UIName_"; }

}  // namespace

// SetAt replaces any entry already under the key, so the last registration for an id, name or
// class wins.
void CUIClassFactory::Add(const CString& key, Entry entry) { entries_.SetAt(key, entry); }

bool CUIClassFactory::Find(const CString& key, Entry& entry) const { return entries_.Lookup(key, entry); }

int CUIClassFactory::RegisterClass(UICreateFunction create, LPCTSTR uiClassName) {
  Add(ClassKey(uiClassName), {nullptr, create});
  hasClassKeys_ = true;
  return 0;
}

void CUIClassFactory::RegisterObjectById(CUIWnd* object, int32_t ctrlId) {
  Add(IdKey(ctrlId), {object, nullptr});
  hasIdKeys_ = true;
}

void CUIClassFactory::RegisterObjectByName(CUIWnd* object, LPCTSTR name) {
  Add(NameKey(name), {object, nullptr});
  hasNameKeys_ = true;
}

void CUIClassFactory::RegisterClassById(const CUIWnd& prototype, int32_t ctrlId) {
  Add(IdKey(ctrlId), {nullptr, prototype.GetCreateFunction()});
  hasIdKeys_ = true;
}

void CUIClassFactory::RegisterClassByName(const CUIWnd& prototype, LPCTSTR name) {
  Add(NameKey(name), {nullptr, prototype.GetCreateFunction()});
  hasNameKeys_ = true;
}

int CUIClassFactory::Resolve(const CUICtrl& description, CUIWnd*& object, bool& created) const {
  object = nullptr;
  created = false;
  Entry entry;
  // The short-circuit order sets the precedence. A kind never registered is skipped without
  // building its key, and so are id 0, an empty name and an empty class.
  const bool found = (hasIdKeys_ && description.GetCtrlId() != 0 && Find(IdKey(description.GetCtrlId()), entry)) ||
                     (hasNameKeys_ && !description.GetName().IsEmpty() && Find(NameKey(description.GetName()), entry)) ||
                     (hasClassKeys_ && !description.GetUIClass().IsEmpty() &&
                      Find(ClassKey(description.GetUIClass()), entry));
  if (!found) return -1;
  // A registered object is handed back as is and created stays false; only a create-function entry
  // makes a new object.
  if (entry.object) {
    object = entry.object;
    return 0;
  }
  object = entry.create();
  created = true;
  return 0;
}

void CUIClassFactory::Clear() {
  entries_.RemoveAll();
  hasIdKeys_ = hasNameKeys_ = hasClassKeys_ = false;
}

CUIClassFactory& GetUIClassFactory() {
  static CUIClassFactory factory;
  return factory;
}
