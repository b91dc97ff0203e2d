#pragma once
// The resource compiler: reads resource sources (UTF-8) and writes C++ code that registers
// them with the window kernel and the string table at start-up. A source holds, at top level:
//
//   menu ID { popup "TEXT" [checked] [grayed] { ... }  item ID "TEXT" [checked] [grayed]  separator }
//   accelerators ID { KEY [shift] [ctrl] [alt] COMMAND }      KEY: F1-F24, a letter or a digit
//   strings { ID "TEXT" }
//   toolbar ID { COMMAND... }   ("separator" between commands)
//
// Ids are 1-65535; texts become code page 1252. Errors name the file and line; a resource
// or string id defined twice is an error too.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mfc/String.h"

namespace qv::resc {

class ResourceCompiler {
 public:
  void AddSource(std::string_view path, std::string_view utf8);

  const std::vector<std::string>& Errors() const { return errors_; }
  // A C++ file: `header` included first, then the function `function`, which registers
  // everything the sources define.
  std::string GenerateCode(std::string_view function, std::string_view header) const;

 private:
  struct MenuItem {
    CString text;
    UINT id = 0;
    std::string flags;  // a C++ expression, "0" for none
    bool popup = false;
    std::vector<MenuItem> items;
  };
  struct Accelerator {
    std::string flags;  // a C++ expression
    UINT key = 0;
    UINT command = 0;
  };

  std::map<UINT, std::vector<MenuItem>> menus_;
  std::map<UINT, std::vector<Accelerator>> accelerators_;
  std::map<UINT, CString> strings_;
  std::map<UINT, std::vector<UINT>> toolBars_;
  std::vector<std::string> errors_;

  friend class ResourceParser;
  friend class CodeWriter;
};

}  // namespace qv::resc
