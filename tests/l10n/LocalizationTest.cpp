// The localisation layer: the term table file, languages by name, missing
// terms, and parameters that registered providers answer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/Log.h"
#include "engine/Text.h"
#include "l10n/L10nTypes.h"
#include "l10n/Localization.h"
#include "l10n/LocalizedText.h"
#include "l10n/ParameterProvider.h"
#include "l10n/TermTable.h"
#include "support/WorldFixture.h"

namespace {

using l10n::Localization;
using l10n::TermTable;

TEST(TermTable, ReadsQuotedCellsCommentsAndLineEndings) {
  // Begins with a UTF-8 byte order mark, which must not become part of the first header cell, and
  // mixes CRLF with plain LF line endings.
  const std::string csv =
      "\xEF\xBB\xBFTerm,English,Russian\r\n"
      "# a comment\r\n"
      "\r\n"
      "Hello,\"Hello, you\",Привет\r\n"
      "Quote,\"She said \"\"go\"\"\",\r\n"
      "Lines,\"one\ntwo\",\"\"\n"
      "Short,Only English\n";
  std::string error;
  auto table = TermTable::Parse(csv, error);
  ASSERT_TRUE(table) << error;
  EXPECT_EQ(table->languages(), (std::vector<std::string>{"English", "Russian"}));
  // Hello, Quote, Lines and Short; the comment and the blank line are not counted. The line break
  // inside the quoted cell of Lines does not start a new row.
  EXPECT_EQ(table->size(), 4u);
  EXPECT_EQ(*table->Find("Hello", 0), "Hello, you");
  EXPECT_EQ(*table->Find("Hello", 1), "Привет");
  EXPECT_EQ(*table->Find("Quote", 0), "She said \"go\"");
  EXPECT_EQ(table->Find("Quote", 1), nullptr);  // an empty cell is no translation
  EXPECT_EQ(*table->Find("Lines", 0), "one\ntwo");
  // Find answers null alike for a cell the row never reached, an unknown term and a language index
  // past the last column, so callers need only one check.
  EXPECT_EQ(table->Find("Short", 1), nullptr);
  EXPECT_EQ(table->Find("Nothing", 0), nullptr);
  EXPECT_EQ(table->Find("Hello", 2), nullptr);
}

TEST(TermTable, RefusesAMissingOrBrokenHeaderNamingTheLine) {
  // A bad header yields no table at all, unlike a bad row, which is only reported. Languages are
  // numbered from 1 in the message, so the second English is language 2.
  struct Case {
    const char* csv;
    const char* error;
  } cases[] = {
      {"", "no header row (Term,<language>,...)"},
      {"Key,English\n", "line 1: the header must be Term,<language>,..."},
      {"Term\n", "line 1: the header must be Term,<language>,..."},
      {"Term,English,English\n", "line 1: language 2 is empty or named twice"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(TermTable::Parse(c.csv, error)) << c.csv;
    EXPECT_EQ(error, c.error) << c.csv;
  }
}

// A broken row costs only itself: the rows around it load, and the fault
// names its line.
TEST(TermTable, LeavesOutABrokenRowAndKeepsTheRest) {
  // An unclosed quote takes in everything up to the end of the text, so no later row can be saved,
  // and the fault names the line where the quote opened. The other faults end with their own row.
  struct Case {
    const char* csv;
    const char* fault;
    bool lastKept;  // the row after the broken one loads
  } cases[] = {
      {"Term,English\nA,\"open\n\nB,b\n", "line 3: a quoted field is not closed; the rest is left out", false},
      {"Term,English\nA,x\"y\"\nZ,z\n", "line 3: a quote inside an unquoted field; the row is left out", true},
      {"Term,English\nA,\"x\"y\nZ,z\n", "line 3: text after a closing quote; the row is left out", true},
      {"Term,English\n\nA,a,b\nZ,z\n", "line 4: more cells than languages; the row is left out", true},
      {"Term,English\n,a\nZ,z\n", "line 3: a row without a term; the row is left out", true},
  };
  for (const Case& c : cases) {
    std::string error;
    // A good row first (line 2), then the case's rows from line 3 on.
    const auto table = TermTable::Parse(std::string("Term,English\nFirst,1\n") + (c.csv + 13), error);
    ASSERT_TRUE(table) << c.csv;
    EXPECT_EQ(table->faults(), (std::vector<std::string>{c.fault})) << c.csv;
    EXPECT_NE(table->Find("First", 0), nullptr) << c.csv;
    EXPECT_EQ(table->Find("A", 0), nullptr) << c.csv;
    EXPECT_EQ(table->Find("Z", 0) != nullptr, c.lastKept) << c.csv;
  }
}

// A table cut mid-row (a file truncated, a row missing its last cells) keeps
// what it has and says which row, once, when it is loaded.
TEST(TermTable, ARowCutShortIsKeptAndLogged) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("darts_terms_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Localization");
  // The stream is a temporary, so the file is written out and closed at the end of this statement,
  // before Load reads it. The last row stops after its second cell, without a line break.
  std::ofstream(dir / "Localization" / "Terms.csv") << "Term,English,Chinese,Russian\nPlayerText,Player,玩家,Игрок\nWinText,Win";
  engine::LogCapture log;
  engine::Resources resources(dir);
  l10n::Localization loc;
  EXPECT_TRUE(loc.Load(resources, "Localization/Terms"));
  std::filesystem::remove_all(dir);
  // The term itself counts as a cell: WinText and Win are 2 of the 4 columns. A short row is
  // logged but does not make Load fail.
  EXPECT_EQ(log.Count("Localization: Localization/Terms: line 3: the row of \"WinText\" is cut short (2 of 4 cells; "
                      "no Chinese, Russian)"),
            1);
  EXPECT_EQ(log.Lines().size(), 1u);
}

// Answers one parameter with a value the test sets.
class TestParameters : public l10n::ParameterProvider {
  ENGINE_BEHAVIOUR(TestParameters)
 public:
  // Tests change both fields after the provider has registered, and the new values apply at the
  // next look-up because nothing is copied here.
  std::string name = "SWITCH_PLAYER_INDEX";
  std::string value = "Player_2";
  std::optional<std::string> GetParameterValue(std::string_view ParamName) override {
    // The comparison is exact, including case. An empty optional means "not mine" and lets the
    // next provider be asked, whereas an empty string would count as an answer.
    if (ParamName == name) return value;
    return std::nullopt;
  }
};

class LocalizationTest : public test::WorldFixture {
 protected:
  Localization& loc() { return Localization::Of(world); }
};

TEST_F(LocalizationTest, ShippedTableTranslatesATermInEachLanguage) {
  EXPECT_EQ(loc().currentLanguage(), "English");
  struct Case {
    const char* language;
    const char* player;
    const char* bust;
  } cases[] = {{"English", "Player", "Bust"}, {"Chinese", "玩家", "爆分"}, {"Russian", "Игрок", "Перебор"}};
  for (const Case& c : cases) {
    // Choosing the language that is already current, as the first case does, counts as success
    // too.
    ASSERT_TRUE(loc().SetCurrentLanguage(c.language));
    EXPECT_EQ(loc().currentLanguage(), c.language);
    EXPECT_EQ(loc().Translate("PlayerText"), c.player);
    EXPECT_EQ(loc().Translate("BombText"), c.bust);
  }
}

TEST_F(LocalizationTest, EveryShippedTermHasAllThreeLanguages) {
  const TermTable& table = loc().table();
  ASSERT_EQ(table.languages(), (std::vector<std::string>{"English", "Chinese", "Russian"}));
  EXPECT_GE(table.size(), 20u);
  // Find returns null for an empty cell, so a term left blank in one language fails here and is
  // named in the message.
  for (std::string_view term : table.Terms())
    for (int language = 0; language < 3; ++language)
      EXPECT_NE(table.Find(term, language), nullptr) << term << " in " << table.languages()[language];
}

TEST_F(LocalizationTest, UnknownLanguageIsRefusedAndTheCurrentOneStays) {
  loc().SetCurrentLanguage("Russian");
  engine::LogCapture log;
  EXPECT_FALSE(loc().SetCurrentLanguage("Klingon"));
  EXPECT_FALSE(loc().SetCurrentLanguage("russian"));  // names are exact
  EXPECT_EQ(loc().currentLanguage(), "Russian");
  EXPECT_TRUE(log.Contains("Localization: unknown language 'Klingon'"));
}

TEST_F(LocalizationTest, AMissingTermShowsItsNameAndIsLoggedOncePerLanguage) {
  // Four look-ups give two log lines: repeats within a language are silent, and a change of
  // language makes the term reportable again. As English lacks the term too, its name is shown in
  // both languages.
  engine::LogCapture log;
  EXPECT_EQ(loc().Translate("NoSuchTerm"), "NoSuchTerm");
  EXPECT_EQ(loc().Translate("NoSuchTerm"), "NoSuchTerm");
  EXPECT_EQ(log.Count("Localization: no translation of 'NoSuchTerm' in English"), 1);
  loc().SetCurrentLanguage("Chinese");
  EXPECT_EQ(loc().Translate("NoSuchTerm"), "NoSuchTerm");
  EXPECT_EQ(log.Count("Localization: no translation of 'NoSuchTerm' in Chinese"), 1);
  EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(LocalizationTest, ATermMissingFromALanguageShowsItsEnglishOnce) {
  std::string error;
  // The Chinese cell is empty, which counts as missing, so the English text stands in for it. The
  // Russian cell shows that the fallback works per term and language.
  auto table = TermTable::Parse("Term,English,Chinese,Russian\nHello,Hello,,Привет\n", error);
  ASSERT_TRUE(table);
  loc().SetTable(std::move(*table));
  ASSERT_TRUE(loc().SetCurrentLanguage("Chinese"));
  engine::LogCapture log;
  EXPECT_EQ(loc().Translate("Hello"), "Hello");
  EXPECT_EQ(loc().Translate("Hello"), "Hello");
  EXPECT_EQ(log.Count("Localization: no translation of 'Hello' in Chinese; English is shown"), 1);
  EXPECT_EQ(log.Lines().size(), 1u);
  ASSERT_TRUE(loc().SetCurrentLanguage("Russian"));
  EXPECT_EQ(loc().Translate("Hello"), "Привет");
}

TEST_F(LocalizationTest, ProviderAnswersParametersUntilItUnregisters) {
  auto& provider = world.CreateObject("LocalizeParameters").Add<TestParameters>();
  // Adding the component to an active object registers it at once; no frame is needed.
  EXPECT_EQ(loc().providerCount(), 1);
  EXPECT_EQ(loc().Expand("Next: {[SWITCH_PLAYER_INDEX]}!"), "Next: Player_2!");
  // Unanswered names, lower case and broken syntax stay as written.
  EXPECT_EQ(loc().Expand("{[switch_player_index]} {[OTHER]} {[SWITCH_PLAYER_INDEX] {[]} {["),
            "{[switch_player_index]} {[OTHER]} {[SWITCH_PLAYER_INDEX] {[]} {[");
  // The outer braces are ordinary text: the marker begins at the second brace, and only the marker
  // is replaced.
  EXPECT_EQ(loc().Expand("{{[SWITCH_PLAYER_INDEX]}}"), "{Player_2}");
  // The code's own look-ups are plain: parameters are not expanded.
  EXPECT_EQ(loc().Translate("SwitchPlayerText"), "{[SWITCH_PLAYER_INDEX]}: turn over");

  // Registration follows the enabled state, so switching the object off and on again removes and
  // restores the provider. With no provider left, the marker stays readable in the text instead of
  // vanishing.
  provider.object().SetActive(false);  // disabled: unregistered
  EXPECT_EQ(loc().providerCount(), 0);
  EXPECT_EQ(loc().Expand("Next: {[SWITCH_PLAYER_INDEX]}!"), "Next: {[SWITCH_PLAYER_INDEX]}!");
  provider.object().SetActive(true);
  EXPECT_EQ(loc().Expand("{[SWITCH_PLAYER_INDEX]}"), "Player_2");
  // The provider is gone as soon as Destroy returns. The look-up below runs without a frame in
  // between, so it must not reach the destroyed object.
  world.Destroy(provider.object());
  EXPECT_EQ(loc().Expand("{[SWITCH_PLAYER_INDEX]}"), "{[SWITCH_PLAYER_INDEX]}");
}

TEST_F(LocalizationTest, FirstRegisteredProviderThatAnswersWins) {
  auto& first = world.CreateObject("A").Add<TestParameters>();
  auto& second = world.CreateObject("B").Add<TestParameters>();
  second.value = "Player_1";
  second.name = "WINNER_PLAYER_INDEX";
  first.value = "Player_2";
  // The first provider declines WINNER_PLAYER_INDEX, so the search goes on to the second.
  EXPECT_EQ(loc().Expand("{[WINNER_PLAYER_INDEX]}/{[SWITCH_PLAYER_INDEX]}"), "Player_1/Player_2");
  // Now both providers answer to the same name, and the one registered first wins with Player_2.
  second.name = "SWITCH_PLAYER_INDEX";
  EXPECT_EQ(loc().Expand("{[SWITCH_PLAYER_INDEX]}"), "Player_2");
}

TEST_F(LocalizationTest, SceneTextShowsItsTermExpandedAndFollowsTheLanguage) {
  auto& provider = world.CreateObject("LocalizeParameters").Add<TestParameters>();
  provider.value = "Player_1";
  engine::SceneObject& label = world.CreateObject("SwitchText");
  auto& text = label.Add<engine::Text>();
  // The build bracket lets Term be set before the component first shows its text; the result is
  // checked right after EndBuild, with no frame run.
  world.BeginBuild();
  label.Add<l10n::LocalizedText>().Term = "SwitchPlayerText";
  world.EndBuild();
  EXPECT_EQ(text.text, "Player_1: turn over");

  loc().SetCurrentLanguage("Russian");
  // A change of language reaches texts already on show by the next frame, without switching the
  // label off and on.
  Frames(1);
  EXPECT_EQ(text.text, "Player_1: ход окончен");

  // Values are read when the text is shown: showing it again picks up a new one.
  provider.value = "Player_2";
  // Changing a provider's value notifies nobody, so the old text stays even after a frame. Code
  // that changes a value must have the label shown again, as the next lines do.
  Frames(1);
  EXPECT_EQ(text.text, "Player_1: ход окончен");
  label.SetActive(false);
  label.SetActive(true);
  EXPECT_EQ(text.text, "Player_2: ход окончен");

  // A provider that drops out does refresh the text: by the next frame the marker stands
  // unexpanded, though the label was not touched.
  provider.SetEnabled(false);
  Frames(1);
  EXPECT_EQ(text.text, "{[SWITCH_PLAYER_INDEX]}: ход окончен");
}

TEST_F(LocalizationTest, SceneFilesNameTheTextBehaviour) {
  const char* scene = R"({"objects": [{"name": "Label", "behaviours": [
      {"type": "Text", "fontSize": 48},
      {"type": "LocalizedText", "Term": "PlayerText"}]}]})";
  l10n::RegisterL10nTypes(world.types());
  // Set before the load, so the label gets the Chinese text as it is built and no frame is needed.
  loc().SetCurrentLanguage("Chinese");
  const auto result = world.LoadSceneText(scene, "Test.json");
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(world.Find("Label")->Get<engine::Text>()->text, "玩家");
}

TEST(LocalizationLoad, AMissingOrBrokenTableIsLoggedAndTermsShowTheirNames) {
  // Builds its own world instead of using the fixture, because the data folder must point to a
  // missing place before the localisation first loads its table.
  engine::ManualClock clock;
  engine::WorldConfig config;
  config.realClock = &clock;
  config.dataDir = DARTS_DATA_DIR "/NoSuchFolder";
  // Has to exist before Localization::Of, which loads the table and logs that it is missing.
  engine::LogCapture log;
  engine::World world(config);
  Localization& loc = Localization::Of(world);
  EXPECT_TRUE(log.Contains("Localization: no term table at 'Localization/Terms'"));
  EXPECT_EQ(loc.Translate("PlayerText"), "PlayerText");
  std::string error;
  // The new table has no English column, so the current language cannot stay as it was and moves
  // to the first one the table offers.
  loc.SetTable(*TermTable::Parse("Term,Chinese\nA,甲\n", error));
  EXPECT_EQ(loc.currentLanguage(), "Chinese");  // the table's first language
  EXPECT_EQ(loc.Translate("A"), "甲");
}

}  // namespace
