#pragma once
// The device's system language, read from the environment (LANGUAGE,
// LC_ALL, LC_MESSAGES, LANG) or given on the command line.

#include <string_view>

namespace engine {

enum class SystemLanguage {
  Unknown,
  English,
  Chinese,
  ChineseSimplified,
  ChineseTraditional,
  Russian,
  Japanese,
  Korean,
  German,
  French,
  Spanish,
  Italian,
  Portuguese,
};

// Parses a locale or language name: "zh_CN.UTF-8", "zh-Hant", "ru", "en_US",
// "Chinese", "Russian", ... Unknown when it is none of the known ones.
SystemLanguage ParseLanguage(std::string_view locale);
// The language of the environment; English when it names none ("C", "POSIX").
SystemLanguage LanguageFromEnvironment();
std::string_view LanguageName(SystemLanguage language);

}  // namespace engine
