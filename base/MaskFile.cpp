/*
 * Checks the mask file that belongs to a program path: it derives the file name from the path,
 * opens the file and reads its fixed-size header. If either step fails, the program ends through
 * FatalMessage. The header bytes go into a local buffer and are then dropped; only their count is
 * compared.
 */
#include "base/MaskFile.h"

#include <string>

#include "base/Fatal.h"
#include "platform/mfc/Exception.h"
#include "platform/mfc/File.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace {

constexpr UINT kHeaderSize = 268;

std::string MaskFileName(std::string_view path) {
  const size_t nameStart = path.find_last_of("/\\") + 1;  // npos + 1 is 0
  const size_t dot = path.rfind('.');
  // A dot before the last separator belongs to a directory, not to the name, so "dir/prog.exe"
  // gives "dir/prog.mas" and "a.b/prog" gives "a.b/prog.mas".
  const size_t stem = dot != std::string_view::npos && dot >= nameStart ? dot : path.size();
  return std::string(path.substr(0, stem)) + ".mas";
}

// Bytes of the header that could be read.
UINT ReadHeader(CFile& file) {
  char header[kHeaderSize];
  try {
    return file.Read(header, kHeaderSize);
  } catch (CFileException* e) {
    // A failed read counts as no bytes, so InitMaskLib reports it the same way as a short header.
    e->Delete();
    return 0;
  }
}

}  // namespace

int InitMaskLib(const char* path) {
  if (!path) return 0;
  const std::string name = MaskFileName(path);
  CFile file;
  if (!file.Open(name.c_str(), CFile::modeRead)) FatalMessage("Maskenfile %s kann nicht geöffnet werden\n"_cp, name);
  if (ReadHeader(file) < kHeaderSize) FatalMessage("Fehler beim Lesen des Maskenfilekopfes");
  return 0;
}
