// tarvo1: the program of the 2008 edition (Bremen, 17.09.2008).

#include "editions/e2008/CarryOver.h"
#include "editions/e2008/Descriptor.h"
#include "shell/MainFrame.h"
#include "shell/ProgramMain.h"

// Starts the "tarvo1" program with the edition2008 descriptor, a CMainFrame factory, that
// edition's carry-over sources and the resource folder "res-tarvo1".
int main(int argc, char** argv) {
  return RunEditionProgram(argc, argv, {"tarvo1", &edition2008::Descriptor(), [] { return std::make_unique<CMainFrame>(); },
                                        edition2008::CarryOverSources(), "res-tarvo1"});
}
