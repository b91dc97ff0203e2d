#pragma once
// The static control (class "Static"): text, an icon (SS_ICON), a bitmap
// (SS_BITMAP), rectangles and frames, or an owner-drawn item (SS_OWNERDRAW).
//
// STM_SETIMAGE (IMAGE_BITMAP, IMAGE_ICON, IMAGE_CURSOR) and STM_SETICON show an
// image and answer the one shown before; the control keeps the size it was given.
// An SS_ICON static made with a resource number as its title shows that system
// icon (32512-32516). Text is drawn after WM_CTLCOLORSTATIC to the parent, aligned
// by SS_LEFT, SS_CENTER or SS_RIGHT and wrapped at word boundaries (on one line for
// SS_SIMPLE and SS_LEFTNOWORDWRAP).

namespace qv {

void RegisterStaticControl();

}  // namespace qv
