#pragma once
// The clipboard store of the display: text reaches the system clipboard as UTF-8
// with LF line ends (CR LF inside the program; a character 1252 lacks becomes the
// default byte); other formats stay in the process.

#include <map>

#include "platform/win32/Clipboard.h"

namespace qv::display {

class SystemClipboard final : public ClipboardStore {
 public:
  void Clear() override;
  void Set(UINT format, std::string bytes) override;
  std::optional<std::string> Get(UINT format) const override;
  std::vector<UINT> Formats() const override;

 private:
  std::vector<UINT> order_;
  std::map<UINT, std::string> local_;
};

}  // namespace qv::display
