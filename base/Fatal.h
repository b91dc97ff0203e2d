#pragma once
// Fatal errors: shown once, then the program ends through TerminateProgram (exit code 99).
//
//   FatalError(helpId, format, ...)  a system box "Fataler Fehler" (with a Help button when
//                                    helpId is not 0), also written to standard error
//   FatalMessage(format, ...)        an error through the message pipe

#include <cstdint>
#include <functional>
#include <type_traits>

#include "base/MsgPipe.h"
#include "base/Terminate.h"
#include "platform/mfc/String.h"
#include "platform/runtime/Format.h"
#include "platform/win32/WindowTypes.h"

// Fatal texts are cut to this many bytes.
inline constexpr size_t kFatalTextMax = 2047;

// What the fatal box shows.
struct FatalBox {
  HWND owner;
  CString caption;  // "Fataler Fehler"
  CString text;
  UINT type;        // MB_OK | MB_ICONERROR | MB_SETFOREGROUND, and MB_HELP with a help id
  DWORD helpId;     // 0: no help
  std::function<void()> onHelp;  // for the Help button; empty without one
};

// Replaces how the fatal box is shown (tests); by default it is the window kernel's
// message box, whose Help button opens the help hook.
void SetFatalBoxHook(std::function<void(const FatalBox&)> showBox);

// Opens the application's help at a context id; without one Help does nothing.
void SetHelpHook(std::function<void(DWORD contextId)> openHelp);

// The owner of the fatal box: the main window once it exists.
void SetFatalBoxOwner(HWND owner);

[[noreturn]] void FatalErrorText(DWORD helpId, std::string_view text);

template <class... A>
[[noreturn]] void FatalError(DWORD helpId, qv::FormatString<std::type_identity_t<A>...> format, const A&... args) {
  FatalErrorText(helpId, qv::Format(format, args...));
}

template <class... A>
[[noreturn]] void FatalMessage(qv::FormatString<std::type_identity_t<A>...> format, const A&... args) {
  CTMsgPipeHandler::GetCurrent().EmitText(MSG_ERROR, qv::Format(format, args...));
  TerminateProgram();
}
