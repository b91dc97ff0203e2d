#pragma once
// The map from kernel handles (windows, menus, GDI objects, device contexts) to the
// framework objects that wrap them, one per thread.
//
// A permanent object is attached by its owner and belongs to it; there is at most one per
// handle. FromHandle answers the permanent object, or else a temporary one that the map
// makes and owns until DeleteTemporaries (called at idle time), so pointers from
// FromHandle must not be kept. A temporary object loses its handle before it is deleted,
// so deleting it never destroys the kernel object.

#include <memory>
#include <unordered_map>
#include <utility>

template <class Object, class Handle>
class CHandleMap {
 public:
  explicit CHandleMap(Handle Object::*handleMember) : member_(handleMember) {}
  CHandleMap(const CHandleMap&) = delete;
  CHandleMap& operator=(const CHandleMap&) = delete;
  ~CHandleMap() { DeleteTemporaries(); }

  Object* FromHandlePermanent(Handle handle) const {
    auto found = permanent_.find(handle);
    return found == permanent_.end() ? nullptr : found->second;
  }

  // make() gives a new object of the right class for a handle that has none.
  template <class Make>
  Object* FromHandle(Handle handle, Make make) {
    if (!handle) return nullptr;
    if (Object* object = FromHandlePermanent(handle)) return object;
    std::unique_ptr<Object>& temporary = temporary_[handle];
    if (!temporary) {
      temporary = make();
      (*temporary).*member_ = handle;
    }
    return temporary.get();
  }

  // False when the handle is null or already has a permanent object.
  bool Attach(Object* object, Handle handle) {
    if (!handle || !permanent_.try_emplace(handle, object).second) return false;
    object->*member_ = handle;
    return true;
  }

  Handle Detach(Object* object) {
    const Handle handle = std::exchange(object->*member_, Handle{});
    if (auto found = permanent_.find(handle); found != permanent_.end() && found->second == object)
      permanent_.erase(found);
    return handle;
  }

  void DeleteTemporaries() {
    auto temporaries = std::exchange(temporary_, {});
    for (auto& [handle, object] : temporaries) (*object).*member_ = Handle{};
  }

 private:
  Handle Object::*member_;
  std::unordered_map<Handle, Object*> permanent_;
  std::unordered_map<Handle, std::unique_ptr<Object>> temporary_;
};
