// The main frame's menus and bars: the edition's positions and the installation's document
// kinds in the menus, the position bar with its bitmaps, the prompts of the document kinds
// and the customise sheet's command page.

#include <functional>
#include <optional>

#include "engine/FeeOrdinanceDescriptor.h"
#include "engine/InstallationFile.h"
#include "platform/mfc/ResourceText.h"
#include "platform/win32/Menu.h"
#include "shell/MainFrame.h"

namespace {

constexpr UINT kCmdCalcPrint = 40207;
constexpr UINT kCmdLvBearbeiten = 40235;
constexpr UINT kCmdArtikel = 40125;
constexpr UINT kCmdFirstDocument = 40003;
constexpr UINT kCmdFirstPreview = 40023;
constexpr UINT kCmdFirstTemplate = 40222;
constexpr UINT kCmdSystemSettings = 40220;
// The document kinds "F1".."F9" follow these commands.
constexpr UINT kCmdBeforeKindDocuments = 40006;
constexpr UINT kCmdBeforeKindPreviews = 40026;
constexpr UINT kCmdBeforeKindTemplates = 40224;
constexpr int kDocumentKinds = 9;
constexpr int kPositionMenuIndex = 1;

// The bitmaps of the frame's own position commands.
struct CommandBitmap {
  UINT command;
  UINT bitmap;
};
constexpr CommandBitmap kCommandBitmaps[] = {
    {40120, 1000}, {40121, 1001}, {40122, 1003}, {40123, 1004}, {40124, 1002}, {40125, 1019},
};

// The popup that holds the command as an item of its own, searched depth first.
HMENU MenuHolding(HMENU menu, UINT command) {
  const int count = ::GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i)
    if (::GetMenuItemID(menu, i) == command) return menu;
  for (int i = 0; i < count; ++i)
    if (HMENU sub = ::GetSubMenu(menu, i))
      if (HMENU found = MenuHolding(sub, command)) return found;
  return nullptr;
}

// The menu that holds the popup, searched depth first.
HMENU ParentOf(HMENU menu, HMENU popup) {
  const int count = ::GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    HMENU sub = ::GetSubMenu(menu, i);
    if (sub == nullptr) continue;
    if (sub == popup) return menu;
    if (HMENU found = ParentOf(sub, popup)) return found;
  }
  return nullptr;
}

void Append(HMENU menu, UINT command, const char* caption) {
  if (menu != nullptr) ::AppendMenu(menu, MF_STRING, command, caption);
}

// Every command of the menu, then of its sub-menus, depth first.
void CollectMenuCommands(HMENU menu, std::vector<UINT>& commands) {
  const int count = ::GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i)
    if (const UINT id = ::GetMenuItemID(menu, i); id != 0 && id != static_cast<UINT>(-1)) commands.push_back(id);
  for (int i = 0; i < count; ++i)
    if (HMENU sub = ::GetSubMenu(menu, i)) CollectMenuCommands(sub, commands);
}

UINT BitmapOfCommand(UINT command, const std::function<int(int)>& callback) {
  for (const CommandBitmap& entry : kCommandBitmaps)
    if (entry.command == command) return entry.bitmap;
  return callback ? static_cast<UINT>(callback(static_cast<int>(command))) : 0;
}

// The document kind ('1'..'9') of a command of the three kind ranges.
std::optional<char> DocumentKindOf(UINT id) {
  for (const UINT before : {kCmdBeforeKindDocuments, kCmdBeforeKindPreviews, kCmdBeforeKindTemplates})
    if (id > before && id <= before + kDocumentKinds) return static_cast<char>('0' + (id - before));
  return std::nullopt;
}

}  // namespace

void CMainFrame::BuildMenus() {
  HMENU menu = ::GetMenu(m_hWnd);
  if (menu == nullptr) return;
  HMENU positions = ::GetSubMenu(menu, kPositionMenuIndex);
  const FeeOrdinanceDescriptor::Parameters& parameters = parameters_;
  for (size_t i = 0; i < kPositionMenuSize; ++i) {
    const char* caption = parameters.positionMenu[i].caption;
    if (caption != nullptr && *caption != '\0') Append(positions, kFirstPositionCommand + static_cast<UINT>(i), caption);
  }
  ::DeleteMenu(menu, kCmdCalcPrint, MF_BYCOMMAND);

  HMENU documents = MenuHolding(menu, kCmdFirstDocument);
  HMENU previews = MenuHolding(menu, kCmdFirstPreview);
  HMENU templates = MenuHolding(menu, kCmdFirstTemplate);
  for (UINT n = 1; n <= kDocumentKinds; ++n) {
    const CString name = GetFormularName(static_cast<char>('0' + n), false);
    if (name.IsEmpty()) continue;
    Append(documents, kCmdBeforeKindDocuments + n, name);
    Append(previews, kCmdBeforeKindPreviews + n, name);
    Append(templates, kCmdBeforeKindTemplates + n, name);
  }

  const FeeOrdinanceDescriptor* descriptor = GetFeeOrdinance();
  if (descriptor != nullptr && descriptor->ordinanceKind == 0) {
    HMENU settings = MenuHolding(menu, kCmdSystemSettings);
    Append(settings != nullptr ? ParentOf(menu, settings) : nullptr, kCmdLvBearbeiten, "Leistungsverzeichnisse bearbeiten");
    Append(positions, kCmdArtikel, "Artikel");
  }
  if (parameters.menuHook) parameters.menuHook();
  ::DrawMenuBar(m_hWnd);
}

void CMainFrame::BuildPositionBar() {
  SECToolBarManager& manager = GetToolBarManager();
  if (manager.GetBar(kPositionBarId) != nullptr) return;
  HMENU menu = ::GetMenu(m_hWnd);
  HMENU positions = menu != nullptr ? ::GetSubMenu(menu, kPositionMenuIndex) : nullptr;
  positionCommands_.clear();
  if (positions != nullptr) CollectMenuCommands(positions, positionCommands_);
  for (const UINT command : positionCommands_) {
    const UINT id = BitmapOfCommand(command, parameters_.commandIdCallback);
    if (id == 0) continue;
    auto bitmap = std::make_unique<CBitmap>();
    if (!bitmap->LoadBitmap(id)) continue;
    // A picture of its own: image 0 of that bitmap, numbered as the bars' strips are.
    manager.GetImageManager().AddImage(command, static_cast<int>(id << 16));
    bitmaps_.push_back(std::move(bitmap));
  }
  manager.DefineBar(kPositionBarId, "Abrechnungspunkte", positionCommands_);
  RecalcLayout();
}

void CMainFrame::GetMessageString(UINT id, CString& message) const {
  const std::optional<char> kind = DocumentKindOf(id);
  if (!kind) {
    CZANSDIMainWnd::GetMessageString(id, message);
    return;
  }
  const CString name = GetFormularName(*kind, true);
  if (id <= kCmdBeforeKindDocuments + kDocumentKinds)
    message.Format("Drucken Vorlage: %s", name.GetString());
  else if (id <= kCmdBeforeKindPreviews + kDocumentKinds)
    message.Format("Voransicht Vorlage: %s", name.GetString());
  else
    message.Format("Vorlage %s bearbeiten", name.GetString());
}

void CMainFrame::CustomizeToolBars(SECToolBarSheet& sheet) {
  sheet.DoModal();
}
