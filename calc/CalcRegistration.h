#pragma once
// The calculation dialogs' one start-up call: registers their control and dialog classes
// with the class factory.
void RegisterCalcClasses();
