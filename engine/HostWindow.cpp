/*
 * Keeps the installed host link in one unowned pointer, null when none.
 */
#include "engine/HostWindow.h"

namespace {

HostWindow* installed = nullptr;

}  // namespace

void SetHostWindow(HostWindow* host) { installed = host; }

HostWindow* GetHostWindow() { return installed; }
