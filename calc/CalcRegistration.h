#pragma once
// The calculation dialogs' one start-up call: registers their control and dialog classes
// with the class factory and installs the engine's store of invoice texts.
void RegisterCalcClasses();
