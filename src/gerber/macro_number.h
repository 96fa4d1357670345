// The numbers of a macro body as the macro rewrites read them.
#pragma once

#include <string_view>

/// `text` without the blanks and tabs at either end.
std::string_view trimmed(std::string_view text);
/// True for a decimal number alone: optional sign, digits, at most one point, at least one
/// digit.
bool is_plain_number(std::string_view text);
