/*
 * Merges styles: Inherit fills only the attributes this style leaves open, so its own values win.
 * Its user attributes are added only under ids it lacks. Colour getters fall back on the system
 * window colours.
 */
#include "platform/grid/GXStyle.h"

#include "platform/win32/GdiObjects.h"

namespace {

template <class T>
void Fill(std::optional<T>& own, const std::optional<T>& base) {
  // An open own value with a set base takes the base; a set own value is never replaced.
  if (!own && base) own = base;
}

}  // namespace

void CGXStyle::Inherit(const CGXStyle& base) {
  Fill(value, base.value);
  Fill(enabled, base.enabled);
  Fill(readOnly, base.readOnly);
  Fill(wrapText, base.wrapText);
  Fill(interior, base.interior);
  Fill(textColor, base.textColor);
  Fill(horzAlign, base.horzAlign);
  Fill(vertAlign, base.vertAlign);
  Fill(controlId, base.controlId);
  Fill(font, base.font);
  Fill(baseStyle, base.baseStyle);
  // try_emplace leaves an id this style already has untouched.
  for (const auto& [id, text] : base.userAttributes) userAttributes.try_emplace(id, text);
}

COLORREF CGXStyle::GetInterior() const { return interior.value_or(::GetSysColor(COLOR_WINDOW)); }

COLORREF CGXStyle::GetTextColor() const { return textColor.value_or(::GetSysColor(COLOR_WINDOWTEXT)); }
