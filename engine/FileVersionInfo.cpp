/*
 * Gives the program's own version texts from build constants; any named module gets none.
 */
#include "engine/FileVersionInfo.h"

bool CFileVersionInfo::CreateFromModule(const char* module) {
  Reset();
  // Reset first, so a refused module leaves every text empty.
  if (module) return false;
  texts_ = {"Quovel",        "Honorarberechnung und Rechnungsschreibung", QV_FILE_VERSION, "tarvo",
            "",              "tarvo",                                     "Quovel",        QV_FILE_VERSION,
            "",              "",                                          "",              ""};
  return true;
}
