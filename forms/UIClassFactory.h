#pragma once
// The class factory: maps a description's control id, name or UI class to the framework
// object that runs the described window: an object registered beforehand, or a new one
// from a registered create function. Precedence: control id (never 0), then name, then
// UI class. Every framework window has a factory of its own, asked before its parents'
// and the global one.

#include <cstdint>

#include "platform/mfc/Map.h"
#include "platform/mfc/String.h"

class CUICtrl;
class CUIWnd;

// Makes a new instance of a class and answers its framework-window part.
using UICreateFunction = CUIWnd* (*)();

class CUIClassFactory {
 public:
  CUIClassFactory() = default;
  CUIClassFactory(const CUIClassFactory&) = delete;
  CUIClassFactory& operator=(const CUIClassFactory&) = delete;

  // Under "<name>_UIName_"; a second registration of a name replaces the first. Answers 0.
  int RegisterClass(UICreateFunction create, LPCTSTR uiClassName);
  // Under "<id>_ID_" / "<name>_VTRName_": the described child is that existing object,
  // which stays its registrar's.
  void RegisterObjectById(CUIWnd* object, int32_t ctrlId);
  void RegisterObjectByName(CUIWnd* object, LPCTSTR name);
  // The same with the create function of a prototype window.
  void RegisterClassById(const CUIWnd& prototype, int32_t ctrlId);
  void RegisterClassByName(const CUIWnd& prototype, LPCTSTR name);

  // 0 with the object (created set when a create function made it, and the caller owns
  // it), or -1 when nothing is registered for the description.
  int Resolve(const CUICtrl& description, CUIWnd*& object, bool& created) const;
  // Forgets every entry.
  void Clear();

 private:
  struct Entry {
    CUIWnd* object = nullptr;
    UICreateFunction create = nullptr;
  };
  void Add(const CString& key, Entry entry);
  bool Find(const CString& key, Entry& entry) const;

  CMap<CString, LPCTSTR, Entry, const Entry&> entries_;
  bool hasIdKeys_ = false;
  bool hasNameKeys_ = false;
  bool hasClassKeys_ = false;
};

// The global factory.
CUIClassFactory& GetUIClassFactory();
