// libFuzzer target of the term table reader: any text is either read or
// refused with a message naming a line; a table read answers every look-up
// of its own terms in every language without crashing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "l10n/TermTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto table = l10n::TermTable::Parse(text, error);
  if (!table) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (!error.empty() || table->languages().empty()) std::abort();
  for (std::string_view term : table->Terms())
    for (int i = -1; i <= static_cast<int>(table->languages().size()); ++i)
      if (const std::string* t = table->Find(term, i); t && t->empty()) std::abort();
  return 0;
}
