// textconv --to 850|1252 SOURCE TARGET: writes a UTF-8 source as a DOS text file of the
// code page (CR LF). Exit 1, and no target, when the source cannot be converted.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/system/FileBytes.h"
#include "tools/textconv/DosText.h"

int main(int argc, char** argv) {
  if (argc != 5 || std::strcmp(argv[1], "--to") != 0 ||
      (std::strcmp(argv[2], "850") != 0 && std::strcmp(argv[2], "1252") != 0)) {
    std::fprintf(stderr, "usage: textconv --to 850|1252 SOURCE TARGET\n");
    return 2;
  }
  const qv::CodePage page = std::strcmp(argv[2], "850") == 0 ? qv::CodePage::Cp850 : qv::CodePage::Cp1252;
  std::string source;
  if (!qv::ReadFileBytes(argv[3], source)) {
    std::fprintf(stderr, "%s: cannot be read\n", argv[3]);
    return 1;
  }
  std::string error;
  const std::optional<std::string> text = qv::Utf8ToDosText(source, page, error);
  std::error_code ignored;
  if (!text) {
    std::filesystem::remove(argv[4], ignored);
    std::fprintf(stderr, "%s: %s\n", argv[3], error.c_str());
    return 1;
  }
  if (!qv::WriteFileBytes(argv[4], *text)) {
    std::filesystem::remove(argv[4], ignored);
    std::fprintf(stderr, "%s: cannot be written\n", argv[4]);
    return 1;
  }
  return 0;
}
