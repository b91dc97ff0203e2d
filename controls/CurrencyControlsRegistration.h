#pragma once

// Registers the currency, date, spin and slider fields with the class factory.
void RegisterCurrencyControls();
