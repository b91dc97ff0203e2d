#pragma once
// Taking over a stored calculation of another edition. Block types are numbered by each
// edition for itself and records change size, so a program carries over only what keeps
// its layout: the header, the blocks of the common dialogs, and the position block types
// its edition module declares equal for that source edition, each with the change that
// makes the source's bytes this edition's record. Every other block is removed.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/EditionIdentity.h"

// Changes a carried block's 480 bytes in place; the serial tells the parcel list's
// blocks from its split-text blocks.
using BlockConversion = std::function<void(int32_t serial, std::span<uint8_t> data)>;

struct CarriedBlockType {
  int32_t type = 0;
  BlockConversion convert;  // null: the bytes as they are
};

// One other edition a program knows, and what it carries over from it.
struct CarryOverSource {
  EditionIdentity from;
  std::vector<CarriedBlockType> types;
};

// The block types of the program's common dialogs, the same in every edition.
inline constexpr int32_t kCommonBlockTypes[] = {9, 109, 10, 11};
