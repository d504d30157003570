#pragma once
// A table of terms with one translation per language, read from a CSV file
// (UTF-8, comma-separated, RFC 4180 quoting: a field in double quotes may
// hold commas, line breaks and doubled quotes ""). The first row names the
// columns: "Term" and then one language per column, by its name:
//
//   Term,English,Chinese,Russian
//   PlayerText,Player,玩家,Игрок
//   # a line whose first field starts with '#' is a comment
//
// Blank lines are skipped; an empty cell means "no translation". A row with
// fewer cells than languages keeps them, the rest empty, and is noted in
// faults(). A term listed twice keeps its last row.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace l10n {

class TermTable {
 public:
  // Parses the file's text; none and a message naming the line when the
  // header is missing or broken. A broken row below it is left out and
  // named in faults().
  static std::optional<TermTable> Parse(std::string_view csv, std::string& error);
  const std::vector<std::string>& faults() const { return faults_; }

  const std::vector<std::string>& languages() const { return languages_; }
  // Index of a language by its exact name, or -1.
  int LanguageIndex(std::string_view name) const;
  // The translation of a term, or none when the term is not listed or its
  // cell is empty.
  const std::string* Find(std::string_view term, int languageIndex) const;
  std::size_t size() const { return terms_.size(); }  // terms
  std::vector<std::string_view> Terms() const;        // every term, in byte order

 private:
  std::vector<std::string> languages_;
  std::map<std::string, std::vector<std::string>, std::less<>> terms_;  // term -> one cell per language
  std::vector<std::string> faults_;  // rows left out or cut short, by line
};

}  // namespace l10n
