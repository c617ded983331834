/// @file
/// Byte-string helpers of the markup routines: ASCII upper-casing and
/// case-insensitive search.
#pragma once

#include <string_view>

/// Byte-string helpers shared by the markup routines.
namespace markup {

/// The ASCII upper case of c; every other byte comes back unchanged.
inline char Up(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

/// The first position at or after from where upperNeedle stands, letter case ignored; npos when none.
inline size_t FindCI(std::string_view hay, std::string_view upperNeedle, size_t from = 0) {
  if (upperNeedle.empty()) return from <= hay.size() ? from : std::string_view::npos;
  if (hay.size() < upperNeedle.size()) return std::string_view::npos;
  const size_t last = hay.size() - upperNeedle.size();
  for (size_t i = from; i <= last; ++i) {
    if (Up(hay[i]) != upperNeedle[0]) continue;
    size_t k = 1;
    while (k < upperNeedle.size() && Up(hay[i + k]) == upperNeedle[k]) ++k;
    if (k == upperNeedle.size()) return i;
  }
  return std::string_view::npos;
}

/// True when s begins with upperPrefix, letter case ignored (upperPrefix is upper case).
inline bool StartsWithCI(std::string_view s, std::string_view upperPrefix) {
  if (s.size() < upperPrefix.size()) return false;
  for (size_t i = 0; i < upperPrefix.size(); ++i)
    if (Up(s[i]) != upperPrefix[i]) return false;
  return true;
}

}  // namespace markup
