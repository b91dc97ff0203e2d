#pragma once
// CMainFrameCommandPage: the customise sheet's page "Kommandos" (dialog 20509): the frame's
// commands in three groups, "Datei", "Abrechnungspunkte" (the position bar's) and
// "Sonstige". Choosing a group lists its commands by their tool tips.

#include <span>
#include <string>
#include <vector>

#include "platform/mfc/PropertyPage.h"

class CMainFrameCommandPage : public CPropertyPage {
 public:
  static constexpr UINT kDialogId = 20509;
  static constexpr UINT kTitleId = 11000;
  static constexpr int kGroupList = 1001;
  static constexpr int kCommandList = 1002;

  struct Group {
    std::string name;
    std::vector<UINT> commands;
  };

  explicit CMainFrameCommandPage(std::span<const UINT> positionCommands);

  const std::vector<Group>& GetGroups() const { return groups_; }
  BOOL OnInitDialog() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void ShowGroup(int index);

  std::vector<Group> groups_;
  std::vector<BYTE> template_;
};
