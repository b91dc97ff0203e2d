/*
 * Keeps one process-wide map from upper-cased component name to factory, guarded by a mutex.
 * Registering, clearing and looking up all take that lock. A lookup copies the factory out and
 * calls it only after the lock is released.
 */
#include "controls/AXComponentRegistry.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/runtime/CodePage.h"

namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::string, AXComponentFactory> factories;  // by the upper-cased name
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// Upper-cases each byte with qv::ToUpper1252, so names that differ only in case share one key.
std::string Key(std::string_view name) {
  std::string key(name);
  for (char& c : key) c = static_cast<char>(qv::ToUpper1252(static_cast<unsigned char>(c)));
  return key;
}

}  // namespace

void RegisterAXComponent(std::initializer_list<std::string_view> names, AXComponentFactory factory) {
  Registry& registry = TheRegistry();
  const std::lock_guard lock(registry.mutex);
  for (const std::string_view name : names) registry.factories[Key(name)] = factory;
}

void ForgetAXComponents() {
  Registry& registry = TheRegistry();
  const std::lock_guard lock(registry.mutex);
  registry.factories.clear();
}

std::unique_ptr<AXComponent> CreateAXComponent(std::string_view name) {
  AXComponentFactory factory;
  {
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    const auto found = registry.factories.find(Key(name));
    if (found == registry.factories.end()) return nullptr;
    // The factory is copied so that it runs outside the lock; a factory that itself registers or
    // creates components would otherwise lock the non-recursive mutex twice.
    factory = found->second;
  }
  // An empty std::function stored under the name yields null instead of throwing
  // std::bad_function_call.
  return factory ? factory() : nullptr;
}
