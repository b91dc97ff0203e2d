#pragma once
// The time items of a procedure run: each employee group in each of its kinds (office "I"
// 0, field "A" 1), and the time blocks of the calculation offered one by one.

#include <cstdint>
#include <string>
#include <string_view>

void PrepareZeitItems();
void FreeZeitItems();
// The collected amount, which becomes 0 with the item's hours; a missing item is reported
// and gives 0. A time block's rows hold hours: an item's amount is its hours at its rate
// (StundenBetrag).
int64_t TakeZeitBetrag(std::string_view name, int kind);
int32_t GetZeitSatz(std::string_view name, int kind);
std::string GetZeitTaetigkeiten(std::string_view name, int kind);

bool ZA_BLOCK(int index);
// An item after the other: a kind, p name, s rate, h hours and z their amount (both taken,
// so they become 0), and the block's account for the position's next booking.
bool ZEITPOSTEN(int index);
