#pragma once
// The start-up call of the edit and combo controls: their class names in the global class
// factory, the run-time class of the combo's edit part, and the edit context menu.

void RegisterEditControls();
