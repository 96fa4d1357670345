// The numbers of a Gerber parameter as the panel reads them: the plain numbers of image
// statements and of macro bodies, and the fields of a macro's blocks.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

/// `text` without the blanks and tabs at either end.
std::string_view trimmed(std::string_view text);
/// The length of the plain decimal number that `text` begins with (optional sign, digits, at
/// most one point, at least one digit); 0 when it begins with none.
std::size_t plain_number_length(std::string_view text);
/// True for a plain decimal number alone (see `plain_number_length`).
bool is_plain_number(std::string_view text);
/// True when `text` is a plain decimal number alone; its value, as `strtod` reads it, in
/// `value`.
bool plain_number_value(std::string_view text, double* value);
/// True when the text is a plain number of a whole value below 10^9; the value in `number`.
bool plain_count(std::string_view text, long* number);
/// True for a comment block of a macro body: code 0 and text.
bool is_macro_comment(std::string_view block);
/// True for a block of a macro body that a rewrite copies as it stands: blank, a variable
/// definition or a comment (code 0 and text).
bool is_kept_macro_block(std::string_view block);
/// The comma-separated fields of a primitive block, the code first, each as written.
std::vector<std::string_view> macro_fields(std::string_view block);
