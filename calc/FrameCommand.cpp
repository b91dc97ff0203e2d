/*
 * Keeps the installed frame and forwards each posted command to it while one is installed.
 */
#include "calc/FrameCommand.h"

namespace {

FrameCommand* g_frame = nullptr;

}  // namespace

void InstallFrameCommand(FrameCommand* frame) { g_frame = frame; }

void PostFrameCommand(UINT command) {
  if (g_frame) g_frame->PostCommand(command);
}
