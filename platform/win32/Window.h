#pragma once
// The window kernel's calls for windows: include this for classes, creation,
// relations, attributes, position, focus, messages and painting.

#include "platform/win32/Focus.h"
#include "platform/win32/Message.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Rect.h"
#include "platform/win32/WindowAttributes.h"
#include "platform/win32/WindowClass.h"
#include "platform/win32/WindowCreation.h"
#include "platform/win32/WindowMessages.h"
#include "platform/win32/WindowPosition.h"
#include "platform/win32/WindowStyles.h"
#include "platform/win32/WindowTree.h"
#include "platform/win32/WindowTypes.h"
