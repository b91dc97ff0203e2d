#pragma once
// The version texts of the program. There are no version resources here: the program's
// own texts come from the build; any other file has none.

#include <array>
#include <string>

class CFileVersionInfo {
 public:
  enum Text {
    kCompanyName,
    kFileDescription,
    kFileVersion,
    kInternalName,
    kLegalCopyright,
    kOriginalFileName,
    kProductName,
    kProductVersion,
    kComments,
    kLegalTrademarks,
    kPrivateBuild,
    kSpecialBuild,
    kTextCount
  };

  virtual ~CFileVersionInfo() = default;
  void Reset() { texts_ = {}; }

  // Null is the program itself: true with the build's texts. Any other module: false,
  // every text empty.
  bool CreateFromModule(const char* module);
  const std::string& GetFileVersion() const { return texts_[kFileVersion]; }
  const std::string& GetText(Text text) const { return texts_[text]; }

 private:
  std::array<std::string, kTextCount> texts_{};
};
