#pragma once
// CLVBearbeitenDialog: the catalogue editor, form "LVBearbeiten". Control 1 chooses the
// catalogue (CChoiceLV), the table 140 lists its articles; 201 changes the selected (or
// first) article, 202 adds one, 203 deletes the selected ones after a question. The list
// shows what the database holds: an article whose save failed keeps its old row.
//
//   CLVBearbeitenDialog dialog;
//   dialog.RunFormModal("LVBearbeiten", nullptr);

#include <cstdint>

#include "calc/ArtikelRecBuf.h"
#include "forms/UIDialog.h"

class CUITable;

class CLVBearbeitenDialog : public CUIDialog {
 public:
  static constexpr UINT kCmdAendern = 201;
  static constexpr UINT kCmdNeu = 202;
  static constexpr UINT kCmdLoeschen = 203;
  static constexpr UINT kCmdSchliessen = 8;
  static constexpr int32_t kTableWindowId = 140;

  BOOL OnInitDialog() override;
  using CUIDialog::DoDataExchange;
  void DoDataExchange(CUIDataExchange& dx) override;

  CArtikelRecBuf& GetRecordBuffer() { return buffer_; }

 protected:
  // Runs the article dialog on the article; answers how the form ended.
  virtual int RunDetailDialog(CLVArtikel& article);

  afx_msg void OnAendern();
  afx_msg void OnNeu();
  afx_msg void OnLoeschen();
  afx_msg void OnSchliessen();
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()

 private:
  CUITable* Table();
  // False, after the error, without a current catalogue.
  bool HasCatalogue();
  void EditArtikel(size_t index);

  CArtikelRecBuf buffer_;
};
