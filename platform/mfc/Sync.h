#pragma once
// Synchronisation objects. A critical section or mutex is re-entrant for the thread that owns
// it, and only that thread can unlock it. Every object waits through one process-wide wait,
// so that a CMultiLock can wait for any or all of several objects at once, or also end when
// a window message of given kinds waits in the queue (a wake mask).

#include <functional>
#include <thread>
#include <vector>

#include "platform/mfc/Object.h"

inline constexpr DWORD INFINITE = 0xFFFFFFFF;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_TIMEOUT = 0x102;

// Wake masks: the kinds of window messages that end a CMultiLock wait.
inline constexpr DWORD QS_KEY = 0x0001;
inline constexpr DWORD QS_MOUSEMOVE = 0x0002;
inline constexpr DWORD QS_MOUSEBUTTON = 0x0004;
inline constexpr DWORD QS_POSTMESSAGE = 0x0008;
inline constexpr DWORD QS_TIMER = 0x0010;
inline constexpr DWORD QS_PAINT = 0x0020;
inline constexpr DWORD QS_SENDMESSAGE = 0x0040;  // sent from another thread: the kernel has none
inline constexpr DWORD QS_ALLPOSTMESSAGE = 0x0100;
inline constexpr DWORD QS_MOUSE = QS_MOUSEMOVE | QS_MOUSEBUTTON;
inline constexpr DWORD QS_INPUT = QS_MOUSE | QS_KEY;
inline constexpr DWORD QS_ALLEVENTS = QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT;
inline constexpr DWORD QS_ALLINPUT = QS_ALLEVENTS | QS_SENDMESSAGE;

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
  // WAIT_OBJECT_0 + its index (any) or WAIT_TIMEOUT, or WAIT_OBJECT_0 + count when
  // `interrupted` answers true first (asked with the wait held whenever the waiters are
  // woken). A time-out runs on the kernel's clock.
  static DWORD Wait(CSyncObject* const* objects, DWORD count, bool all, DWORD timeout,
                    const std::function<bool()>& interrupted = {});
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
  // i was, or WAIT_TIMEOUT. With a wake mask, objects that can be acquired at once come
  // first; otherwise a message of the mask answers WAIT_OBJECT_0 + the object count: one
  // waiting in the thread's queue (looked at before the wait, as nothing in the thread
  // fills it while the thread waits), or one that another thread sends (QS_SENDMESSAGE) or
  // posts (QS_POSTMESSAGE, QS_ALLPOSTMESSAGE) through the thread's post box, before or
  // during the wait. The time-out runs on the kernel's clock.
  DWORD Lock(DWORD timeout = INFINITE, BOOL waitForAll = TRUE, DWORD wakeMask = 0);
  BOOL Unlock();
  BOOL IsLocked(DWORD index) const;

 private:
  std::vector<CSyncObject*> objects_;
  std::vector<bool> locked_;
};
