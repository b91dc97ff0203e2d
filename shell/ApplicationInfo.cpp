/*
 * Keeps the product's ten entries as texts, filling an empty one from the string table on first
 * read, and shares one record per process through a pointer set by PublishApplicationInfo.
 */
#include "shell/ApplicationInfo.h"

#include <cstdlib>

#include "base/ZANException.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/StringTable.h"

namespace {

// The pointer is only stored, never owned, so the publisher must reset it to null before the
// record goes away.
ApplicationInfo*& Published() {
  static ApplicationInfo* info = nullptr;
  return info;
}

bool IsEntry(int entry) { return entry >= 0 && entry < ApplicationInfo::kEntries; }

}  // namespace

// Entry 5 is the only entry given a string id, so it is the only one that can fill itself from the
// string table.
ApplicationInfo::ApplicationInfo() { items_[kFromString183].stringId = 183; }

const char* ApplicationInfo::GetInfoString(int entry) {
  if (!IsEntry(entry)) return nullptr;
  Item& item = items_[entry];
  // A found text is kept, so the lookup runs once. A lookup that fails is tried again on each
  // call.
  if (item.text.IsEmpty() && item.stringId != 0) {
    if (auto text = qv::LookupString(item.stringId)) item.text = CString(*text);
  }
  return item.text;
}

int ApplicationInfo::GetInfoNumber(int entry) {
  const char* text = GetInfoString(entry);
  // atoi gives 0 for text that does not start with a number.
  return text == nullptr ? 0 : std::atoi(text);
}

void ApplicationInfo::SetInfoString(int entry, const CString& text) {
  if (!IsEntry(entry)) throw CZANException();
  items_[entry].text = text;
}

void ApplicationInfo::SetInfoNumber(int entry, int value) { SetInfoString(entry, CString(qv::Format("%d", value))); }

CString ApplicationInfo::FormatVersionText() {
  CString text = GetInfoString(kVersion);
  text += GetInfoString(kVersionSuffix);
  // For example "4.3", "b", build 6324 and sub-build 2 give "4.3b (6324.2)". A sub-build of 0
  // leaves out the dot part.
  text += qv::Format(" (%d", GetInfoNumber(kBuild));
  if (const int subBuild = GetInfoNumber(kSubBuild); subBuild != 0) text += qv::Format(".%d", subBuild);
  text += ")";
  return text;
}

int ApplicationInfo::FirstYear() {
  const int year = GetInfoNumber(kFirstYear);
  // Years below 50 count as 2000s and others as 1900s: 49 gives 2049 and 50 gives 1950.
  if (year >= 100) return year;
  return year < 50 ? 2000 + year : 1900 + year;
}

ApplicationInfo* GetApplicationInfo() { return Published(); }

void PublishApplicationInfo(ApplicationInfo* info) { Published() = info; }
