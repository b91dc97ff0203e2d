#pragma once
// The evaluator of the template language: expressions over numbers and texts with an
// operator-precedence scheme that reduces at most one pending operator per incoming
// operator (so "a - b * c + d" is a - (b * c + d), which templates rely on), statements of
// VARS blocks, and "$" items inside output texts.

#include <optional>
#include <string>
#include <string_view>

#include "engine/ScriptVariable.h"

// The value of an expression; an empty text gives the number 0. Errors are run errors
// framed with the current position and text.
ScriptWert EvalScriptExpression(std::string_view text);

// One line of a VARS block: "x = expression" assigns, anything else is evaluated and dropped.
void ExecScriptStatement(std::string_view line, std::string_view position);

// The text with every "$" item (not preceded by a backslash) replaced by its formatted value.
std::string InterpolateText(std::string_view text, std::string_view position);

// A value as a "$" item prints it: without a format, or with the format suffix's contents.
std::string FormatScriptValue(const ScriptWert& value, std::optional<std::string_view> format);
