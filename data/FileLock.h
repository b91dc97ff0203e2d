#pragma once
// Byte-range locks and the lock wait shared by the record and index files.
//
// Locks are open-file-description locks (F_OFD_SETLK) on the slot's own descriptor, so
// two threads, like two processes, lock against each other, and closing another
// descriptor of the same file keeps them. They are advisory: every reader and writer of
// the shared files locks explicitly.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qv::filelock {

enum class LockResult { Granted, Held, Failed };  // Failed: errno tells why

// A descriptor opened read-only cannot hold an exclusive lock; it takes a shared one.
LockResult TryLock(int fd, off_t start, off_t length, bool exclusive, bool readOnly);
// Releases a range this descriptor holds; false (errno) when the system refuses.
bool Unlock(int fd, off_t start, off_t length);
// Takes a range for a moment's transfer, blocking (no lock wait) while another holds it;
// exclusive takes a write lock, so the descriptor must be writable.
void AwaitLock(int fd, off_t start, off_t length, bool exclusive);
// Whether another descriptor holds a lock on the range (true when the system cannot tell).
bool HeldByAnother(int fd, off_t start, off_t length);

// One round of the lock wait: the text through the record-access notifier, a pause of
// 1000 ms, the end of the notice, another pause.
void WaitForAccess(std::string_view text);
// A pumped pause of the user-interface thread (PumpMessagesFor) unless a test replaced it.
void Pause(int32_t ms);
// Replaces the pause (tests); an empty function restores the pumped wait.
void SetPauseForTests(std::function<void(int32_t ms)> pause);

// Opens an existing file given by its program path: read-write, or read-only when asked
// or when read-write is refused. -1 with errno when it cannot be opened.
int OpenExisting(std::string_view programPath, bool readOnlyWanted, bool& readOnly);

}  // namespace qv::filelock
