#pragma once
// The cost-bearer table of the current calculation: a split kind and up to 1300 entries
// of (address id, share). Shares are unit-free weights; an entry whose address was
// dropped from the order keeps its position with address 0 and no longer counts. Stored
// as blocks of type 11 (a 2-byte head, 50 entries of 8 bytes per block) and brought in
// line with the order's bearer addresses on every load and save; a split kind that
// computes the shares then gives every bearer, a new one too, the kind's share.

#include <cstdint>

#include "platform/mfc/String.h"

inline constexpr int kMaxKostentraeger = 1300;
inline constexpr int32_t kKostentraegerBlockType = 11;

// Loads the table from the calculation and the order; answers the count.
int LoadKostentraeger();
// Brings the table in line with the order and stores it; 0, or 1 when the order has no
// rows or the blocks could not be stored.
int SaveKostentraeger();
void FreeKostentraeger();

int GetKostentraegerAnzahl();
// Address of entry i (1..1300), 0 outside or for a dropped entry.
int32_t GetKostentraegerAdresse(int i);
// Share of entry i (1..1300) when it has an address, else 0.
int32_t GetKostentraegerAnteil(int i);
// The sum of the shares of every entry with an address, in 64 bits (1300 shares of 32 bits).
int64_t SumKostentraegerAnteile();
// The sum of the shares of the entries with an address before entry i: where bearer i's
// part of a split begins (BearerPart).
int64_t SumKostentraegerAnteileVor(int i);
// Shares are weights of 0 and up: a negative one is an input error with this text.
inline constexpr const char* kTextNegativerAnteil = "Negative Anteile sind nicht erlaubt";
// The 1-based index of the first entry with an address and a negative share, else 0.
int ErsterNegativerAnteil();
// The 1-based index of the only entry with an address and a share, else -1.
int GetEinzigerKostentraeger();
// "Kurzname" of bearer i's address; empty outside 1..1300 or for address 0.
CString GetKostentraegerKurzname(int i);
int16_t GetAufteilungsart();
void SetAufteilungsart(int16_t art);
// Kinds 1 (equal shares) and 3 to 6 (the edition's) compute the shares; 0 (no split) and 2
// (shares entered) leave them to the clerk.
bool AufteilungsartBerechnetAnteile(int art);
// The error of a split kind the edition does not know.
inline constexpr const char* kTextFalscheAufteilungsart = "Programmfehler: falsche Aufteilungsart!";
// Gives the bearers 1..count the shares of the split kind: 0 every share 0, 1 every share
// 100, 2 as they are, others the edition's splitCallback (bearer, kind): a share of 0 and
// up is taken, -2 ends the walk, another value keeps the bearer's share. False, every
// share as it was, when the edition calls the kind invalid (-1, or no callback).
bool AufteilungsartAnwenden(int art);
bool SetKostentraegerAnteil(int i, int32_t anteil);
void SetAlleKostentraegerAnteile(int32_t anteil);
// Entry i (1..1300) gets the address and, with an address, the share; the count stays.
// Outside: "Zu viele Kostenträger", false.
bool SetKostentraeger(int i, int32_t adresse, int32_t anteil);
// Count := one past the last entry with an address.
void UpdateKostentraegerAnzahl();
// Makes entry i the only one with a share and sets "keine Aufteilung"; asks first when a
// split with other than one share would be lost ("no" changes nothing). False for i
// outside 1..count.
bool SetEinzigerKostentraeger(int i, int32_t anteil);
