/*
 * Writes or reads a string-to-object map as a count followed by key and object pairs, in map
 * order.
 */
#include "platform/mfc/Map.h"

#include "platform/mfc/Archive.h"

void CMapStringToOb::Serialize(CArchive& archive) {
  if (archive.IsStoring()) {
    archive.WriteCount(static_cast<DWORD>(GetCount()));
    CString key;
    CObject* object;
    for (POSITION pos = GetStartPosition(); pos;) {
      GetNextAssoc(pos, key, object);
      archive << key << object;
    }
    return;
  }
  for (DWORD count = archive.ReadCount(); count > 0; --count) {
    CString key;
    CObject* object;
    archive >> key >> object;
    // SetAt replaces the object of a key already present.
    SetAt(key, object);
  }
}
