/*
 * Registers SECFrameWnd's runtime class information, with CFrameWnd as its base.
 */
#include "platform/kit/FrameWnd.h"

IMPLEMENT_DYNAMIC(SECFrameWnd, CFrameWnd)
