// tarvo4: the program of the 2018 edition (Bremen, December 2018).

#include "editions/e2018/CarryOver.h"
#include "editions/e2018/Descriptor.h"
#include "shell/MainFrame.h"
#include "shell/ProgramMain.h"

int main(int argc, char** argv) {
  return RunEditionProgram(argc, argv, {"tarvo4", &edition2018::Descriptor(), [] { return std::make_unique<CMainFrame>(); },
                                        edition2018::CarryOverSources()});
}
