#pragma once
// Runs the template: a procedure is a position run by name ("DRUCKEN" into a document,
// "ANZEIGEN" into the preview); positions call each other through $P and its relatives,
// sharing one set of script variables and one stack of pending output levels.

#include <string_view>

class CScriptRunError;
struct RtxPosition;

// Runs one procedure; answers 0. The output sink is open and the script variables exist.
// Errors leave as CScriptRunError.
int RunScriptProcedure(std::string_view name);

// Runs one position with the repetition index for its provider; again is cleared when the
// provider declines. Answers the result rounded to cents, or 0.
double CallRtxPosition(std::string_view name, int index, bool& again);
// The same for a position already found.
double CallRtxPosition(RtxPosition& position, int index, bool& again);

// Ends a run that failed without ending the program: the output is thrown away (the
// exchange file deleted), the pre-recording store emptied, all levels discarded, the time
// items and the script variables freed, the edition told that the run is over and the
// document dropped; then the error is shown with its help topic. The calculation is not
// touched.
void AbandonScriptRun(const CScriptRunError& error);

// RunScriptProcedure, abandoning the run on any failure inside it (a run error, a file
// error of a provider, a fault of the engine): true when it ended normally.
bool RunScriptProcedureOrAbandon(std::string_view name);

// The output level of the innermost printing position; -1 outside any.
int CurrentNestingLevel();
