#pragma once
// CObject and run-time classes. A class record names the class (the C++ class name, so it
// agrees with the type name the base library reports), its archive schema, its base and how
// to create an instance. Records are constant data; archives find a class by name only after
// an explicit start-up call to CRuntimeClass::Register, never through static initialisers.
//
//   class CUICtrl : public CUIObj { DECLARE_SERIAL(CUICtrl) ... };
//   IMPLEMENT_SERIAL(CUICtrl, CUIObj, 8)                      // in the .cpp
//   CRuntimeClass::Register(RUNTIME_CLASS(CUICtrl));         // at start-up

#include "platform/runtime/WinTypes.h"

class CArchive;
class CObject;

struct CRuntimeClass {
  // The schema of a class that cannot be written to an archive.
  static constexpr UINT kNotSerializable = 0xFFFF;

  const char* m_lpszClassName;
  UINT m_wSchema;
  CObject* (*m_pfnCreateObject)();  // null: not creatable by name
  const CRuntimeClass* m_pBaseClass;

  // A new instance, or null when the class cannot be created by name.
  CObject* CreateObject() const;
  BOOL IsDerivedFrom(const CRuntimeClass* base) const;

  // Enters a class into the by-name registry; a second record under a taken name replaces
  // the first. Thread-safe.
  static void Register(const CRuntimeClass* runtimeClass);
  // The registered class of that name (case-sensitive), or null.
  static const CRuntimeClass* FromName(const char* className);
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

class CObject {
 public:
  static const CRuntimeClass classCObject;

  virtual ~CObject() = default;
  virtual const CRuntimeClass* GetRuntimeClass() const;
  // Reads or writes the object's fields; the default has none.
  virtual void Serialize(CArchive& archive);

  BOOL IsKindOf(const CRuntimeClass* runtimeClass) const;
  BOOL IsSerializable() const;

 protected:
  CObject() = default;
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};

#define DECLARE_DYNAMIC(class_name)                 \
 public:                                            \
  static const CRuntimeClass class##class_name;     \
  const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

#define DECLARE_SERIAL(class_name)   \
  DECLARE_DYNCREATE(class_name)      \
  friend CArchive& operator>>(CArchive& archive, class_name*& object);

#define QV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, create)                     \
  const CRuntimeClass class_name::class##class_name = {#class_name, schema, create,                \
                                                       RUNTIME_CLASS(base_class_name)};            \
  const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  QV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, CRuntimeClass::kNotSerializable, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)  \
  CObject* class_name::CreateObject() { return new class_name; } \
  QV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, CRuntimeClass::kNotSerializable, \
                            class_name::CreateObject)

// Needs platform/mfc/Archive.h where it is used.
#define IMPLEMENT_SERIAL(class_name, base_class_name, schema)                              \
  CObject* class_name::CreateObject() { return new class_name; }                           \
  QV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, class_name::CreateObject) \
  [[maybe_unused]] CArchive& operator>>(CArchive& archive, class_name*& object) {          \
    object = static_cast<class_name*>(archive.ReadObject(RUNTIME_CLASS(class_name)));      \
    return archive;                                                                        \
  }
