#pragma once
// Warning tones. Tone n is item n of the installation setting "TÖNE": items separated by
// ";", each a duration in milliseconds and a frequency in Hz ("200 800;50 0"). A missing
// setting or item, or a missing number, takes 100 ms and 1500 Hz; a frequency of 0 or
// less is silent.

#include <functional>

// Sounds a tone and returns at once: the user-interface thread never waits for it. The
// display back end installs one; without one (headless) tones are silent.
using ToneBeeper = std::function<void(int frequencyHz, int durationMs)>;

void SetToneBeeper(ToneBeeper beeper);

// Sounds tone n (0 = the first).
void PlayTone(int n);
