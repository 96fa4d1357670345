// Splitting a job-file line into its words.
#pragma once

#include <string>
#include <vector>

/// True for the bytes that separate words: space and tab.
inline bool is_blank(char c) { return c == ' ' || c == '\t'; }
/// True for the bytes that end a line's words: line feed and the end of the text.
inline bool is_line_end(char c) { return c == '\n' || c == '\0'; }
/// True for every byte that can stand in an unquoted word.
inline bool is_word_char(char c) { return !is_blank(c) && !is_line_end(c); }

/// Copies the word at or after `pos` into `word`; returns where the next word
/// begins, or null when the line holds no further word.
const char* next_word(const char* pos, std::string& word);

/// The words of a line, in line order; a null or empty line has none.
std::vector<std::string> split_words(const char* line);
