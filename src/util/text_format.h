// Texts built from one pattern with `{}` places, so that a reply reads in one
// piece: formatText(L"Reward: {} Credits.", reward). The pieces are texts and
// integers; an integer is written as std::to_wstring / std::to_string write
// it. A pattern whose places do not match the arguments does not compile.
#pragma once

#include <charconv>
#include <concepts>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

namespace text_format {

// The integers a pattern takes: every integral type but bool and the
// character types, whose text would not be their number.
template <typename T>
concept Integer =
    std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, signed char> &&
    !std::same_as<T, unsigned char> && !std::same_as<T, wchar_t> && !std::same_as<T, char8_t> &&
    !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

// A piece of a CharT text: an integer, or anything that reads as a text of CharT.
template <typename T, typename CharT>
concept Piece = Integer<T> || std::convertible_to<const T&, std::basic_string_view<CharT>>;

// Neither is constexpr: reached while a pattern is checked at compile time,
// they stop the compilation and name the fault in its message. At run time
// they are never reached, for every pattern has been checked.
inline void placeholderCountDiffersFromArgumentCount() {}
inline void unmatchedBraceInPattern() {}

// Copies pattern[from..] up to its next `{}` into *out (when out is given),
// `{{` and `}}` as one brace each; the position after that `{}`, or npos when
// the pattern has none left.
template <typename CharT>
constexpr std::size_t copyUpToPlace(std::basic_string_view<CharT> pattern, std::size_t from,
                                    std::basic_string<CharT>* out) {
  for (std::size_t i = from; i < pattern.size(); ++i) {
    const CharT c = pattern[i];
    if (c == CharT('{') || c == CharT('}')) {
      const CharT next = i + 1 < pattern.size() ? pattern[i + 1] : CharT(0);
      if (c == CharT('{') && next == CharT('}')) return i + 2;
      if (next != c) unmatchedBraceInPattern();
      ++i;  // a doubled brace stands for one
    }
    if (out) out->push_back(c);
  }
  return std::basic_string_view<CharT>::npos;
}

// The number of `{}` places in the pattern.
template <typename CharT>
constexpr std::size_t countPlaces(std::basic_string_view<CharT> pattern) {
  std::size_t count = 0;
  for (std::size_t at = 0; (at = copyUpToPlace<CharT>(pattern, at, nullptr)) != pattern.npos;) ++count;
  return count;
}

// A pattern checked at compile time against the types of its arguments.
template <typename CharT, typename... Args>
class BasicPattern {
 public:
  template <typename Text>
  requires std::convertible_to<const Text&, std::basic_string_view<CharT>>
  consteval BasicPattern(const Text& text) : text_(text) {
    if (countPlaces(text_) != sizeof...(Args)) placeholderCountDiffersFromArgumentCount();
  }
  constexpr std::basic_string_view<CharT> text() const { return text_; }

 private:
  std::basic_string_view<CharT> text_;
};

template <typename CharT>
void appendPiece(std::basic_string<CharT>& out, std::basic_string_view<CharT> text) {
  out.append(text);
}

template <typename CharT, Integer T>
void appendPiece(std::basic_string<CharT>& out, T value) {
  char digits[std::numeric_limits<T>::digits10 + 3];  // every digit, a sign
  const auto written = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, written.ptr);
}

template <typename CharT, typename... Args>
std::basic_string<CharT> format(std::basic_string_view<CharT> pattern, const Args&... args) {
  std::basic_string<CharT> out;
  std::size_t at = 0;
  ((at = copyUpToPlace<CharT>(pattern, at, &out), appendPiece<CharT>(out, args)), ...);
  copyUpToPlace<CharT>(pattern, at, &out);
  return out;
}

}  // namespace text_format

template <typename... Args>
using WidePattern = text_format::BasicPattern<wchar_t, std::type_identity_t<Args>...>;
template <typename... Args>
using NarrowPattern = text_format::BasicPattern<char, std::type_identity_t<Args>...>;

// The pattern with its `{}` places filled by the arguments in turn; `{{` and
// `}}` stand for one brace each. Integers as std::to_wstring writes them.
template <typename... Args>
requires(text_format::Piece<Args, wchar_t>&&...) std::wstring
    formatText(WidePattern<Args...> pattern, const Args&... args) {
  return text_format::format<wchar_t>(pattern.text(), args...);
}

// The same for narrow texts; integers as std::to_string writes them.
template <typename... Args>
requires(text_format::Piece<Args, char>&&...) std::string
    formatText(NarrowPattern<Args...> pattern, const Args&... args) {
  return text_format::format<char>(pattern.text(), args...);
}
