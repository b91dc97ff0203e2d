/*
 * Starts an edition's program by building the display back end on a window link, registering the
 * class factory entries and resources, then constructing the program object and handing control to
 * AfxWinMain. The order is needed: the link is declared before the display so it outlives it, the
 * registrations precede the program object, and the module path is set before AfxWinMain runs.
 */
#include "shell/ProgramMain.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/BaseStrings.h"
#include "base/Tone.h"
#include "calc/CalcRegistration.h"
#include "calc/KoInfo.h"
#include "controls/ControlsRegistration.h"
#include "data/DataStrings.h"
#include "forms/FormsRegistration.h"
#include "platform/comctl/CommonControlRegistration.h"
#include "platform/display/AutomationEndpoint.h"
#include "platform/display/Display.h"
#include "platform/hostlink/WindowLink.h"
#include "platform/runtime/CodePage.h"
#include "platform/system/Path.h"
#include "platform/system/SystemInfo.h"
#include "platform/win32/ResourceImages.h"
#include "platform/win32/StandardControlRegistration.h"
#include "shell/HostLink.h"
#include "shell/MainFrame.h"
#include "shell/ProgramResources.h"
#include "shell/ShellStrings.h"

namespace {

// Passed to the program object as its callback; a kind FindOrdinanceKind does not know gives an
// empty name.
CString OrdinanceKindName(int16_t kind) {
  const OrdinanceKind* entry = FindOrdinanceKind(kind);
  return entry != nullptr ? CString(entry->name) : CString();
}

}  // namespace

void RegisterProgramClasses() {
  qv::RegisterStandardControls();
  qv::RegisterCommonControls();
  RegisterBaseStrings();
  RegisterDataStrings();
  RegisterFormsFramework();
  RegisterControls();
  RegisterShellStrings();
  RegisterMainFrameMessages();
  RegisterCalcClasses();
  RegisterProgramResources();
  RegisterEditionResources();
}

int RunEditionProgram(int argc, char** argv, const EditionProgram& program) {
  // The link first: the display takes over its waiting.
  qv::WindowLink link;
  // The display takes the link's address, so the link must stay alive as long as the display does.
  qv::display::Display display(argv[0], &link);
  qv::display::AutomationEndpoint automation(display);
  // A failing automation endpoint only writes its error to stderr, converted from code page 1252
  // to UTF-8, and start-up goes on.
  if (!automation.Error().empty()) std::fprintf(stderr, "%s\n", qv::Cp1252ToUtf8(automation.Error()).c_str());
  SetToneBeeper(&qv::display::Display::Beep);
  // Without a resource folder the resource folder is left as it was.
  if (program.resourceFolder != nullptr) qv::SetResourceFolder(qv::JoinPath(qv::ShareFolder(), program.resourceFolder));

  RegisterProgramClasses();

  // The host connector captures the link by reference, which stays valid because the link lives
  // until this function returns.
  CTBinApp app(
      program.name, EditionSetup{program.descriptor, &OrdinanceKindName, program.carryOver}, program.makeFrame,
      [&link](HWND host) { return ConnectHost(link, host); }, std::vector<std::string>(argv + 1, argv + argc));
  // The form archive lies in the share folder, not beside the program.
  app.SetModulePath(CString(qv::JoinPath(qv::ShareFolder(), program.name)));
  // The result of AfxWinMain is returned as the program's exit code.
  return AfxWinMain();
}
