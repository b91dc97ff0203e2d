/*
 * Stores and loads a CUIObj's name and property map through an archive, copies both into another
 * object and looks properties up. Storing writes the name, a count and then each key and value;
 * loading reads them back in that order and, when the archive's context carries a text library,
 * passes each value through ResolveTextId before it is set.
 */
#include "forms/UIObj.h"

#include <memory>

#include "forms/TextLibrary.h"
#include "platform/mfc/Archive.h"

IMPLEMENT_SERIAL(CUIObj, CObject, 1)

void CUIObj::Serialize(CArchive& archive) {
  if (archive.IsStoring()) {
    archive << name_;
    archive.WriteCount(static_cast<DWORD>(properties_.GetCount()));
    CString key, value;
    for (POSITION pos = properties_.GetStartPosition(); pos;) {
      properties_.GetNextAssoc(pos, key, value);
      archive << key << value;
    }
    return;
  }
  archive >> name_;
  // A null context leaves every value as it was read; otherwise ResolveTextId decides the value
  // that is stored.
  const auto* texts = static_cast<const CZANTextLibrary*>(archive.m_pContext);
  for (DWORD count = archive.ReadCount(); count > 0; --count) {
    CString key, value;
    archive >> key >> value;
    properties_.SetAt(key, texts ? ResolveTextId(value, *texts) : value);
  }
}

CUIObj* CUIObj::Clone(CUIObj* target) const {
  // made holds only an object created here; release hands it to the caller at the end, and a
  // target passed in is never owned.
  std::unique_ptr<CUIObj> made;
  if (!target) {
    made.reset(static_cast<CUIObj*>(GetRuntimeClass()->CreateObject()));
    target = made.get();
  }
  target->name_ = name_;
  CString key, value;
  for (POSITION pos = properties_.GetStartPosition(); pos;) {
    properties_.GetNextAssoc(pos, key, value);
    target->properties_.SetAt(key, value);
  }
  made.release();
  return target;
}

std::optional<CString> CUIObj::GetProperty(LPCTSTR key) const {
  CString value;
  if (!properties_.Lookup(key, value)) return std::nullopt;
  return value;
}
