#pragma once
// The components the ActiveX field can host, by name: a ProgID ("Firma.Baustein") or a
// class id text ("{...}"), compared without regard to case. The program registers none.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string_view>

#include "controls/AXComponent.h"

using AXComponentFactory = std::function<std::unique_ptr<AXComponent>()>;

// Registers the factory under each name; a name registered again takes the new factory.
void RegisterAXComponent(std::initializer_list<std::string_view> names, AXComponentFactory factory);
// Forgets every registration (tests).
void ForgetAXComponents();
// A new component of that name; null for an unknown name or a factory that made none.
std::unique_ptr<AXComponent> CreateAXComponent(std::string_view name);
