#pragma once
// Start-up of the grid controls: the table and grid classes in the class factory, and
// the prompt of the grid's long operations on the message pipe.

void RegisterTableControls();
