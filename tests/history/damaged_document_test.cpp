// radadovur-cli history and hits on a folder where one day's result document is damaged: the
// command names the document and its line and fails, and the files made from that day keep
// their bytes, as for a document that cannot be read at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "common/text_file.h"
#include "history/result_document.h"
#include "support/history_fixture.h"
#include "support/run_cli.h"
#include "support/temp_folder.h"

namespace radadovur::testing {
namespace {

namespace fs = std::filesystem;

// Where line `tag` (its first occurrence) starts, and its length without CR LF.
std::pair<size_t, size_t> LineOf(const std::string& doc, const std::string& tag) {
  // Searching for CR LF before the quoted tag finds a line that follows another line. Adding 2
  // steps past the CR LF to the line's opening quote.
  const size_t at = doc.find("\r\n\"" + tag + "\"") + 2;
  // The length runs up to the next CR LF, so it counts the line's bytes without its end.
  return {at, doc.find("\r\n", at) - at};
}

// One way to damage the document: a label for failure messages, the 1-based line the command must
// name, and an edit made to the document text in place.
struct Damage {
  const char* what;
  int line;  // the line the failure names
  std::function<void(std::string& doc)> make;
};

// The document's lines: 1 DY, 2 PL, 3 RC, 4 RR, 5.. HS (16 runners), 21 Q1, 22 AT, ... KK.
const Damage kDamages[] = {
    {"the first RC line cut in half", 3,
     [](std::string& doc) {
       // Keeps the first half of the first RC line and its CR LF, so a 20-byte line keeps 10 bytes
       // and the line is left short.
       const auto [at, length] = LineOf(doc, "RC");
       doc.erase(at + length / 2, length - length / 2);
     }},
    {"the document cut inside a line", 5, [](std::string& doc) { doc.resize(LineOf(doc, "HS").first + 20); }},
    {"a byte put in (a comma)", 5, [](std::string& doc) { doc.insert(LineOf(doc, "HS").first + 4, ","); }},
    {"a byte taken out (a closing quote)", 3, [](std::string& doc) { doc.erase(LineOf(doc, "RC").first + 3, 1); }},
    {"CR LF inside a line", 5,
     [](std::string& doc) {
       const auto [at, length] = LineOf(doc, "HS");
       doc.insert(at + length / 2, "\r\n");
     }},
    {"a tag overwritten", 5, [](std::string& doc) { doc[LineOf(doc, "HS").first + 1] = 'X'; }},
    {"a quote lost", 22, [](std::string& doc) { doc.erase(LineOf(doc, "AT").first, 1); }},
};

class DamagedDocumentTest : public ::testing::Test {
 protected:
  // Each test calls this again at the start of every damage's iteration, so each damage begins
  // from a sound folder. The made files are then overwritten with "earlier\r\n", so a command that
  // rewrites them shows.
  void SetUp() override {
    // Removing TEKICHU drops the document broken in the previous iteration before the days are
    // written again.
    fs::remove_all(app_ + "TEKICHU");
    fs::create_directories(app_ + "SOKUDO");
    WriteDaysAroundTheBrokenOne(app_);
    for (const char* name : kMade)
      ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), app_ + name, "earlier\r\n").ok());
  }
  // A file that cannot be read compares as "<unreadable>", so the expectation fails showing that
  // value.
  std::string Read(const char* name) const {
    return common::ReadWholeFile(common::SystemEnv(), app_ + name).value_or("<unreadable>");
  }
  void Break(const Damage& damage) {
    const std::string path = app_ + "TEKICHU/" + kBrokenKey + "lupRCM.txt";
    std::string doc = common::ReadWholeFile(common::SystemEnv(), path).value_or("");
    // The document must pass the check before the edit, so any failure afterwards comes from the
    // damage alone.
    ASSERT_TRUE(history::CheckResultDocument(path, doc).ok());
    damage.make(doc);
    ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), path, doc).ok());
  }
  // The folder path is single-quoted so the shell passes it as one argument.
  CliResult Run(const char* command) const { return RunCli(std::string(command) + " '" + app_ + "'"); }
  // The failure names the document and the line.
  static void ExpectNamed(const CliResult& r, const Damage& damage) {
    // The command must exit with 1, and its output must hold the document's name followed by the
    // Japanese "line N" phrase with the damage's line number.
    EXPECT_EQ(r.exit_code, 1) << damage.what << r.out;
    EXPECT_NE(r.out.find(std::string(kBrokenKey) + "lupRCM.txt の " + std::to_string(damage.line) + " 行目"),
              std::string::npos)
        << damage.what << r.out;
  }

  // The files the commands make from the days; each test checks whether these still hold the
  // "earlier" bytes.
  static constexpr const char* kMade[] = {"SOKUDO/HR20240922.csv", "SOKUDO/HR20240921.csv", "SOKUDO/RACEID.txt",
                                          "TEKICHU/ATARILIST.txt"};
  // folder_ is declared before app_ so that it is constructed first, because app_ is initialised
  // from its path.
  TempFolder folder_{"rdv_damaged_document"};
  std::string app_ = folder_.app_path();
};

TEST_F(DamagedDocumentTest, HistoryNamesTheLineAndKeepsTheSpeedFilesOfThatDate) {
  // Each damage is run on a fresh folder: history must fail on the broken day and leave that day's
  // speed file and RACEID.txt as they were.
  for (const Damage& damage : kDamages) {
    SetUp();
    Break(damage);
    const CliResult history = Run("history");
    ExpectNamed(history, damage);
    EXPECT_EQ(Read("SOKUDO/HR20240922.csv"), "earlier\r\n") << damage.what;
    EXPECT_EQ(Read("SOKUDO/RACEID.txt"), "earlier\r\n") << damage.what;
    // The sound day's speed file is checked only for holding one line.
    EXPECT_EQ(common::SplitLines(Read("SOKUDO/HR20240921.csv")).size(), 1u) << damage.what;  // a sound day
  }
}

TEST_F(DamagedDocumentTest, HitsNamesTheLineAndKeepsTheHitListFile) {
  // hits must fail in the same way and leave the hit list file as it was.
  for (const Damage& damage : kDamages) {
    SetUp();
    Break(damage);
    const CliResult hits = Run("hits");
    ExpectNamed(hits, damage);
    EXPECT_EQ(Read("TEKICHU/ATARILIST.txt"), "earlier\r\n") << damage.what;
  }
}

TEST(ResultDocumentTest, LinesAreCheckedForTheirTagsItemCountsAndLineEnds) {
  // A one-race document that must pass the check; several cases below are built from it.
  const std::string sound = LupDocument({PlainRace(1, 2)});
  struct Case {
    const char* what;
    std::string bytes;
    const char* named;  // a part of the failure; nullptr: sound
  };
  const Case cases[] = {
      {"a whole document", sound, nullptr},
      {"an empty document", "", nullptr},
      {"a listing line of either length",
       "\"PSH1\",\"1\",\"1-2-3\"\r\n\"PSF7\",\"21\",\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\"\r\n"
       "\"ATQ4\"\r\n\"MUJ6\",\"12\",\"\"\r\n\"PL\",\"1\",\"4\",,\"7\",\"11\"\r\n",
       nullptr},
      {"a payout line whose kind has other items", "\"KK\",\"5\",\"1-2\",\"400\"\r\n", "項目数が 4 です（12 のはず）"},
      {"a tag the document never holds", "\"CM\",\"1\",\"x\"\r\n", "\"CM\""},
      {"a listing place past its tier", "\"MUH7\",\"7\",\"1-2\"\r\n", "\"MUH7\""},
      {"a listing line of neither length", "\"PSJ2\",\"9\",\"1-2-3\",\"\",\"\"\r\n", "（3 か 9 のはず）"},
      {"too many horses in a group", "\"Q1\",\"1\",\"2\",\"3\",\"4\",\"5\",\"6\"\r\n", "1～6 のはず"},
      {"an empty line", sound + "\r\n", "の 13 行目"},
      {"a lone LF", "\"DY\",\"1\",\"2024\n0922\"\r\n", "3 番目の項目の中に改行があります"},
      {"a bare text", "\"DY\",\"1\",20240922x\r\n", "3 番目の項目が引用符で囲まれていません"},
      {"no line end at the end", sound.substr(0, sound.size() - 2), "行末（CR LF）がない"},
  };
  for (const Case& c : cases) {
    // The path is passed so that the failure message can name it.
    const common::Status s = history::CheckResultDocument("T/x.txt", c.bytes);
    if (!c.named) {
      EXPECT_TRUE(s.ok()) << c.what << ": " << s.ToString();
      continue;
    }
    // Each failing case must give a corruption status whose text holds both the path and the
    // case's fragment.
    EXPECT_TRUE(s.IsCorruption()) << c.what;
    EXPECT_NE(s.ToString().find("T/x.txt"), std::string::npos) << c.what << ": " << s.ToString();
    EXPECT_NE(s.ToString().find(c.named), std::string::npos) << c.what << ": " << s.ToString();
  }
}

}  // namespace
}  // namespace radadovur::testing
