/*
 * Keeps the frame's tool bars as owned SECToolBar objects, found by their control id, and turns
 * their state into profile keys and back. Every change that can move or resize a bar ends in
 * RecalcFrame so the frame places its bars anew. The helpers in the anonymous namespace give the
 * key names, parse the comma list of commands and map the side names.
 */
#include "platform/kit/ToolBarManager.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "platform/kit/FrameWnd.h"
#include "platform/kit/ToolBarsDialog.h"
#include "platform/mfc/WinApp.h"
#include "platform/system/Profile.h"

namespace {

// E.g. bar 59392 and "Side" give "ToolBar59392Side".
CString BarKey(UINT barId, const char* what) { return CString("ToolBar") + std::to_string(barId) + what; }

// "40006,40005,40003"; nothing when an item is no command id.
std::optional<std::vector<UINT>> ParseCommands(std::string_view text) {
  std::vector<UINT> commands;
  while (!text.empty()) {
    const size_t end = std::min(text.find(','), text.size());
    UINT command = 0;
    const std::string_view item = text.substr(0, end);
    const auto [rest, error] = std::from_chars(item.data(), item.data() + item.size(), command);
    // An empty item as in "1,,2", a space, a zero or a number above 0xFFFF rejects the whole list;
    // an empty text gives an empty list, which empties the bar.
    if (error != std::errc() || rest != item.data() + item.size() || command == 0 || command > 0xFFFF)
      return std::nullopt;
    commands.push_back(command);
    // Steps past the comma, or to the end for the last item, so a trailing comma as in "1," still
    // gives {1}.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return commands;
}

struct SideName {
  DWORD side;
  const char* name;
};
constexpr SideName kSideNames[] = {
    {CBRS_ALIGN_TOP, "top"}, {CBRS_ALIGN_LEFT, "left"}, {CBRS_ALIGN_BOTTOM, "bottom"}, {CBRS_ALIGN_RIGHT, "right"}};

const char* NameOfSide(DWORD side) {
  for (const SideName& entry : kSideNames)
    if (entry.side == side) return entry.name;
  return kSideNames[0].name;
}

DWORD SideNamed(std::string_view name) {
  for (const SideName& entry : kSideNames)
    if (name == entry.name) return entry.side;
  return CBRS_ALIGN_TOP;
}

}  // namespace

SECToolBarManager::~SECToolBarManager() = default;

SECToolBar* SECToolBarManager::DefineBar(UINT barId, LPCTSTR name, std::span<const UINT> commands, BOOL visible) {
  // Without a class set, bars are plain SECToolBar.
  const CRuntimeClass* barClass = barClass_ ? barClass_ : RUNTIME_CLASS(SECToolBar);
  // Refused before anything is made: no frame window to be the parent, an id already taken, or a
  // class that is no tool bar.
  if (!frame_ || !frame_->m_hWnd || GetBar(barId) || !barClass->IsDerivedFrom(RUNTIME_CLASS(SECToolBar)))
    return nullptr;
  // CreateObject answers null for a class that cannot be made dynamically; the unique_ptr frees
  // the object when CreateBar fails.
  std::unique_ptr<SECToolBar> bar(static_cast<SECToolBar*>(barClass->CreateObject()));
  if (!bar || !bar->CreateBar(frame_, barId, name, buttonSize_, &images_)) return nullptr;
  bar->SetButtons(commands, buttonMap_);
  if (!visible) bar->ShowWindow(SW_HIDE);
  bars_.push_back(std::move(bar));
  RecalcFrame();
  return bars_.back().get();
}

SECToolBar* SECToolBarManager::GetBar(UINT barId) const {
  for (const auto& bar : bars_)
    if (static_cast<UINT>(bar->GetDlgCtrlID()) == barId) return bar.get();
  return nullptr;
}

void SECToolBarManager::ShowBar(UINT barId, BOOL show) {
  SECToolBar* bar = GetBar(barId);
  // Nothing happens for an unknown id or a bar already in that state, which spares a relayout.
  if (!bar || ((bar->GetStyle() & WS_VISIBLE) != 0) == (show != FALSE)) return;
  bar->ShowWindow(show ? SW_SHOWNA : SW_HIDE);
  RecalcFrame();
}

void SECToolBarManager::SetBarCommands(UINT barId, std::span<const UINT> commands) {
  if (SECToolBar* bar = GetBar(barId)) {
    bar->SetButtons(commands, buttonMap_);
    RecalcFrame();
  }
}

void SECToolBarManager::InformBtns(UINT commandId, UINT code, void* data) {
  // A command may sit on several bars and more than once on one bar; each of its buttons gets the
  // inform.
  for (const auto& bar : bars_)
    for (int i = 0; i < bar->GetButtonCount(); ++i)
      if (bar->GetButton(i).GetCommandId() == commandId) bar->GetButton(i).InformBtn(code, data);
}

void SECToolBarManager::SaveState(LPCTSTR section) const {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  for (const auto& bar : bars_) {
    const UINT barId = static_cast<UINT>(bar->GetDlgCtrlID());
    std::string commands;
    for (const UINT command : bar->GetCommands()) {
      if (!commands.empty()) commands += ',';
      commands += std::to_string(command);
    }
    app->WriteProfileInt(section, BarKey(barId, "Visible"), (bar->GetStyle() & WS_VISIBLE) ? 1 : 0);
    app->WriteProfileString(section, BarKey(barId, "Side"), NameOfSide(bar->GetDockSide()));
    app->WriteProfileString(section, BarKey(barId, "Buttons"), commands.c_str());
  }
}

void SECToolBarManager::LoadState(LPCTSTR section) {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  for (const auto& bar : bars_) {
    const UINT barId = static_cast<UINT>(bar->GetDlgCtrlID());
    // Each key is applied only when the section holds it; a button list that does not parse keeps
    // the bar's buttons.
    if (const auto buttons = qv::ReadProfileValue(app->m_pszProfileName, section, BarKey(barId, "Buttons")))
      if (const auto commands = ParseCommands(*buttons)) bar->SetButtons(*commands, buttonMap_);
    if (const auto side = qv::ReadProfileValue(app->m_pszProfileName, section, BarKey(barId, "Side")))
      bar->DockAt(SideNamed(*side));
    // -1 stands for a missing key, so absent visibility leaves the bar as defined.
    const int visible = static_cast<int>(app->GetProfileInt(section, BarKey(barId, "Visible"), -1));
    if (visible >= 0) bar->ShowWindow(visible ? SW_SHOWNA : SW_HIDE);
  }
  RecalcFrame();
}

INT_PTR SECToolBarManager::OnToolBarCommand() {
  // The customise choice is offered only for a kit frame whose bars are customisable.
  const auto* kitFrame = dynamic_cast<const SECFrameWnd*>(frame_);
  SECToolBarsDialog dialog(*this, kitFrame && kitFrame->HasCustomizableBars());
  return dialog.DoModal();
}

void SECToolBarManager::RecalcFrame() const {
  if (frame_ && frame_->m_hWnd) frame_->RecalcLayout();
}
