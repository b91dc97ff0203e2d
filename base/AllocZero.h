#pragma once
// Zero-filled memory that is never null: a failed allocation is a fatal error ("Nicht
// genügend Hauptspeicher", help topic 30365).

#include <cstddef>

inline constexpr unsigned kHelpOutOfMemory = 30365;

// calloc's contract; std::calloc by default. Answers the allocator it replaces.
using ZeroAllocator = void* (*)(size_t count, size_t size);
ZeroAllocator SetZeroAllocator(ZeroAllocator allocate);

void* AllocZero(size_t size);
void FreeMem(void* block);  // null is allowed
