#pragma once
// Metrics from the display: text is measured with the real faces, the work area
// comes from the screen. System metrics stay the fixed numbers, since frames and
// scroll bars are drawn here with them, and the resolution is always 96 dpi.

#include "platform/win32/FixedMetrics.h"

namespace qv::display {

class DisplayMetrics final : public FixedMetrics {
 public:
  // offscreen: the fixed screen and work area, since the offscreen screen has none.
  explicit DisplayMetrics(bool offscreen) : offscreen_(offscreen) {}
  int SystemMetric(int index) const override;
  RECT WorkArea() const override;
  TEXTMETRIC TextMetrics(const LOGFONT& font) const override;
  SIZE TextExtent(const LOGFONT& font, std::string_view text) const override;

 private:
  bool offscreen_;
};

}  // namespace qv::display
