#pragma once
// The calculation dialogs' one start-up call: registers their control and dialog classes
// with the class factory and installs what the engine calls on them (the print dialog, the
// store of invoice texts, the purchased-article list and the lump-sum provider).
void RegisterCalcClasses();
