/*
 * Implements the message box as a blocking call answered by the responder. MessageBox packs its
 * arguments into MSGBOXPARAMS. MessageBoxIndirect builds the caption, text, button list and
 * default button from the style bits and asks the responder. A Help answer shows help and asks
 * again, so only a non-Help button ends the box.
 */
#include "platform/win32/MessageBox.h"

#include <vector>

#include "platform/win32/BlockingCalls.h"
#include "platform/win32/Message.h"
#include "platform/win32/internal/WindowRecord.h"
#include "platform/win32/internal/Hooks.h"

namespace {

std::vector<qv::BlockingChoice> Buttons(UINT type) {
  // The low four style bits choose the buttons in order, and '&' marks their mnemonics; an unknown
  // value gives a single OK.
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Abbrechen"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abbrechen"}, {IDRETRY, "&Wiederholen"}, {IDIGNORE, "&Ignorieren"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Ja"}, {IDNO, "&Nein"}, {IDCANCEL, "Abbrechen"}};
    case MB_YESNO: return {{IDYES, "&Ja"}, {IDNO, "&Nein"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Wiederholen"}, {IDCANCEL, "Abbrechen"}};
    case MB_CANCELTRYCONTINUE:
      return {{IDCANCEL, "Abbrechen"}, {IDTRYAGAIN, "&Wiederholen"}, {IDCONTINUE, "&Weiter"}};
    default: return {{IDOK, "OK"}};
  }
}

void ShowHelp(const MSGBOXPARAMS& params) {
  HELPINFO info;
  info.iContextType = HELPINFO_WINDOW;
  info.iCtrlId = IDHELP;
  info.dwContextId = params.dwContextHelpId;
  // The callback comes first; without one, WM_HELP goes only to an owner that is a local window,
  // so a null or unknown owner gets no help.
  if (params.lpfnMsgBoxCallback)
    params.lpfnMsgBoxCallback(&info);
  else if (qv::detail::FindWindowRecord(params.hwndOwner))
    SendMessage(params.hwndOwner, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
}

}  // namespace

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  MSGBOXPARAMS params;
  params.hwndOwner = owner;
  params.lpszText = text;
  params.lpszCaption = caption;
  params.dwStyle = type;
  return MessageBoxIndirect(&params);
}

int MessageBoxIndirect(const MSGBOXPARAMS* params) {
  // No parameters answers 0, which is no button's id.
  if (!params) return 0;
  qv::BlockingCall call;
  call.kind = "MessageBox";
  call.owner = params->hwndOwner;
  call.caption = params->lpszCaption ? params->lpszCaption : "Fehler";
  call.text = params->lpszText ? params->lpszText : "";
  call.flags = params->dwStyle;
  call.choices = Buttons(params->dwStyle);
  // MB_DEFBUTTON1 to MB_DEFBUTTON4 become indexes 0 to 3; an index past the buttons picks the
  // first, so MB_DEFBUTTON3 with MB_YESNO makes Yes the default.
  const size_t defaultIndex = (params->dwStyle & MB_DEFMASK) >> 8;
  // The Help button is never the default, so a box without responder always ends.
  call.defaultId = call.choices[defaultIndex < call.choices.size() ? defaultIndex : 0].id;
  if (params->dwStyle & MB_HELP) call.choices.push_back({IDHELP, "Hilfe"});
  for (;;) {
    const int answer = qv::AskResponder(call).id;
    if (answer != IDHELP) return answer;
    ShowHelp(*params);
  }
}
