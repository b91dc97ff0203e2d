#pragma once

// Registers the currency, euro, date, spin and slider fields with the class factory, and
// the currency fields' window messages.
void RegisterCurrencyControls();
