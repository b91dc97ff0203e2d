#pragma once
// COleDataSource: data offered by the program, per clipboard format, either cached or
// made when asked for (delayed rendering). It is a data object itself, so it can be
// attached to a COleDataObject or carried by a drag, and it can put its data on the
// clipboard.

#include <optional>
#include <vector>

#include "platform/win32/FileDrop.h"

// Names the format asked for in delayed rendering.
struct FORMATETC {
  CLIPFORMAT cfFormat = 0;
};
using LPFORMATETC = FORMATETC*;

class COleDataSource : public IDataObject {
 public:
  COleDataSource() = default;
  COleDataSource(const COleDataSource&) = delete;
  COleDataSource& operator=(const COleDataSource&) = delete;

  // Takes over the block; it replaces earlier data of the format.
  void CacheGlobalData(CLIPFORMAT format, HGLOBAL data);
  // The data of the format is made by OnRenderGlobalData when it is asked for.
  void DelayRenderData(CLIPFORMAT format);
  // Replaces the clipboard's content with every format that can be made. FALSE, with the
  // clipboard unchanged, when the clipboard is open elsewhere.
  BOOL SetClipboard();

  HGLOBAL GetData(CLIPFORMAT format) override;
  BOOL QueryGetData(CLIPFORMAT format) override;
  std::vector<CLIPFORMAT> EnumFormats() override;

 protected:
  // Makes the data of a delayed format as a new block in *global; FALSE when it cannot.
  // The default makes none.
  virtual BOOL OnRenderGlobalData(LPFORMATETC format, HGLOBAL* global);

 private:
  struct Entry {
    CLIPFORMAT format;
    std::optional<std::vector<BYTE>> bytes;  // none: delayed
  };
  Entry* Find(CLIPFORMAT format);
  Entry& Slot(CLIPFORMAT format);
  std::optional<std::vector<BYTE>> Render(const Entry& entry);

  std::vector<Entry> m_entries;  // in the order the formats were first offered
};
