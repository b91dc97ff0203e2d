#pragma once

// Registers the currency, euro, spin and slider fields with the class factory.
void RegisterCurrencyControls();
