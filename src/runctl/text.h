// Blank-padded fixed-length texts held in std::string: the string's size is
// the declared length, and trailing blanks are padding. The status text
// ERRMES is such a text: first character "E" an error, "W" a warning,
// anything else (normally blank or empty) success.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace novek {

// A text of n blanks.
inline std::string blanks(std::size_t n) { return std::string(n, ' '); }

// The text cut or blank-padded to exactly n characters.
std::string fixed(std::string_view s, std::size_t n);

// Assignment into a fixed-length text: dst keeps its length and receives src
// cut or blank-padded to it.
void store(std::string& dst, std::string_view src);

// Position of the last non-blank character; 1 for an all-blank text of
// length 1 or more, 0 only for a text of length 0.
std::size_t significant_length(std::string_view s);

// The text without its trailing blanks (may be empty).
std::string_view trim_right(std::string_view s);

// The text without its trailing blanks, or one blank when it is blank: the
// significant part of a text.
std::string_view significant(std::string_view s);

// True when every character is a blank (also for an empty text).
bool is_blank(std::string_view s);

// Texts equal apart from trailing blanks.
bool equal_trimmed(std::string_view a, std::string_view b);

// Status tests on ERRMES.
inline bool is_error(std::string_view errmes) { return !errmes.empty() && errmes[0] == 'E'; }
inline bool is_warning(std::string_view errmes) { return !errmes.empty() && errmes[0] == 'W'; }

// Sets the first character of a status text (an empty text grows to one).
void set_first(std::string& errmes, char c);

// Right-justified decimal form of an integer in a field of the given width;
// a number that does not fit gives asterisks, as a fixed-width edit does.
std::string right_justified(long long value, int width);

}  // namespace novek
