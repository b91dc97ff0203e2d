/*
 * Keeps a process-wide, mutex-guarded registry of runtime classes by name. Kind and
 * serializability questions are answered by walking base-class links.
 */
#include "platform/mfc/Object.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace {

struct Registry {
  std::mutex lock;
  std::map<std::string, const CRuntimeClass*, std::less<>> byName;
};

Registry& TheRegistry() {
  // A function-local static is built on first use, so a registration during static initialisation
  // of another file still finds it ready.
  static Registry registry;
  return registry;
}

}  // namespace

const CRuntimeClass CObject::classCObject = {"CObject", CRuntimeClass::kNotSerializable, nullptr, nullptr};

// A class without a factory answers null.
CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  // The walk starts at the class itself, so a class counts as derived from itself, and it ends at
  // a null base.
  for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
    if (c == base) return TRUE;
  return FALSE;
}

void CRuntimeClass::Register(const CRuntimeClass* runtimeClass) {
  Registry& registry = TheRegistry();
  std::lock_guard guard(registry.lock);
  // A second class with the same name replaces the first.
  registry.byName.insert_or_assign(runtimeClass->m_lpszClassName, runtimeClass);
}

const CRuntimeClass* CRuntimeClass::FromName(const char* className) {
  Registry& registry = TheRegistry();
  std::lock_guard guard(registry.lock);
  auto found = registry.byName.find(std::string_view(className));
  return found == registry.byName.end() ? nullptr : found->second;
}

const CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }

void CObject::Serialize(CArchive&) {}

BOOL CObject::IsKindOf(const CRuntimeClass* runtimeClass) const {
  return GetRuntimeClass()->IsDerivedFrom(runtimeClass);
}

BOOL CObject::IsSerializable() const {
  return GetRuntimeClass()->m_wSchema != CRuntimeClass::kNotSerializable;
}
