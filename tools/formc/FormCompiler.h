#pragma once
// The form compiler: reads form sources (UTF-8, "form NAME { ... }" and
// "control NAME { ... }" at top level) and text sources ("ID<TAB>TEXT" lines), and writes
// the form archive and its text library. Errors name the file and line; after an error
// nothing is written.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mfc/String.h"

class CUICtrl;

namespace qv::formc {

class FormCompiler {
 public:
  FormCompiler();
  ~FormCompiler();

  void AddFormSource(std::string_view path, std::string_view utf8);
  void AddTextSource(std::string_view path, std::string_view utf8);
  // Checks what needs every source (the text ids used); answers whether all is well.
  bool Finish();

  const std::vector<std::string>& Errors() const { return errors_; }
  // The archive: objects sorted bytewise by name, each in its own stream, the index last.
  std::string ArchiveBytes() const;
  std::string TextLibraryBytes() const;

 private:
  struct TextUse {
    UINT id;
    std::string where;
  };

  std::map<std::string, std::unique_ptr<CUICtrl>> objects_;
  std::map<UINT, CString> texts_;
  std::vector<TextUse> textUses_;
  std::vector<std::string> errors_;

  friend class FormParser;
};

}  // namespace qv::formc
