#include "engine/Number.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

// libstdc++ and a complete libc++ announce floating-point charconv with this
// macro; libc++ 13 (emscripten's) has only the integer overloads.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define DARTS_FLOAT_CHARCONV 1
#else
#define DARTS_FLOAT_CHARCONV 0
#endif

namespace engine {
namespace portable {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char c = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    if (c != b[i]) return false;
  }
  return true;
}

// True when text is exactly what from_chars' general format takes whole:
// [-] (digits [. digits*] | . digits) [(e|E) [+|-] digits], or [-] inf,
// infinity, nan, nan(chars).
bool WholeDecimal(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  const std::string_view rest = text.substr(i);
  if (EqualsNoCase(rest, "inf") || EqualsNoCase(rest, "infinity") || EqualsNoCase(rest, "nan")) return true;
  if (rest.size() > 4 && EqualsNoCase(rest.substr(0, 4), "nan(") && rest.back() == ')') {
    for (char c : rest.substr(4, rest.size() - 5)) {
      if (!IsDigit(c) && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z') && c != '_') return false;
    }
    return true;
  }
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponent = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++exponent;
    if (exponent == 0) return false;
  }
  return i == text.size();
}

// strtod and strtof on a terminated copy of text, already checked whole.
template <class T>
bool Convert(std::string_view text, T& out) {
  if (!WholeDecimal(text)) return false;
  const std::string copy(text);
  errno = 0;
  char* end = nullptr;
  T value;
  if constexpr (sizeof(T) == sizeof(float)) {
    value = std::strtof(copy.c_str(), &end);
  } else {
    value = std::strtod(copy.c_str(), &end);
  }
  if (end != copy.c_str() + copy.size()) return false;
  // from_chars reports both overflow and underflow as out of range and
  // leaves the value alone; strtod says ERANGE for both.
  if (errno == ERANGE) return false;
  out = value;
  return true;
}

char* Copy(const char* text, int length, char* first, char* last) {
  if (length < 0) return first;
  const std::size_t n = std::min(static_cast<std::size_t>(length), static_cast<std::size_t>(last - first));
  return std::copy(text, text + n, first);
}

}  // namespace

bool ParseFloat(std::string_view text, float& out) { return Convert(text, out); }
bool ParseDouble(std::string_view text, double& out) { return Convert(text, out); }

char* FormatFloat(char* first, char* last, float value) {
  char buffer[48];
  if (std::isnan(value)) return Copy(std::signbit(value) ? "-nan" : "nan", std::signbit(value) ? 4 : 3, first, last);
  if (std::isinf(value)) return Copy(value < 0 ? "-inf" : "inf", value < 0 ? 4 : 3, first, last);
  // The fewest significant digits that read back as the same float, then
  // the shorter of plain and scientific notation, as to_chars chooses.
  int precision = 1;
  for (; precision < 9; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(value));
    if (std::strtof(buffer, nullptr) == value) break;
  }
  char scientific[48];
  std::snprintf(scientific, sizeof scientific, "%.*e", precision - 1, static_cast<double>(value));
  const char* e = std::strchr(scientific, 'e');
  const int exp10 = std::atoi(e + 1);
  // Plain notation with the same digits: %f with as many decimals as the
  // digits below the point, trailing zeros dropped.
  const int decimals = std::max(0, precision - 1 - exp10);
  char plain[96];
  int plainLength = std::snprintf(plain, sizeof plain, "%.*f", decimals, static_cast<double>(value));
  if (std::strchr(plain, '.') != nullptr) {
    while (plainLength > 0 && plain[plainLength - 1] == '0') --plainLength;
    if (plainLength > 0 && plain[plainLength - 1] == '.') --plainLength;
  }
  // Scientific as to_chars writes it: mantissa without trailing zeros,
  // exponent with a sign and at least two digits ("1e+20", "1.5e-07").
  std::string mantissa(scientific, static_cast<std::size_t>(e - scientific));
  if (mantissa.find('.') != std::string::npos) {
    while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
    if (!mantissa.empty() && mantissa.back() == '.') mantissa.pop_back();
  }
  char sci[64];
  const int sciShort = std::snprintf(sci, sizeof sci, "%se%c%02d", mantissa.c_str(), exp10 < 0 ? '-' : '+',
                                     exp10 < 0 ? -exp10 : exp10);
  if (sciShort < plainLength) return Copy(sci, sciShort, first, last);
  return Copy(plain, plainLength, first, last);
}

char* FormatFixed(char* first, char* last, double value, int decimals) {
  char buffer[400];
  const int length = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return Copy(buffer, length, first, last);
}

}  // namespace portable

#if DARTS_FLOAT_CHARCONV

namespace {
template <class T>
bool Parse(std::string_view text, T& out) {
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  T value{};
  const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
  if (ec != std::errc() || ptr != end || text.empty()) return false;
  out = value;
  return true;
}
}  // namespace

bool ParseFloat(std::string_view text, float& out) { return Parse(text, out); }
bool ParseDouble(std::string_view text, double& out) { return Parse(text, out); }
char* FormatFloat(char* first, char* last, float value) { return std::to_chars(first, last, value).ptr; }
char* FormatFixed(char* first, char* last, double value, int decimals) {
  return std::to_chars(first, last, value, std::chars_format::fixed, decimals).ptr;
}

#else

bool ParseFloat(std::string_view text, float& out) { return portable::ParseFloat(text, out); }
bool ParseDouble(std::string_view text, double& out) { return portable::ParseDouble(text, out); }
char* FormatFloat(char* first, char* last, float value) { return portable::FormatFloat(first, last, value); }
char* FormatFixed(char* first, char* last, double value, int decimals) {
  return portable::FormatFixed(first, last, value, decimals);
}

#endif

}  // namespace engine
