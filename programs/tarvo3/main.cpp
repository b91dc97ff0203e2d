// tarvo3: the program of the 2014 edition (Bremen).

#include "editions/e2014/CarryOver.h"
#include "editions/e2014/Descriptor.h"
#include "shell/MainFrame.h"
#include "shell/ProgramMain.h"

// Starts the "tarvo3" program with the edition2014 descriptor, a CMainFrame factory, that
// edition's carry-over sources and the resource folder "res-tarvo3".
int main(int argc, char** argv) {
  return RunEditionProgram(argc, argv, {"tarvo3", &edition2014::Descriptor(), [] { return std::make_unique<CMainFrame>(); },
                                        edition2014::CarryOverSources(), "res-tarvo3"});
}
