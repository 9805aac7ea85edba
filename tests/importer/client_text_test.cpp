// The client file as a practice gets it: lines of any length read whole and numbered as the file
// numbers them, fields found past the ruler's columns only where the data type allows it; text in
// UTF-8 (with or without a byte-order mark), Windows-1252 or code page 437 read as characters of
// the suite's code page.
#include <gtest/gtest.h>

#include "tests/importer/import_fixture.h"

namespace tbimport {
namespace {

// Comma delimited: account in field 1, description 2, balance 3 (current) and 4 (prior).
const std::vector<SlotPositions> kCommaAccounts = {
    {1, 1, -99, -99, -99}, {2, 2, -99, -99, -99}, {4, 3, -99, 4, -99}};

// Feeds the importer account lists and checks what ends up in the accounts and how the lines
// appear in the listing.
class ClientTextTest : public ImportTest {
 protected:
  // Starts from an entity without accounts, so an account found afterwards was created by the
  // import. The format is written under the same data type as the options name; the two have to
  // agree for the run to use it.
  void Prepare(char dataType, const std::vector<SlotPositions>& format,
               const std::vector<std::string>& lines) {
    CreateEntity({});
    Options options;
    options.dataType = dataType;
    WriteOptions(options);
    WriteFormat(kKindAccounts, dataType, format);
    WriteClient(lines);
  }
  // The "Line #" heading of an entry: the line's number in the file and its first 77 characters.
  bool Heading(int number, const std::string& line) {
    // The line breaks on both sides make the match exact: the heading has to start its own line
    // and end after the 77th character, or at the end of a shorter line.
    return ListingHas("\r\nLine #" + std::to_string(number) + ":  " + line.substr(0, 77) + "\r\n");
  }
};

TEST_F(ClientTextTest, ALongCommaLineIsOneLineAndLinesKeepTheirNumbers) {
  // Line 2 holds "9999,Bogus,..." from its 255th character on; line 3 a description of 300.
  std::string head = "2000,Rent,250.00,200.00,";
  // The head is 24 characters long, so 230 blanks bring "9999" to the 255th character. A reader
  // that cut lines at 254 would take the rest as a complete line for account 9999.
  std::string rent = head + std::string(254 - head.size(), ' ') + "9999,Bogus,5.00,6.00";
  std::string longName(300, 'N');
  std::string office = "3000,\"" + longName + "\",30.00,40.00";
  // The x stands where the current balance belongs. This line has to be listed as number 5, which
  // holds only if the long lines count once and the blank one is counted.
  std::string bad = "4000,Bad amount,x,1.00";
  Prepare('C', kCommaAccounts, {"1000,Cash,100.00,90.00", rent, office, "", bad});

  tbtest::RunResult run = Import();
  ASSERT_EQ(run.exitCode, 0) << run.err;

  Account rentAccount = AccountOf("2000");
  EXPECT_DOUBLE_EQ(rentAccount.current, 250.00);
  EXPECT_DOUBLE_EQ(rentAccount.prior, 200.00);
  EXPECT_TRUE(EntityRecord("BA9999").empty()) << "the tail of a line is no account of its own";
  Account officeAccount = AccountOf("3000");
  EXPECT_EQ(officeAccount.description, longName.substr(0, 35));
  EXPECT_DOUBLE_EQ(officeAccount.current, 30.00) << "the amounts after a long description";
  EXPECT_DOUBLE_EQ(officeAccount.prior, 40.00);
  // The line is listed because its description was cut to 35 characters, but it is imported all
  // the same, with both amounts.
  EXPECT_TRUE(Heading(3, office)) << Listing();
  EXPECT_TRUE(ListingHas("* * " + longName + " TRUNCATED: Exceeds Maximum Field Length of 35"));
  EXPECT_TRUE(Heading(5, bad)) << "the blank line 4 counts too\n" << Listing();
  EXPECT_TRUE(ListingHas("* * LINE NOT IMPORTED: Field 'x' Does not pass edit"));
  EXPECT_TRUE(EntityRecord("BA4000").empty());
}

TEST_F(ClientTextTest, FixedColumnsEndAtTheRulersLastColumn) {
  // Account 1-10, balance 49-60, prior balance from 62 to the end of the line (no End).
  std::string reaching = Columns({{1, "2000"}, {49, "3.00"}, {62, "4.00"}, {255, "x"}});
  Prepare('F', {{1, 1, 10, -99, -99}, {4, 49, 60, 62, 0}},
          {Columns({{1, "1000"}, {49, "12.00"}, {62, "7.00"}, {256, "5000"}, {303, "99.00"}}),
           reaching});

  tbtest::RunResult run = Import();
  ASSERT_EQ(run.exitCode, 0) << run.err;

  Account first = AccountOf("1000");
  EXPECT_DOUBLE_EQ(first.current, 12.00);
  EXPECT_DOUBLE_EQ(first.prior, 7.00) << "what lies past column 255 is not read";
  EXPECT_TRUE(EntityRecord("BA5000").empty()) << "nor is it a line of its own";
  EXPECT_TRUE(Heading(2, reaching)) << Listing();
  EXPECT_TRUE(ListingHas("* * LINE NOT IMPORTED: Field '4.00")) << "column 255 is in the field";
  // The valid 3.00 does not save the line: one field that fails keeps the whole account out.
  EXPECT_TRUE(EntityRecord("BA2000").empty());
}

// ---- Code pages -----------------------------------------------------------------------------

// A name as each code page writes it, what the entity keeps (code page 437) and its characters.
struct Name {
  std::string utf8, cp1252, cp437;
  // Counted in characters and not in bytes. The UTF-8 form of the first name has 20 characters in
  // 21 bytes, and FixedLine needs the 20 to place the amounts.
  int characters;
};
// The literals are split after a hex escape because the escape takes in every hex digit that
// follows. Joined up, \xA4 and the f of "fts" would be read as one number.
const Name kUmlaut = {
    "Gesch\xC3\xA4"
    "ftsausstattung",
    "Gesch\xE4"
    "ftsausstattung",
    "Gesch\x84"
    "ftsausstattung",
    20};
const Name kAccents = {
    "Cr\xC3\xA9"
    "dit \xC3\xA0 recevoir",
    "Cr\xE9"
    "dit \xE0 recevoir",
    "Cr\x82"
    "dit \x85 recevoir",
    17};
// Code page 437 has no euro sign, so a question mark takes its place; Windows-1252 has it at 0x80.
const Name kEuro = {
    "R\xC3\xBC"
    "ckstellung \xE2\x82\xAC",
    "R\xFC"
    "ckstellung \x80",
    "R\x81"
    "ckstellung ?",
    14};
// Two characters in six bytes of UTF-8. They have to become two question marks, one for each
// character and not one for each byte.
const Name kKanji = {"\xE7\x8F\xBE\xE9\x87\x91", "??", "??", 2};
// With 41 characters it goes past the 35 a description keeps. Two of the characters before the cut
// take two bytes in UTF-8, so cutting at 35 bytes would lose two characters too many.
const Name kLong = {
    "Au\xC3\x9F"
    "erordentliche Aufwendungen f\xC3\xBC"
    "r Geb\xC3\xA4"
    "ude",
    "Au\xDF"
    "erordentliche Aufwendungen f\xFC"
    "r Geb\xE4"
    "ude",
    "Au\xE1"
    "erordentliche Aufwendungen f\x81"
    "r Geb\x84"
    "ude",
    41};

enum class CodePage { kUtf8, kUtf8WithMark, kWindows1252, kCp437 };

// Both UTF-8 variants share the same bytes: the mark belongs to the start of the file and not to a
// name, so the test adds it to the first line.
const std::string& Written(const Name& name, CodePage page) {
  if (page == CodePage::kWindows1252) return name.cp1252;
  if (page == CodePage::kCp437) return name.cp437;
  return name.utf8;
}

// A fixed-column line: account at 1, the name at 12, amounts at 48 and 62, placed by characters.
std::string FixedLine(const std::string& account, const Name& name, CodePage page,
                      const std::string& current, const std::string& prior = "") {
  // The account is filled to column 11 and the name to 36 characters, so the amounts fall at 48
  // and 62. In UTF-8 the bytes run further than the columns: after the first name the amount
  // starts at byte 49 but at character 48. A name may have at most 36 characters, as a negative
  // count would turn into a huge size; the 41-character name is therefore used in comma lines
  // only.
  std::string line = Columns({{1, account}}) + std::string(11 - account.size(), ' ');
  line += Written(name, page) + std::string(static_cast<std::size_t>(36 - name.characters), ' ');
  return line + Columns({{1, current}, {15, prior}});
}

// Account 1-10, description 12-46, balance 48-60 and prior year 62-74.
const std::vector<SlotPositions> kFixedNames = {
    {1, 1, 10, -99, -99}, {2, 12, 46, -99, -99}, {4, 48, 60, 62, 74}};

TEST_F(ClientTextTest, TextIsReadAsCharactersOfTheSuitesCodePage) {
  struct Variant {
    const char* title;
    CodePage page;
    char dataType;
  };
  for (const Variant& v :
       std::vector<Variant>{{"UTF-8, fixed", CodePage::kUtf8, 'F'},
                            {"UTF-8, comma", CodePage::kUtf8, 'C'},
                            {"UTF-8 with a mark, fixed", CodePage::kUtf8WithMark, 'F'},
                            {"UTF-8 with a mark, comma", CodePage::kUtf8WithMark, 'C'},
                            {"Windows-1252, fixed", CodePage::kWindows1252, 'F'},
                            {"Windows-1252, comma", CodePage::kWindows1252, 'C'},
                            {"code page 437, fixed", CodePage::kCp437, 'F'},
                            {"code page 437, comma", CodePage::kCp437, 'C'}}) {
    SCOPED_TRACE(v.title);
    auto w = [&](const Name& name) { return Written(name, v.page); };
    std::vector<std::string> lines;
    // Both layouts carry the same accounts and amounts, so one table of expected values serves
    // them. The amounts also vary their notation: a minus before or after, parentheses, and
    // thousands commas, which need quotes in the comma file.
    if (v.dataType == 'F') {
      lines = {FixedLine("1000", kUmlaut, v.page, "1,000.55", "2,390,617.78-"),
               FixedLine("1010", kAccents, v.page, "15.00"),
               FixedLine("1020", kEuro, v.page, "(20.00)"),
               FixedLine("1030", kKanji, v.page, "30.00", "1.50-")};
      Prepare('F', kFixedNames, lines);
    } else {
      lines = {"1000," + w(kUmlaut) + ",\"1,000.55\",2390617.78-",
               "1010,\"" + w(kAccents) + "\",15.00,", "1020," + w(kEuro) + ",(20.00),",
               "1030," + w(kKanji) + ",30.00,-1.50", "1040," + w(kLong) + ",1.00,"};
      Prepare('C', kCommaAccounts, lines);
    }
    if (v.page == CodePage::kUtf8WithMark) lines[0].insert(0, "\xEF\xBB\xBF");
    WriteClient(lines);
    // A byte such as 0x84 is a valid character in both Windows-1252 and code page 437, so the
    // bytes alone do not settle the page. The variable is set anew for each variant, so that 437
    // does not carry over to another.
    tree.setEnv("TB_CLIENTCP", v.page == CodePage::kCp437 ? "437" : "");

    ASSERT_EQ(Import().exitCode, 0);

    struct Expected {
      std::string account, description;
      double current, prior;
    };
    std::vector<Expected> expected = {{"1000", kUmlaut.cp437, 1000.55, -2390617.78},
                                      {"1010", kAccents.cp437, 15.00, 0},
                                      {"1020", kEuro.cp437, -20.00, 0},
                                      {"1030", kKanji.cp437, 30.00, -1.50}};
    // The cut is made on the converted text, one byte to a character, and ends with the G of the
    // last word.
    if (v.dataType == 'C') expected.push_back({"1040", kLong.cp437.substr(0, 35), 1.00, 0});
    for (const Expected& e : expected) {
      Account account = AccountOf(e.account);
      EXPECT_EQ(account.description, e.description) << e.account;
      EXPECT_DOUBLE_EQ(account.current, e.current) << e.account;
      EXPECT_DOUBLE_EQ(account.prior, e.prior) << e.account;
    }
    EXPECT_FALSE(ListingHas("LINE NOT IMPORTED")) << Listing();
    if (v.dataType == 'C') {
      // The entry is listed because its description was cut, and the listing shows the full 41
      // characters, already in code page 437.
      EXPECT_TRUE(Heading(5, "1040," + kLong.cp437 + ",1.00,")) << "the listing shows characters";
    }
  }
}

}  // namespace
}  // namespace tbimport
