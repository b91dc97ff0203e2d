#pragma once
// Registers the multi-line text field, the choice combos and the splitter with the class
// factory.

void RegisterFieldControls();
