#pragma once
// The controls' one start-up call: every control family registers its classes with the
// class factory (and what else it needs at start-up).
void RegisterControls();
