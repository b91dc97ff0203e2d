#pragma once
// The base of the form descriptions: a name (the key a form is stored under) and named
// properties (keys compare case-sensitively; values are texts, in the order first set).

#include <optional>

#include "platform/mfc/Map.h"
#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"

class CUIObj : public CObject {
  DECLARE_SERIAL(CUIObj)

 public:
  CUIObj() = default;
  CUIObj(const CUIObj&) = delete;
  CUIObj& operator=(const CUIObj&) = delete;

  // Reads or writes the name and the properties. While loading, a property value that
  // names a text id is replaced by its text when the archive's context is a text library.
  void Serialize(CArchive& archive) override;
  // The copy: a new object of the same class when target is null; name and properties are
  // copied into it (added to those it has).
  virtual CUIObj* Clone(CUIObj* target = nullptr) const;

  const CString& GetName() const { return name_; }
  void SetName(const CString& name) { name_ = name; }

  // The value of a property, or nothing when it is absent.
  std::optional<CString> GetProperty(LPCTSTR key) const;
  void SetProperty(LPCTSTR key, const CString& value) { properties_.SetAt(key, value); }
  BOOL RemoveProperty(LPCTSTR key) { return properties_.RemoveKey(key); }
  const CMapStringToString& GetProperties() const { return properties_; }

 private:
  CString name_;
  CMapStringToString properties_;
};
