#pragma once
// The game's translations in one world: the term table, the current language
// chosen by name ("English", "Chinese", "Russian") and the registered
// providers of global parameters.
//
// The table is read on first use from the resource "Localization/Terms"
// (scenes/Localization/Terms.csv, see TermTable.h). The first language of the
// table is current until another is chosen.
//
// A translated text may name global parameters as {[NAME]} (letters, digits
// and underscores): Expand replaces each with the first registered
// provider's answer, and leaves it as written when none answers.
//
// A term with no translation in the current language shows as the term's own
// name, and is logged once per term and language.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "l10n/TermTable.h"

namespace engine {
class Resources;
class World;
}  // namespace engine

namespace l10n {

class ParameterProvider;

class Localization {
 public:
  static constexpr std::string_view kTermsPath = "Localization/Terms";

  // The localisation of that world (its table read on first use).
  static Localization& Of(engine::World& world);
  static constexpr std::string_view kFallbackLanguage = "English";  // shown where a language lacks a term

  // Reads the table from a resource path; on a fault the old table stays and
  // the fault is logged. Returns whether it was read.
  bool Load(engine::Resources& resources, std::string_view path = kTermsPath);
  void SetTable(TermTable table);
  const TermTable& table() const { return table_; }

  // Chooses the current language by name. False (logged, nothing changes)
  // when the table has no such language.
  bool SetCurrentLanguage(std::string_view name);
  const std::string& currentLanguage() const { return current_; }

  // The plain translation of a term in the current language (parameters not
  // expanded); the term itself when it has none.
  std::string Translate(std::string_view term);
  // Replaces the {[NAME]} parameters of a text.
  std::string Expand(std::string_view text) const;
  // Translate, then Expand: what a scene text shows.
  std::string TranslateExpanded(std::string_view term) { return Expand(Translate(term)); }
  // The same into `out`, reusing its buffer: no allocation when it is big
  // enough and the parameters' values are short.
  void TranslateExpandedInto(std::string_view term, std::string& out);
  void ExpandInto(std::string_view text, std::string& out) const;

  // The first registered provider's value of a parameter, or none.
  std::optional<std::string> GetParameterValue(std::string_view name) const;
  void AddProvider(ParameterProvider& provider);
  void RemoveProvider(ParameterProvider& provider);
  int providerCount() const { return static_cast<int>(providers_.size()); }

  // Changes whenever the language, the table or the providers change, so
  // that shown texts know to refresh.
  std::uint64_t revision() const { return revision_; }

 private:
  TermTable table_;
  std::string current_ = "English";
  int currentIndex_ = -1;
  std::vector<ParameterProvider*> providers_;  // registration order
  std::set<std::string> reported_;  // "<language>/<term>" already logged as missing
  std::uint64_t revision_ = 0;
  bool loaded_ = false;
};

}  // namespace l10n
