#pragma once
// Names with "#" or umlauts as quoted identifiers of the process's session, so that no
// back end reads "#Auftrag" as a parameter.

#include <string>
#include <string_view>

std::string DbName(std::string_view name);
