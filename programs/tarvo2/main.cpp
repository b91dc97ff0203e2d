// tarvo2: the program of the 2011 edition (Bremen, 25.05.2011).

#include "editions/e2011/CarryOver.h"
#include "editions/e2011/Descriptor.h"
#include "shell/MainFrame.h"
#include "shell/ProgramMain.h"

// Starts the "tarvo2" program with the edition2011 descriptor, a CMainFrame factory, that
// edition's carry-over sources and the resource folder "res-tarvo2".
int main(int argc, char** argv) {
  return RunEditionProgram(argc, argv, {"tarvo2", &edition2011::Descriptor(), [] { return std::make_unique<CMainFrame>(); },
                                        edition2011::CarryOverSources(), "res-tarvo2"});
}
