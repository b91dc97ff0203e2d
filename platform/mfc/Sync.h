#pragma once
// Synchronisation objects. A critical section or mutex is re-entrant for the thread that owns
// it, and only that thread can unlock it. Every object waits through one process-wide wait,
// so that a CMultiLock can wait for any or all of several objects at once. (The wait that
// also wakes for window messages needs the window kernel's message queue; it is not here.)

#include <thread>
#include <vector>

#include "platform/mfc/Object.h"

inline constexpr DWORD INFINITE = 0xFFFFFFFF;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_TIMEOUT = 0x102;

class CSyncObject : public CObject {
 public:
  // Waits until the object is acquired (TRUE) or the time-out in milliseconds has passed.
  virtual BOOL Lock(DWORD timeout = INFINITE);
  virtual BOOL Unlock() = 0;

 protected:
  CSyncObject() = default;

 private:
  friend class CMultiLock;

  // Both are called with the process-wide wait held.
  virtual bool CanAcquire() const = 0;
  virtual void Acquire() = 0;

  // Acquires all objects, or the first that can be acquired; answers WAIT_OBJECT_0 (all),
  // WAIT_OBJECT_0 + its index (any) or WAIT_TIMEOUT.
  static DWORD Wait(CSyncObject* const* objects, DWORD count, bool all, DWORD timeout);
};

// What a critical section and a mutex share: an owner thread and a recursion count.
class CReentrantLock : public CSyncObject {
 public:
  // FALSE when the calling thread does not own the lock.
  BOOL Unlock() override;

 protected:
  explicit CReentrantLock(bool initiallyOwned);

 private:
  bool CanAcquire() const override;
  void Acquire() override;

  std::thread::id owner_;
  int count_ = 0;
};

class CCriticalSection : public CReentrantLock {
 public:
  CCriticalSection() : CReentrantLock(false) {}
};

class CMutex : public CReentrantLock {
 public:
  explicit CMutex(BOOL initiallyOwn = FALSE) : CReentrantLock(initiallyOwn) {}
};

// Locking an auto-reset event consumes its signal; a manual-reset event stays signalled
// until ResetEvent.
class CEvent : public CSyncObject {
 public:
  explicit CEvent(BOOL initiallySignaled = FALSE, BOOL manualReset = FALSE)
      : signaled_(initiallySignaled), manualReset_(manualReset) {}

  BOOL SetEvent();
  BOOL ResetEvent();
  BOOL Unlock() override { return TRUE; }

 private:
  bool CanAcquire() const override { return signaled_; }
  void Acquire() override;

  bool signaled_;
  bool manualReset_;
};

// Holds one object for a scope.
class CSingleLock {
 public:
  explicit CSingleLock(CSyncObject* object, BOOL initialLock = FALSE);
  CSingleLock(const CSingleLock&) = delete;
  CSingleLock& operator=(const CSingleLock&) = delete;
  ~CSingleLock() { Unlock(); }

  // Locking while locked answers TRUE and holds the object once.
  BOOL Lock(DWORD timeout = INFINITE);
  BOOL Unlock();
  BOOL IsLocked() const { return locked_; }

 private:
  CSyncObject* object_;
  bool locked_ = false;
};

// Holds any or all of several objects for a scope.
class CMultiLock {
 public:
  static constexpr DWORD kMaxObjects = 64;

  CMultiLock(CSyncObject* objects[], DWORD count, BOOL initialLock = FALSE);
  CMultiLock(const CMultiLock&) = delete;
  CMultiLock& operator=(const CMultiLock&) = delete;
  ~CMultiLock() { Unlock(); }

  // Answers WAIT_OBJECT_0 when all (waitForAll) were acquired, WAIT_OBJECT_0 + i when object
  // i was, or WAIT_TIMEOUT.
  DWORD Lock(DWORD timeout = INFINITE, BOOL waitForAll = TRUE);
  BOOL Unlock();
  BOOL IsLocked(DWORD index) const;

 private:
  std::vector<CSyncObject*> objects_;
  std::vector<bool> locked_;
};
