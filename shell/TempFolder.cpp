/*
 * Holds the process's one CTempFileManager in a function-local static. InitTempFolder creates it
 * once, and GetTempDir and MakeUniqueTempName create it with the default when needed.
 * CleanupTempFolder discards it and unregisters the engine's namer, so a later call sets a new
 * folder up.
 */
#include "shell/TempFolder.h"

#include <memory>

#include "engine/ScriptServices.h"
#include "platform/system/Path.h"
#include "platform/system/SystemInfo.h"
#include "shell/TempFileManager.h"

namespace {

std::unique_ptr<CTempFileManager>& Manager() {
  static std::unique_ptr<CTempFileManager> manager;
  return manager;
}

}  // namespace

void InitTempFolder(const char* folder) {
  if (Manager()) return;
  auto manager = std::make_unique<CTempFileManager>();
  manager->Init(folder);
  // The manager is stored only after Init returned, so a fatal failure in Init leaves none stored.
  Manager() = std::move(manager);
  SetTempFileNamer([](std::string_view name) { return BuildTempFileName(name); });
}

CString GetTempDir() {
  InitTempFolder(nullptr);
  return Manager()->GetFolder();
}

CString MakeUniqueTempName(std::string_view extension) {
  InitTempFolder(nullptr);
  return Manager()->MakeUniqueName(extension);
}

void CleanupTempFolder() {
  if (!Manager()) return;
  Manager()->Cleanup();
  Manager().reset();
  SetTempFileNamer(nullptr);
}

std::string BuildTempFileName(std::string_view name) {
  // The folder "/tmp/x/", the name "calc" and the computer "PC1" give "/tmp/x/calc.PC1".
  return std::string(GetTempDir()) + std::string(name) + "." + qv::ComputerName();
}

CString MakeUserIniPath(const CString& userName) {
  const qv::PathResult folder = qv::ConfigFolder();
  // The folder is only ensured when ConfigFolder succeeds. The path is built either way.
  if (folder) qv::EnsureFolder(folder.path, 0700);
  return CString(folder.path + "/" + std::string(userName) + ".ini");
}
