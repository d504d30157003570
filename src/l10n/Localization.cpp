/*
 * Turns terms into text in the current language and fills in their parameters from registered
 * providers. Of loads the table on first use; lookups then go through a cached language index,
 * which SetTable and SetCurrentLanguage keep in step with the language name. Each real change of
 * table, language or providers raises the revision, by which displayed texts notice that they are
 * stale.
 */
#include "l10n/Localization.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "l10n/ParameterProvider.h"

namespace l10n {

Localization& Localization::Of(engine::World& world) {
  Localization& l = world.Service<Localization>();
  if (!l.loaded_) {
    // Set before loading, so a missing or broken table is reported once and not read again on
    // every call.
    l.loaded_ = true;
    l.Load(world.resources());
  }
  return l;
}

bool Localization::Load(engine::Resources& resources, std::string_view path) {
  const auto text = resources.LoadText(path);
  if (!text) {
    engine::Log::Error("Localization: no term table at '" + std::string(path) + "'");
    return false;
  }
  std::string error;
  auto table = TermTable::Parse(*text, error);
  if (!table) {
    engine::Log::Error("Localization: " + std::string(path) + ": " + error);
    return false;
  }
  // These faults do not reject the table: they are logged and the rest is still used.
  for (const std::string& fault : table->faults())
    engine::Log::Warning("Localization: " + std::string(path) + ": " + fault);
  SetTable(std::move(*table));
  return true;
}

void Localization::SetTable(TermTable table) {
  table_ = std::move(table);
  loaded_ = true;
  reported_.clear();
  // An index is valid for one table only, so it is looked up again by name. If the new table lacks
  // that language, its first one takes over.
  currentIndex_ = table_.LanguageIndex(current_);
  if (currentIndex_ < 0 && !table_.languages().empty()) {
    currentIndex_ = 0;
    current_ = table_.languages().front();
  }
  ++revision_;
}

bool Localization::SetCurrentLanguage(std::string_view name) {
  const int index = table_.LanguageIndex(name);
  if (index < 0) {
    engine::Log::Warning("Localization: unknown language '" + std::string(name) + "'");
    return false;
  }
  if (index != currentIndex_) {
    currentIndex_ = index;
    current_ = std::string(name);
    ++revision_;
  }
  return true;
}

std::string Localization::Translate(std::string_view term) {
  if (const std::string* t = table_.Find(term, currentIndex_)) return *t;
  // Missing in this language: the English text, else the term itself.
  const std::string* english = table_.Find(term, table_.LanguageIndex(kFallbackLanguage));
  std::string key = current_ + "/" + std::string(term);
  // The insert succeeds only for a new language and term pair, which keeps a text refreshed often
  // from flooding the log.
  if (reported_.insert(std::move(key)).second)
    engine::Log::Warning("Localization: no translation of '" + std::string(term) + "' in " + current_ +
                         (english ? "; English is shown" : ""));
  return english ? *english : std::string(term);
}

namespace {

bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

std::string Localization::Expand(std::string_view text) const {
  std::string out;
  out.reserve(text.size());
  ExpandInto(text, out);
  return out;
}

void Localization::TranslateExpandedInto(std::string_view term, std::string& out) {
  // Expanding straight from the table's string spares the copy that Translate returns.
  if (const std::string* t = table_.Find(term, currentIndex_)) return ExpandInto(*t, out);
  ExpandInto(Translate(term), out);  // the fallback, logged once
}

// The output is cleared first, so the text must not point into it. Inserted values are not scanned
// again, so a parameter inside a value stays as written.
void Localization::ExpandInto(std::string_view text, std::string& out) const {
  out.clear();
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t open = text.find("{[", i);
    if (open == std::string_view::npos) break;
    out.append(text.substr(i, open - i));
    std::size_t end = open + 2;
    while (end < text.size() && IsNameChar(text[end])) ++end;
    const bool closed = end > open + 2 && text.substr(end).starts_with("]}");
    // Going on just after the brace lets a later parameter still be found: in "{[x{[NAME]}" the
    // first opening fails at the second brace, "{[x" is kept, and NAME is then expanded.
    if (!closed) {  // not a parameter: keep the brace and go on after it
      out += '{';
      i = open + 1;
      continue;
    }
    const std::string_view name = text.substr(open + 2, end - open - 2);
    if (auto value = GetParameterValue(name))
      out += *value;
    else
      out.append(text.substr(open, end + 2 - open));
    i = end + 2;
  }
  if (i < text.size()) out.append(text.substr(i));
}

std::optional<std::string> Localization::GetParameterValue(std::string_view name) const {
  for (ParameterProvider* p : providers_)
    if (auto value = p->GetParameterValue(name)) return value;
  return std::nullopt;
}

void Localization::AddProvider(ParameterProvider& provider) {
  // Adding a provider twice changes nothing. Only the pointer is kept, so a provider must be
  // removed before it is destroyed.
  if (std::find(providers_.begin(), providers_.end(), &provider) != providers_.end()) return;
  providers_.push_back(&provider);
  ++revision_;
}

void Localization::RemoveProvider(ParameterProvider& provider) {
  const auto it = std::find(providers_.begin(), providers_.end(), &provider);
  if (it == providers_.end()) return;
  providers_.erase(it);
  ++revision_;
}

}  // namespace l10n
