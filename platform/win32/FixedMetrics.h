#pragma once
// The fixed metrics used by tests and headless runs (the table is documented in
// docs/architecture.md): a 1280 × 1024 screen at 96 dpi, and fonts in which every
// character is equally wide.

#include "platform/win32/Metrics.h"

namespace qv {

class FixedMetrics : public Metrics {
 public:
  int SystemMetric(int index) const override;
  RECT WorkArea() const override;
  int Dpi() const override;
  LOGFONT MessageFont() const override;
  TEXTMETRIC TextMetrics(const LOGFONT& font) const override;
  SIZE TextExtent(const LOGFONT& font, std::string_view text) const override;
};

}  // namespace qv
