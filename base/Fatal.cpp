/*
 * Reports a fatal error on standard error, then through a replaceable box hook, then ends the
 * program. The box and help hooks live in function-local statics, so they are initialised on first
 * use whatever the order of static initialisation.
 */
#include "base/Fatal.h"

#include <cstdio>
#include <utility>

#include "platform/runtime/CodePage.h"
#include "platform/win32/MessageBox.h"

namespace {

std::function<void(DWORD)>& HelpHook() {
  static std::function<void(DWORD)> openHelp;
  return openHelp;
}

void OpenHelpFromBox(HELPINFO* info) {
  // The context id the box carried goes to whichever help hook is installed when Help is clicked.
  if (HelpHook()) HelpHook()(static_cast<DWORD>(info->dwContextId));
}

void ShowInMessageBox(const FatalBox& box) {
  MSGBOXPARAMS params;
  params.hwndOwner = box.owner;
  params.lpszText = box.text;
  params.lpszCaption = box.caption;
  params.dwStyle = box.type;
  params.dwContextHelpId = box.helpId;
  if (box.helpId != 0) params.lpfnMsgBoxCallback = &OpenHelpFromBox;
  MessageBoxIndirect(&params);
}

std::function<void(const FatalBox&)>& BoxHook() {
  static std::function<void(const FatalBox&)> showBox = ShowInMessageBox;
  return showBox;
}

HWND boxOwner = nullptr;

}  // namespace

void SetFatalBoxHook(std::function<void(const FatalBox&)> showBox) {
  // An empty hook restores the system message box instead of leaving none.
  BoxHook() = showBox ? std::move(showBox) : ShowInMessageBox;
}

void SetHelpHook(std::function<void(DWORD)> openHelp) { HelpHook() = std::move(openHelp); }

void SetFatalBoxOwner(HWND owner) { boxOwner = owner; }

void FatalErrorText(DWORD helpId, std::string_view text) {
  // A text over 2047 bytes is cut before it is printed or shown.
  const std::string_view shown = text.substr(0, kFatalTextMax);
  // For runs without a display; the terminal takes UTF-8.
  std::fprintf(stderr, "Fataler Fehler: %s\n", qv::Cp1252ToUtf8(shown).c_str());
  std::fflush(stderr);

  if (BoxHook()) {
    FatalBox box{boxOwner, "Fataler Fehler", CString(shown), MB_OK | MB_ICONERROR | MB_SETFOREGROUND, helpId, {}};
    if (helpId != 0) {
      box.type |= MB_HELP;
      box.onHelp = [helpId] {
        if (HelpHook()) HelpHook()(helpId);
      };
    }
    BoxHook()(box);
  }
  TerminateProgram();
}
