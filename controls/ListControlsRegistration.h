#pragma once
// Start-up: registers the report list ("CUIListCtrl") and the hosted-component field
// ("CUIAXCtrl") with the class factory, and the report list's menu strings.

void RegisterListControls();
