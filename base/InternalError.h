#pragma once
// An internal fault the user can only report: "Interner Fehler 0x%04X. Bitte rufen Sie den
// Quovel-Support an!". Outside a template run the program ends (exit code 99); during a
// run the handler the run installs aborts the run instead.

#include <functional>
#include <string_view>

// Called with the text; expected not to return (it throws). Null removes it.
void SetInternalErrorHandler(std::function<void(std::string_view text)> handler);

[[noreturn]] void ReportInternalError(unsigned code);
