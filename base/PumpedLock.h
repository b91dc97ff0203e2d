#pragma once
// Locks of the base library. LockObject holds an object, or the process-wide default
// object, for a scope. CPumpedLock waits for an object without stopping the thread's
// messages: a message another thread sends to this one is delivered while it waits, so
// a thread that holds the object and sends to this one is not blocked by it.

#include <memory>

#include "platform/mfc/Sync.h"

// A single lock on the object, or on the process-wide default object for null; with now
// it is locked at once.
std::unique_ptr<CSingleLock> LockObject(CSyncObject* object, BOOL now);

class CPumpedLock {
 public:
  // With now, waits until the object is owned, delivering sent messages meanwhile (as
  // Lock(QS_SENDMESSAGE, INFINITE)).
  CPumpedLock(CSyncObject* object, BOOL now);

  // Waits in slices (500 ms for INFINITE, else the whole time-out) that also end for a
  // message of the wake mask. After such a slice it peeks only, for QS_SENDMESSAGE, which
  // delivers the sent messages, or pumps every waiting message through the framework's
  // pump (a WM_QUIT is posted again and ends the wait). A finite wait ends when a slice
  // times out or its time, measured on the tick count, is spent. Answers whether the
  // object was acquired; it is held until the lock is destroyed.
  BOOL Lock(DWORD wakeMask, DWORD timeout = INFINITE);

 private:
  std::unique_ptr<CMultiLock> multiLock_;
};
