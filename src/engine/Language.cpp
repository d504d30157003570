/*
 * Maps locale strings and plain language names to the SystemLanguage values, and back to names.
 * ParseLanguage normalises its input, tries the whole string as a language name, and only then
 * splits it into a language code and the rest. LanguageFromEnvironment feeds it the first variable
 * that is set.
 */
#include "engine/Language.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

// Lower case with '-' turned into '_', so "zh-Hant" and "zh_HANT" compare equal. The lambda takes
// an unsigned char because tolower isn't defined for negative values other than EOF.
std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  std::replace(out.begin(), out.end(), '-', '_');
  return out;
}

}  // namespace

SystemLanguage ParseLanguage(std::string_view locale) {
  std::string s = Lower(locale);
  // "zh_CN.UTF-8" leaves "zh_cn" and "ru:en" leaves "ru".
  s = s.substr(0, s.find_first_of(".@:"));  // drop encoding, modifier, later LANGUAGE entries
  if (s.empty()) return SystemLanguage::Unknown;
  struct Named {
    std::string_view name;
    SystemLanguage language;
  };
  static constexpr std::array<Named, 13> kNames{{
      {"english", SystemLanguage::English},
      {"chinese", SystemLanguage::Chinese},
      {"chinesesimplified", SystemLanguage::ChineseSimplified},
      {"chinesetraditional", SystemLanguage::ChineseTraditional},
      {"russian", SystemLanguage::Russian},
      {"japanese", SystemLanguage::Japanese},
      {"korean", SystemLanguage::Korean},
      {"german", SystemLanguage::German},
      {"french", SystemLanguage::French},
      {"spanish", SystemLanguage::Spanish},
      {"italian", SystemLanguage::Italian},
      {"portuguese", SystemLanguage::Portuguese},
      {"unknown", SystemLanguage::Unknown},
  }};
  for (const Named& n : kNames)
    if (s == n.name) return n.language;

  // "zh_cn" gives "zh" and "cn". Without a '_' the whole string is the code and the rest is empty.
  const std::string lang = s.substr(0, s.find('_'));
  const std::string rest = s.size() > lang.size() ? s.substr(lang.size() + 1) : std::string();
  if (lang == "zh") {
    if (rest.empty()) return SystemLanguage::Chinese;
    // The prefix test also takes "hant_tw". Any other rest, such as "cn" or "hans", counts as
    // simplified.
    if (rest == "tw" || rest == "hk" || rest == "mo" || rest.starts_with("hant")) return SystemLanguage::ChineseTraditional;
    return SystemLanguage::ChineseSimplified;
  }
  // Only the code is compared, so "en_us" and "en_gb" are both English. "c" stands for the C
  // locale: "C.UTF-8" arrives here as "c".
  static constexpr std::array<Named, 10> kCodes{{
      {"en", SystemLanguage::English},
      {"ru", SystemLanguage::Russian},
      {"ja", SystemLanguage::Japanese},
      {"ko", SystemLanguage::Korean},
      {"de", SystemLanguage::German},
      {"fr", SystemLanguage::French},
      {"es", SystemLanguage::Spanish},
      {"it", SystemLanguage::Italian},
      {"pt", SystemLanguage::Portuguese},
      {"c", SystemLanguage::English},
  }};
  for (const Named& n : kCodes)
    if (lang == n.name) return n.language;
  if (lang == "posix") return SystemLanguage::English;
  return SystemLanguage::Unknown;
}

SystemLanguage LanguageFromEnvironment() {
  // The first variable with a non-empty value decides, even when it parses to Unknown; the later
  // ones aren't consulted. An empty variable counts as unset.
  for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(var);
    if (value && *value) return ParseLanguage(value);
  }
  return SystemLanguage::English;
}

// Each name, put in lower case, is in ParseLanguage's table, so a name parses back to the same
// value. The views point at string literals and stay valid.
std::string_view LanguageName(SystemLanguage language) {
  switch (language) {
    case SystemLanguage::English: return "English";
    case SystemLanguage::Chinese: return "Chinese";
    case SystemLanguage::ChineseSimplified: return "ChineseSimplified";
    case SystemLanguage::ChineseTraditional: return "ChineseTraditional";
    case SystemLanguage::Russian: return "Russian";
    case SystemLanguage::Japanese: return "Japanese";
    case SystemLanguage::Korean: return "Korean";
    case SystemLanguage::German: return "German";
    case SystemLanguage::French: return "French";
    case SystemLanguage::Spanish: return "Spanish";
    case SystemLanguage::Italian: return "Italian";
    case SystemLanguage::Portuguese: return "Portuguese";
    case SystemLanguage::Unknown: break;
  }
  return "Unknown";
}

}  // namespace engine
