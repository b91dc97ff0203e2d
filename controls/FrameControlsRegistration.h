#pragma once
// The start-up call of the frame controls (buttons, statics, bitmaps and icons, list boxes,
// single-choice fields, file buttons, bitmap, menu and link buttons, trees, and the ready
// check button and tree): their classes in the global class factory and their strings.

void RegisterFrameControls();
