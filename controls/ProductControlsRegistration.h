#pragma once
// The start-up call of the product's own controls: their class names in the global class
// factory.

void RegisterProductControls();
