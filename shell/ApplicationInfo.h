#pragma once
// The product's identity: ten texts (name, first year, build, version, title, version
// date, ...), each with an optional string id read when the text is empty. The
// application base creates and publishes the one record of the process.

#include <array>

#include "platform/mfc/String.h"

class ApplicationInfo {
 public:
  static constexpr int kEntries = 10;
  enum Entry {
    kProductName = 0,
    kFirstYear = 1,
    kBuild = 2,
    kVersion = 3,
    kTitle = 4,
    kFromString183 = 5,
    kVersionDate = 6,
    kAboutText = 7,
    kSubBuild = 8,
    kVersionSuffix = 9,
  };

  ApplicationInfo();

  // Null for an entry outside 0-9.
  const char* GetInfoString(int entry);
  // 0 for an entry outside 0-9.
  int GetInfoNumber(int entry);
  // Throw CZANException for an entry outside 0-9.
  void SetInfoString(int entry, const CString& text);
  void SetInfoNumber(int entry, int value);

  // "4.3 (6324)"; with a suffix and a sub-build "4.3b (6324.2)".
  CString FormatVersionText();
  // The first year as four digits: 99 is 1999, 49 is 2049, 100 and more stay.
  int FirstYear();

 private:
  struct Item {
    CString text;
    UINT stringId = 0;
  };
  std::array<Item, kEntries> items_;
};

// The process's record; null while no application object exists.
ApplicationInfo* GetApplicationInfo();
void PublishApplicationInfo(ApplicationInfo* info);
