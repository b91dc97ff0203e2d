#pragma once
// Short designations (kbz.rnd, file 12): small catalogues whose entries are found by
// group and number (kbz.id2) or group and short name (kbz.id1), through a per-thread
// cache of 72-byte records.

#include <cstdint>
#include <span>
#include <string_view>

inline constexpr size_t kKbzRecordLength = 72;

// Whether record 1 of kbz.rnd is the group-13 entry with the euro flag (1 at offset 52).
bool CheckKbzFile();

// Finds an entry; a number with bit 15 set searches by the short name. Copies the record
// into the buffer when one is given. Without KbzOpen the program ends.
bool KbzSearch(int16_t group, uint16_t number, std::string_view shortName, std::span<uint8_t> record);
bool KbzSearchByNumber(int16_t group, uint16_t number, std::span<uint8_t> record);

// The office product's open step of the thread's table (file, both indexes, cache).
void KbzOpen();
void KbzClose();
