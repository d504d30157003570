/*
 * Builds a language tag from the first entry of SDL's preferred locales, falling back to "en".
 */
#include "desktop/Locale.h"

#include <SDL.h>

#include <cctype>

namespace desktop {

namespace {

std::string lower(const char* s) {
  std::string out;
  for (; s != nullptr && *s != '\0'; ++s) {
    // std::tolower is undefined for negative values, which a plain char above 127 can be.
    out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*s))));
  }
  return out;
}

}  // namespace

std::string preferredLocale() {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (locales == nullptr) return "en";
  std::string out;
  if (locales[0].language != nullptr) {
    out = lower(locales[0].language);
    if (locales[0].country != nullptr && locales[0].country[0] != '\0') {
      out += '-';
      out += locales[0].country;
    }
  }
  SDL_free(locales);
  return out.empty() || out == "c" || out == "posix" ? "en" : out;
}

std::string preferredLanguage() {
  const std::string locale = preferredLocale();
  // Without a '-', find gives npos and substr keeps the whole string.
  return locale.substr(0, locale.find('-'));
}

}  // namespace desktop
