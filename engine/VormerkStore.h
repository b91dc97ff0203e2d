#pragma once
// The pre-recording store: output text, position results and bookings held back under a
// key and played back later. Recordings nest; the innermost one receives. The store is
// emptied whenever the procedure output is opened or closed.

#include <cstdint>
#include <string_view>

void VormerkStart(std::string_view key);
void VormerkEnde();
bool VormerkAktiv();
void VormerkText(std::string_view text);
void VormerkSumme(double value);
void VormerkBuchung(int32_t account, int32_t amount);
// Writes the recording's text to the output, books its bookings on the current accounts,
// drops it and answers its total; 0 for a key never recorded. A recording that is still
// active is neither played back nor deleted.
double VormerkAbrufen(std::string_view key);
void VormerkLoeschen(std::string_view key);
// How often recording under the key was started; 0 when there is none.
int VormerkAnzahl(std::string_view key);
void VormerkClear();
