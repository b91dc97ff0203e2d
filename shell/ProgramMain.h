#pragma once
// The main of every edition's program: the display back end, the registrations of the
// class factory and the resources, then the program object for the host's command line.
// A program links the resources of its own edition (RegisterEditionResources).

#include <span>

#include "engine/AnsatzCarryOver.h"
#include "shell/TBinApp.h"

struct EditionProgram {
  const char* name = nullptr;  // "tarvo4": the program object's name and its form archive's
  const FeeOrdinanceDescriptor* descriptor = nullptr;
  CTBinApp::FrameFactory makeFrame;  // the main frame (CMainFrame)
  // What the edition takes over of the other editions' calculations.
  std::span<const CarryOverSource> carryOver{};
  // The program's own picture folder below the share folder (its icon differs); null: the
  // shared "res".
  const char* resourceFolder = nullptr;
};

// What every program registers before its program object: the window classes, the texts,
// the class factory's UI classes and the program's resources (its edition's included).
void RegisterProgramClasses();

// Runs the program for the host's command line; answers its exit code.
int RunEditionProgram(int argc, char** argv, const EditionProgram& program);
