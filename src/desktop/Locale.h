#pragma once

#include <string>

namespace desktop {

// The device's preferred language as a lower-case ISO 639 code ("en", "ru",
// "zh"), from SDL's locale list (the environment on Linux). "en" when the
// list is empty, as it is under LANG=C.UTF-8.
std::string preferredLanguage();

// Same, with the region when the system names one ("zh-CN", "en-US");
// "en" when the list is empty.
std::string preferredLocale();

}  // namespace desktop
