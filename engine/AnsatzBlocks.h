#pragma once
// The current calculation of the run and the functions the dialogs, providers and the
// cost-bearer table use on it.

#include <cstddef>
#include <cstdint>

#include "engine/RechAnsatz.h"

// The store created at start-up; null takes it away.
CRechAnsatz* GetCurrentRechAnsatz();
void SetCurrentRechAnsatz(CRechAnsatz* ansatz);

const uint8_t* GetAnsatzBlock(int32_t type, int32_t serial, uint8_t* destination, size_t length);
int PutAnsatzBlock(int32_t type, int32_t serial, const uint8_t* source, size_t length);
// A negative serial deletes every block of the type.
int DeleteAnsatzBlock(int32_t type, int32_t serial, bool ask);
int DeleteAnsatzBlocks(int32_t type, bool ask);
bool HasAnsatzBlock(int32_t type, int32_t serial);
// The smallest serial of the type not below start, -1 when none is left; walk with the
// last serial + 1.
int32_t FindNextAnsatzBlock(int32_t type, int32_t start);
CString GetAnsatzName();
// Renames the calculation and marks the header modified.
void SetAnsatzName(const CString& name);
int32_t GetAnsatzNummer();

// A list of `count` elements of `elementSize` bytes behind a head of `headSize` bytes,
// `perBlock` elements per block (negative: as many as fit), over the serials 1, 2, ...
// Reading zero-fills the destination, stops at the first missing serial and answers the
// number of blocks read.
int ReadAnsatzBlockList(int32_t type, uint8_t* destination, int count, int elementSize, int headSize, int perBlock);
// Writing stores count / perBlock + 1 blocks, each starting with the head, and marks
// deleted the blocks that follow them without a gap (the old list's). 0, or -1 when a
// block could not be stored (the store is full).
int WriteAnsatzBlockList(int32_t type, const uint8_t* source, int count, int elementSize, int headSize,
                         int perBlock);
