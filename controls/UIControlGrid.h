#pragma once
// The grid of controls (registered as "CUIGrid"; the class name is taken by the layout
// grid of the forms): a grid whose columns are form controls, like the table, but
// without a record buffer. The cell texts live in the grid; its owner sets the rows. A
// column's control can split its value over two columns ("ArtTypCol": the dependent
// column that receives the part before the first ":").

#include <map>
#include <utility>

#include "forms/UIWndOf.h"
#include "platform/grid/GXBrowserWnd.h"
#include "platform/grid/GXWndWrapper.h"

class CUIControlGrid;

// The cell control of a grid column.
class CUIGridWrapper : public CGXWndWrapper {
 public:
  CUIGridWrapper(CUIControlGrid* grid, CWnd* window);

  bool GetModify() override;
  void SetModify(bool modified) override;
  // Loads the control with the cell's value.
  void Init(ROWCOL row, ROWCOL col) override;
  bool Store() override;
  bool OnValidate() override;
  bool OnStartEditing() override;
  void Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style) override;

  int GetDependentColumn() const { return dependentCol_; }

 private:
  // The control's value text of a cell: the dependent part, ":" and the own part.
  CString ComposedValue(ROWCOL row, ROWCOL col);

  CUIWnd* control_;
  CUIControlGrid* grid_;
  int dependentCol_ = 0;
  CFeldInhalt value_;
  bool editingStarted_ = false;
};

class CUIControlGrid : public CUIWndOf<CGXBrowserWnd> {
 public:
  static constexpr int kWrapperIdBase = 140;

  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CUIControlGrid::CreateUIObject; }
  int PrepareCreate(CUICreatePara& cmd) override;
  void OnCmd(CZANCmd& cmd) override;
  void OnInitialUpdate() override;

  int32_t OnGetRecordCount() override { return rows_; }
  bool CanAppend() override { return false; }
  bool OnLoadCellStyle(ROWCOL row, ROWCOL col, CGXStyle& style) override;
  // Leaving an edited cell stores its control's value in the cell.
  bool OnEndEditing(ROWCOL row, ROWCOL col) override;

  void SetRowCount(ROWCOL rows);
  void SetCellText(ROWCOL row, ROWCOL col, const CString& text);
  CString GetCellText(ROWCOL row, ROWCOL col) const;

 private:
  // 0, or -1 when the wrapper cannot be made.
  int AddColumn(CUICreatePara& para);

  ROWCOL rows_ = 0;
  int rowHeight_ = 0;
  std::map<std::pair<ROWCOL, ROWCOL>, CString> texts_;
};
