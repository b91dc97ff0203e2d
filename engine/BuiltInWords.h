#pragma once
// The built-in words of the template language ($P, $Q, $T, ...): each is run when its
// closing ")" is read, with its arguments in call order (none for a word written "()").

#include <span>

#include "engine/ScriptVariable.h"
#include "engine/Tokenizer.h"

ScriptWert ExecuteBuiltIn(BuiltInWord word, std::span<ScriptWert> arguments);

// v rounded to d decimals (d < 0: to tens, hundreds, ...), halves away from zero with an
// allowance of 1e-11 for the binary error of decimal fractions; a value whose shortest
// decimal reading lies on half a step goes away from zero at any magnitude (19 % of
// 689,856.50 = 131,072.735 gives 131,072.74), every other result is the allowance's. With
// 309 decimals or more the factor is infinite, with -324 or fewer zero: the result is NaN,
// which a run refuses.
inline constexpr int kMaxRoundingDecimals = 400;
double RoundDecimals(double value, int decimals);
