#pragma once
// Time-billing base data: the billing groups of the installation file's "MG_" lines with
// their rates, and the hours booked on the order's day sheets.
//
// Kinds of a group (bits): 1 inside ("I"), 2 outside ("A"), 4 an outside group listing
// office group 1, 8 the catch-all group "-" (never summed), 0x10 "K", 0x20 "S".

#include <cstdint>
#include <string_view>

#include "platform/mfc/String.h"

inline constexpr int32_t kGruppeInnen = 1;
inline constexpr int32_t kGruppeAussen = 2;
inline constexpr int32_t kGruppeAndere = 8;

// Start-up: reads the office groups and activity types, empties the group table and arms
// the day-sheet reading. FreeZeitDaten lets everything go.
void InitZeitDaten();
void FreeZeitDaten();

// Empties the group table and adds the catch-all groups "-" inside and outside.
void ResetMitarbeitergruppen();
// Adds (or replaces) the group of one installation-file line; 0, or -1 when the line is
// ignored (with the error shown, except for a line of fewer than four fields), or
// kGruppeSyntaxfehler (shown) for a line without "=", with a bad "/" part or too many
// fields, which fails the section's selection.
inline constexpr int kGruppeSyntaxfehler = -2;
int ParseMitarbeitergruppe(std::string_view line);

// Iterates over the groups; restart begins at the first. Answers the group's kinds, 0
// after the last. Texts are in code page 850.
int32_t NextMitarbeitergruppe(CString& name, CString& langname, CString& taetigkeiten, int32_t& stunden,
                              int32_t& satz, bool restart);

// By name and side (aussen 0 inside, 1 outside); a missing group is shown.
int32_t GetMitarbeitergruppeStunden(std::string_view name, int aussen);
int32_t GetMitarbeitergruppeSatz(std::string_view name, int aussen);
CString GetMitarbeitergruppeTaetigkeiten(std::string_view name, int aussen);
void SetMitarbeitergruppeStunden(std::string_view name, int aussen, int32_t stunden);

// The money for hours worked at an hourly rate (hours and rate in hundredths), in
// hundredths, halves away from zero: the one rule by which time is billed, for the time
// items of a document as for the main form's sums.
int64_t StundenBetrag(int32_t stunden, int32_t satz);

// Over the groups whose kinds meet the mask, catch-all groups left out: hours, and the
// money of each group's hours at its rate (or per diem), computed in 64 bits.
int64_t SumStunden(int32_t mask);
int64_t SumStundenBetrag(int32_t mask);
int64_t SumStundenBetrag2(int32_t mask);

// Answers whether reading was armed, then arms it as asked.
bool TestTagebuchEinlesen(bool keep);
// While armed: the hours of the order's unbilled day-sheet lines in the header's sections
// and billing period (open end: today), rounded per employee. Mode 1 reads the lines of
// ordinary activities, mode 2 those marked "besonders".
void ReadStundenAusTagebuechern(int mode);
