/*
 * A mutex-guarded table maps keys, counting up from 1, to pending operations. RunUiRequest takes
 * the operation out under the lock and runs it after releasing the lock, so the operation may add
 * further requests.
 */
#include "shell/UiRequests.h"

#include <map>
#include <mutex>
#include <utility>

namespace {

struct Requests {
  std::mutex lock;
  std::map<LPARAM, std::function<void()>> operations;
  LPARAM nextKey = 1;
};

Requests& Table() {
  static Requests requests;
  return requests;
}

}  // namespace

LPARAM AddUiRequest(std::function<void()> operation) {
  Requests& table = Table();
  const std::lock_guard guard(table.lock);
  const LPARAM key = table.nextKey++;
  table.operations.emplace(key, std::move(operation));
  return key;
}

bool RunUiRequest(LPARAM key) {
  std::function<void()> operation;
  {
    Requests& table = Table();
    const std::lock_guard guard(table.lock);
    const auto found = table.operations.find(key);
    if (found == table.operations.end()) return false;
    // Erasing here means each key runs at most once, and a second call answers false.
    operation = std::move(found->second);
    table.operations.erase(found);
  }
  operation();
  return true;
}
