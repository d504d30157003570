/*
 * Turns CSV text into a lookup from a term and a language index to a translation. SplitRows cuts
 * the text into rows tagged with their starting line; Parse drops comment rows, takes the first
 * remaining row as the header and files the others under their term. A problem in the header ends
 * the parse with an error, while problems in single rows gather in faults_ without ending it.
 * LanguageIndex yields the index that Find takes, and Find hands out pointers into the table.
 */
#include "l10n/TermTable.h"

namespace l10n {

namespace {

// Splits CSV text into rows of fields. A row with broken quoting is left
// out, with a message naming its line in `faults`; an unclosed quote loses
// the rest of the text from its row on.
void SplitRows(std::string_view text, std::vector<std::pair<int, std::vector<std::string>>>& rows,
               std::vector<std::string>& faults) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // UTF-8 byte order mark
  std::vector<std::string> row;
  std::string field;
  bool quoted = false;      // inside a quoted field
  bool wasQuoted = false;   // the current field was quoted
  bool rowHasData = false;  // the row has a character or a separator
  int line = 1, rowLine = 1;
  auto endField = [&] {
    row.push_back(std::move(field));
    // A moved-from string has no specified content, so it is cleared before the next field is
    // built.
    field.clear();
    wasQuoted = false;
  };
  auto endRow = [&] {
    // A blank line never sets rowHasData and adds no row. A line holding just a comma does, and
    // gives two empty fields.
    if (rowHasData) {
      endField();
      rows.emplace_back(rowLine, std::move(row));
    }
    row.clear();
    field.clear();
    rowHasData = false;
    wasQuoted = false;
  };
  // Drops the row under way up to the end of its line.
  auto skipRow = [&](std::size_t& i, const char* why) {
    faults.push_back("line " + std::to_string(line) + ": " + why + "; the row is left out");
    while (i < text.size() && text[i] != '\n') ++i;
    row.clear();
    field.clear();
    rowHasData = false;
    wasQuoted = false;
    // i now rests on the line break, which the outer loop's ++i steps over, so the line is counted
    // here.
    rowLine = ++line;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"') {
        // Inside quotes a doubled quote stands for one: "a""b" gives a"b. Skipping the second
        // keeps it from closing the field.
        if (i + 1 < text.size() && text[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        if (c == '\n') ++line;
        field += c;
      }
      continue;
    }
    switch (c) {
      case '"':
        if (!field.empty() || wasQuoted) {
          skipRow(i, "a quote inside an unquoted field");
          break;
        }
        // An empty quoted field leaves `field` empty, so wasQuoted is what records it.
        quoted = wasQuoted = rowHasData = true;
        break;
      case ',':
        endField();
        rowHasData = true;
        break;
      // Dropped outside quotes, so CRLF and LF files give the same fields; inside quotes it is
      // kept.
      case '\r':
        break;
      case '\n':
        endRow();
        rowLine = ++line;
        break;
      default:
        if (wasQuoted) {
          skipRow(i, "text after a closing quote");
          break;
        }
        field += c;
        rowHasData = true;
    }
  }
  if (quoted) {
    // By now `line` has run on to the end of the text; rowLine still names where the row began.
    faults.push_back("line " + std::to_string(rowLine) + ": a quoted field is not closed; the rest is left out");
    return;
  }
  // The last row may lack a line break. After one, this call finds no data and adds nothing.
  endRow();
}

}  // namespace

std::optional<TermTable> TermTable::Parse(std::string_view csv, std::string& error) {
  std::vector<std::pair<int, std::vector<std::string>>> rows;
  std::vector<std::string> faults;
  SplitRows(csv, rows, faults);
  // Done before the header is picked, so comments may stand above it.
  std::erase_if(rows, [](const auto& r) { return !r.second.empty() && r.second[0].starts_with('#'); });
  if (rows.empty()) {
    error = "no header row (Term,<language>,...)";
    return std::nullopt;
  }
  const auto& header = rows.front().second;
  if (header.size() < 2 || header[0] != "Term") {
    error = "line " + std::to_string(rows.front().first) + ": the header must be Term,<language>,...";
    return std::nullopt;
  }
  TermTable table;
  table.faults_ = std::move(faults);
  for (std::size_t i = 1; i < header.size(); ++i) {
    // Compared with the columns already taken: for Term,English,English the message names language
    // 2.
    if (header[i].empty() || table.LanguageIndex(header[i]) >= 0) {
      error = "line " + std::to_string(rows.front().first) + ": language " + std::to_string(i) +
              " is empty or named twice";
      return std::nullopt;
    }
    table.languages_.push_back(header[i]);
  }
  for (std::size_t r = 1; r < rows.size(); ++r) {
    auto& [line, cells] = rows[r];
    // A broken row costs only itself.
    if (cells[0].empty()) {
      table.faults_.push_back("line " + std::to_string(line) + ": a row without a term; the row is left out");
      continue;
    }
    if (cells.size() > header.size()) {
      table.faults_.push_back("line " + std::to_string(line) + ": more cells than languages; the row is left out");
      continue;
    }
    if (cells.size() < header.size()) {
      // Kept, with its missing cells empty; a table cut mid-row shows here.
      std::string missing;
      // With the header Term,English,Chinese,Russian, the row PlayerText,Player gives "Chinese,
      // Russian" and 2 of 4 cells.
      for (std::size_t i = cells.size(); i < header.size(); ++i) missing += (missing.empty() ? "" : ", ") + header[i];
      table.faults_.push_back("line " + std::to_string(line) + ": the row of \"" + cells[0] + "\" is cut short (" +
                                std::to_string(cells.size()) + " of " + std::to_string(header.size()) +
                                " cells; no " + missing + ")");
    }
    // Sized by the header, not the row, so a stored term has a cell for each language and Find can
    // index it. Cell 0 is the term, hence the shift by one.
    std::vector<std::string> translations(table.languages_.size());
    for (std::size_t i = 1; i < cells.size(); ++i) translations[i - 1] = std::move(cells[i]);
    table.terms_[cells[0]] = std::move(translations);
  }
  return table;
}

int TermTable::LanguageIndex(std::string_view name) const {
  for (std::size_t i = 0; i < languages_.size(); ++i)
    if (languages_[i] == name) return static_cast<int>(i);
  return -1;
}

// The views point into the map's keys, so they must not outlive the table.
std::vector<std::string_view> TermTable::Terms() const {
  std::vector<std::string_view> names;
  names.reserve(terms_.size());
  for (const auto& [term, cells] : terms_) names.emplace_back(term);
  return names;
}

const std::string* TermTable::Find(std::string_view term, int languageIndex) const {
  // The -1 of LanguageIndex ends here too, so its result can be passed on untested.
  if (languageIndex < 0 || static_cast<std::size_t>(languageIndex) >= languages_.size()) return nullptr;
  const auto it = terms_.find(term);
  if (it == terms_.end()) return nullptr;
  const std::string& cell = it->second[static_cast<std::size_t>(languageIndex)];
  return cell.empty() ? nullptr : &cell;
}

}  // namespace l10n
