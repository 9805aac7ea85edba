// The engine's routines in-process: field checks and normalisation, comma fields, packed
// decimal, amounts and rounding, report lines, text lines and tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <regex>

#include "importer/ExceptionsListing.h"
#include "importer/FieldText.h"
#include "importer/RecordFile.h"
#include "importer/TextFiles.h"
#include "platform/dos/dos.h"
#include "tests/support/dos_tree.h"

namespace {

// Month and day carry no leading zero, so the longest date, such as 12/31/29, just fills the eight
// bytes.
TEST(ImportDateTest, ReadsAsMonthDayTwoDigitYearAndFitsTheEntrysField) {
  std::string date = ImportDateText();
  EXPECT_LE(date.size(), 8u) << date;
  std::smatch parts;
  ASSERT_TRUE(std::regex_match(date, parts,
                               std::regex(R"(([1-9]|1[0-2])/([1-9]|[12][0-9]|3[01])/([0-9]{2}))")))
      << date;
  std::time_t now = std::time(nullptr);
  // tm_year counts from 1900, so the remainder by 100 gives the two digits: 126 gives 26.
  EXPECT_EQ(std::stoi(parts[3].str()), std::localtime(&now)->tm_year % 100);
}

// ValidateField rewrites the text in place and returns 0 when it accepts it, 1 when it refuses it.
// The type letter chooses the check and the padding.
TEST(ValidateFieldTest, EachTypeChecksAndNormalisesItsText) {
  struct Case {
    std::string text, type;
    int maxLength;
    std::string validList;
    bool upperCase;
    int result;
    std::string normalised;  // when the result is 0
  };
  // In the amount types every negative notation becomes a leading minus, and commas, dollar and
  // plus signs go. Blanks on the left fill an amount up to maxLength, but a longer one is not
  // refused for it: -1234.56 has 8 characters and passes with 7. Type T fills digits with zeros
  // (12 gives 00012) and other codes with blanks (A1 gives three blanks and A1). Type V compares
  // whole list items after raising the case, so a lone comma fails although the list contains
  // commas.
  const std::vector<Case> cases = {
      {"(1,234.50)", "D", 7, "", false, 0, "-1234.50"},
      {"1,234.50-", "D", 7, "", false, 0, "-1234.50"},
      {"1234.50CR", "D", 7, "", false, 0, "-1234.50"},
      {"12.00DR", "D", 6, "", false, 0, "-12.00"},
      {"12.00DB", "N", 7, "", false, 0, " -12.00"},
      {"<5>", "D", 2, "", false, 0, "-5"},
      {"[5]", "D", 2, "", false, 0, "-5"},
      {"- 12", "D", 3, "", false, 0, "-12"},
      {"$+45.10", "D", 5, "", false, 0, "45.10"},
      {"45.10+", "D", 5, "", false, 0, "45.10"},
      {"42", "D", 7, "", false, 0, "     42"},
      // Plain amounts (a "-" or a digit, then digits and points) are checked where they stand;
      // beside them the near misses that take the general way.
      {"-1234.56", "D", 9, "", false, 0, " -1234.56"},
      {"-1234.56", "D", 7, "", false, 0, "-1234.56"},
      {"-.5", "N", 4, "", false, 0, " -.5"},
      {"-", "D", 3, "", false, 0, "  -"},
      {"1.2.", "D", 5, "", false, 0, " 1.2."},
      {"-12.345", "D", 7, "", false, 1, ""},
      {"1.2.34", "D", 7, "", false, 1, ""},
      {"--5", "D", 7, "", false, 1, ""},
      {"-5-", "D", 7, "", false, 1, ""},
      {".5", "D", 3, "", false, 0, " .5"},
      {" -5", "D", 3, "", false, 1, ""},
      {"-1,234", "D", 7, "", false, 0, "  -1234"},
      {"12.50 CR", "D", 7, "", false, 1, ""},
      {"12.345", "D", 7, "", false, 1, ""},
      {"1.2.3", "D", 7, "", false, 1, ""},
      {"12A", "N", 7, "", false, 1, ""},
      {"ab-1.x{}", "K", 15, "", false, 0, "AB-1.X{}"},
      {"a b", "K", 15, "", false, 1, ""},
      {"a/b", "K", 15, "", false, 1, ""},
      {"1234567890123456", "K", 15, "", false, 1, ""},
      {"12", "T", 5, "", false, 0, "00012"},
      {"A1", "T", 5, "", false, 0, "   A1"},
      {"123456", "T", 5, "", false, 1, ""},
      {"abc", "U", 5, "", false, 0, "ABC"},
      {"abcdef", "U", 5, "", false, 1, ""},
      {"b", "V", 1, "B,T,M,R", false, 0, "B"},
      {"X", "V", 1, "B,T,M,R", false, 1, ""},
      {",", "V", 1, "B,T,M,R", false, 1, ""},
      {"abc", "S", 5, "", false, 0, "abc"},
      {"abc", "S", 5, "", true, 0, "ABC"},
      {"much too long", "S", 5, "", false, 0, "much too long"},  // kept: cut when written
  };
  RecordFile file;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type + " " + c.text);
    // A copy, because the call changes its argument and the case is const.
    std::string text = c.text;
    EXPECT_EQ(ValidateField(file, text, c.type, c.maxLength, c.validList, c.upperCase), c.result);
    // A refused text is not looked at again: these cases promise nothing about what it holds.
    if (c.result == 0) {
      EXPECT_EQ(text, c.normalised);
    }
  }
}

TEST(FieldTextTest, CommaFieldsKeepQuotedCommas) {
  RecordFile file;
  file.leftTrim = 1;
  // The comma inside the quotes does not separate, so this line has four fields, and the quotes
  // themselves are dropped.
  const std::string line = "1,\"B,C\",  x  ,\"q\"";
  const std::vector<std::string> expected = {"1", "B,C", "x", "q", ""};
  // Fields count from 1; the fifth lies past the end of the line and reads as empty.
  for (int n = 1; n <= 5; ++n) {
    std::string out;
    EXPECT_EQ(GetCommaField(file, out, n, ',', &line, static_cast<int>(line.size())),
              expected[static_cast<std::size_t>(n - 1)])
        << "field " << n;
  }
}

TEST(FieldTextTest, FixedFieldsStopAtTheEndAndLoseTheirQuotes) {
  RecordFile file;
  file.leftTrim = 1;
  // The opening quote stands at offset 2, the closing one at 9 and "rest" at 12, with 16 bytes in
  // all. The calls below give the width first, then the offset.
  const std::string line = "  \"Quoted\"  rest";
  std::string out;
  EXPECT_EQ(GetRecordField(file, out, 12, 0, &line, static_cast<int>(line.size())), "Quoted")
      << "quotes inside the field's padding";
  EXPECT_EQ(GetRecordField(file, out, 8, 2, &line, static_cast<int>(line.size())), "Quoted");
  // Width 20 from offset 12 would reach 32, so the field ends with the line at 16; the next call
  // starts past the end and gets an empty text.
  EXPECT_EQ(GetRecordField(file, out, 20, 12, &line, static_cast<int>(line.size())), "rest");
  EXPECT_EQ(GetRecordField(file, out, 5, 30, &line, static_cast<int>(line.size())), "");
}

// Only blanks go, from both ends; other white space and zero bytes stay, as do inner blanks.
TEST(FieldTextTest, TrimTakesBlanksFromBothEndsOnly) {
  // The texts with a zero byte are built with an explicit length; without it the string would end
  // at that byte and the case would test nothing.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"   ", ""},
      {"1200", "1200"},
      {"  1200  ", "1200"},
      {" 12 00 ", "12 00"},
      {"\t1200 ", "\t1200"},
      {std::string(" 1200\0 ", 7), std::string("1200\0", 5)},
      {std::string("\0 ", 2), std::string(1, '\0')},
  };
  for (const auto& [text, trimmed] : cases) {
    EXPECT_EQ(Trim(text), trimmed) << '"' << text << '"';
    // Trimming the right end and then the left must give the same as Trim does in one step.
    EXPECT_EQ(TrimLeft(TrimRight(text)), trimmed) << '"' << text << '"';
  }
}

// A run of plain bytes ends at the first of the four stop bytes wherever it lies: in a whole
// sixteen, in the last few, in a text shorter than sixteen, or nowhere; a stop byte that comes
// later, or that lies just past the text, changes nothing.
TEST(FieldTextTest, PlainBytesEndAtTheFirstStopByte) {
  const std::string stops = {',', '"', '\0', '\n'};
  // Sizes up to 40 cover an empty text, texts below sixteen, and two whole sixteens followed by a
  // rest of eight.
  for (std::size_t size = 0; size <= 40; ++size) {
    // When first equals size no stop byte is placed in the text, and the expected answer is the
    // size itself.
    for (std::size_t first = 0; first <= size; ++first) {
      std::string text(size + 1, 'a');
      text[size] = ',';  // beyond the text looked at
      // The stop byte changes with the position, so each of the four is met in many places:
      // position 5 gets the quote, as 5 % 4 is 1.
      if (first < size) text[first] = stops[first % stops.size()];
      if (first + 3 < size) text[first + 3] = '"';
      // The view ends one byte before the string does, which leaves the comma outside it.
      std::string_view looked(text.data(), size);
      EXPECT_EQ(PlainBytesBefore(looked, ',', '"', '\0', '\n'), first)
          << "size " << size << ", first stop at " << first;
    }
  }
}

// Seven bytes hold 13 digits and a closing sign half-byte, F or D. 1234.5 with two places is
// packed as 123450, giving 01 23 45 0F after three zero bytes.
TEST(NumbersTest, PackedDecimalAmounts) {
  RecordFile file;
  struct Case {
    double amount;
    int places;
    std::string packed;
  };
  const std::vector<Case> cases = {
      {1234.5, 2, std::string("\x00\x00\x00\x01\x23\x45\x0F", 7)},
      {-1234.56, 2, std::string("\x00\x00\x00\x01\x23\x45\x6D", 7)},
      {0, 2, std::string("\x00\x00\x00\x00\x00\x00\x0F", 7)},
      {-0.0, 0, std::string("\x00\x00\x00\x00\x00\x00\x0F", 7)},
      {999999999999.0, 0, std::string("\x09\x99\x99\x99\x99\x99\x9F", 7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    EXPECT_EQ(ToPackedDecimal(file, c.amount, 7, c.places), c.packed);
    // The field takes bytes 2 to 8 of a blank record: width 7 comes before offset 2 in both calls.
    std::string record(10, ' ');
    PutPackedField(file, c.amount, 7, 2, c.places, &record);
    EXPECT_DOUBLE_EQ(GetPackedField(file, 7, 2, c.places, &record), c.amount);
  }
  // Unpacking keeps the leading zeros. Two bytes give three digits, and the D puts a minus in
  // front; four bytes give seven digits, with the point set two from the end.
  EXPECT_EQ(FromPackedDecimal(file, std::string("\x01\x2D", 2), 2, 0), "-012");
  EXPECT_EQ(FromPackedDecimal(file, std::string("\x00\x00\x12\x3F", 4), 4, 2), "00001.23");
}

// The number of a text is the double strtod reads from it, bit for bit (-0 included): plain
// decimals, texts strtod reads only a part of or none, and every cent of a range of amounts.
TEST(NumbersTest, TextNumbersAreWhatStrtodReads) {
  // Compares the stored bits, since == would take -0 and 0 for the same number.
  auto bits = [](double value) {
    uint64_t b = 0;
    std::memcpy(&b, &value, sizeof b);
    return b;
  };
  // The reference value: blanks are cut from both ends first, and a text of nothing but blanks
  // becomes empty, for which strtod gives 0.
  auto strtodOf = [](const std::string& text) {
    std::size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
    std::string trimmed = first == std::string::npos ? "" : text.substr(first, last - first + 1);
    return std::strtod(trimmed.c_str(), nullptr);
  };
  // The list goes past what a double holds exactly: 9007199254740993 is 2^53 + 1 and has to be
  // rounded. Exponents, hexadecimal and texts with a broken tail must also give what strtod makes
  // of them, such as 12 for 12abc.
  std::vector<std::string> texts = {"1234.56",
                                    "-0.00",
                                    "-0",
                                    "+5",
                                    ".5",
                                    "5.",
                                    "  12  ",
                                    "007",
                                    "-.5",
                                    "0.1",
                                    "123456789012345",
                                    "1234567890123456",
                                    "12345678.1234567",
                                    "9007199254740993",
                                    "1e3",
                                    "12abc",
                                    "",
                                    "-",
                                    ".",
                                    "1.2.3",
                                    "--1",
                                    "0x1A",
                                    " -984.56",
                                    "99999999999.99"};
  // A step of 7 shares no factor with 100, so the run passes through every pair of cent digits.
  for (int cents = -200000; cents <= 200000; cents += 7) {
    char text[32];
    // The sign is printed apart from the number because -3 / 100 is 0 in integers: -3 cents would
    // otherwise lose its minus and come out as 0.03.
    std::snprintf(text, sizeof text, "%s%d.%02d", cents < 0 ? "-" : "", std::abs(cents) / 100,
                  std::abs(cents) % 100);
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    SCOPED_TRACE("'" + text + "'");
    EXPECT_EQ(bits(TextNumber(text)), bits(strtodOf(text)));
  }
}

TEST(NumbersTest, AmountsAreFormattedAndRoundedHalfAwayFromZero) {
  RecordFile file;
  EXPECT_EQ(FormatAmount(file, 1234.5, 2), "1234.50");
  // The places add zeros but do not cut: with 0 places the decimals of 0.125 stay. Rounding is
  // RoundTo's work.
  EXPECT_EQ(FormatAmount(file, 0.125, 0), "0.125");
  EXPECT_EQ(FormatAmount(file, -0.0, 2), "0.00");
  EXPECT_EQ(FormatAmount(file, -984.56, 2), "-984.56");
  EXPECT_EQ(FormatAmount(file, 1e9, 0), "1000000000");
  // The double nearest to 2.675 lies slightly below it, so rounding its exact value would give
  // 2.67; RoundTo must still treat it as a half.
  EXPECT_DOUBLE_EQ(RoundTo(file, 2.675, 2), 2.68);
  EXPECT_DOUBLE_EQ(RoundTo(file, -2.5, 0), -3);
  EXPECT_DOUBLE_EQ(RoundTo(file, 0.5, 0), 1);
  EXPECT_DOUBLE_EQ(RoundTo(file, 1.004, 2), 1.00);
}

// The number of texts decides where they go: one is centred, two go to the left and right ends,
// three to left, centre and right. An empty left text still counts, so "odd" ends at column 9.
TEST(ReportLineTest, LeftCentreAndRightTexts) {
  EXPECT_EQ(FormatReportLine(10, "L", "CC", "R"), "L   CC   R");
  EXPECT_EQ(FormatReportLine(10, "L", "CC"), "L       CC");
  EXPECT_EQ(FormatReportLine(10, "ABCD"), "   ABCD   ");
  EXPECT_EQ(FormatReportLine(9, "", "odd"), "      odd");
}

// The parts given to SetKey outlast the call, and a null part keeps the value set before, even
// through another file. The calls therefore depend on their order.
TEST(KeyTest, KeyPartsAreSharedByEveryFileOfTheProgram) {
  BtrieveFile master, other;
  master.keyLength = 17;
  other.keyLength = 7;
  SetKey(master, "B", "A", "1000");
  EXPECT_EQ(master.key, std::string("BA1000") + std::string(11, ' ') + '\0');
  // X replaces B while A and 1000 remain from the call for master. The six characters are filled
  // to this file's 7 bytes, and a zero byte follows the key.
  SetKey(other, "X", nullptr, nullptr);  // only the first part replaced
  EXPECT_EQ(other.key, std::string("XA1000 ") + '\0');
  SetKey(other, "T", "A", "123456789");
  EXPECT_EQ(other.key, std::string("TA12345") + '\0') << "cut to the key length";
}

// Each test gets its own tree and a fresh process state. TearDown closes the files while the tree
// still exists, since members are destroyed only after it.
class TextFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { dos::ResetProcessState(); }
  void TearDown() override { dos::CloseAll(); }
  tbtest::DosTree tree;
};

TEST_F(TextFilesTest, LinesAreReadAsTheClientFileHoldsThem) {
  std::string longLine(300, 'a');
  // The marks b and c stand on both sides of the cut: the first read ends with byte 253, and the
  // second starts with byte 254.
  longLine[253] = 'b';
  longLine[254] = 'c';
  // Empty lines and lines starting with // are skipped, but a // further in is text. A form feed
  // drops the rest of its line, and byte 1A ends the file. The text after 1A is a separate literal
  // because the hex escape would otherwise swallow its first letters.
  tree.writeFile("C:\\CLIENT.TXT", longLine + "\r\n\r\n\n\f\r\n// a comment\r\na // b\r\n" +
                                       "x\fy\r\nlast\x1A" + "after the end");
  TextInput input("C:\\CLIENT.TXT", "", kReportNothing);
  ASSERT_EQ(input.status, 0);
  const std::vector<std::string> expected = {longLine.substr(0, 254), longLine.substr(254),
                                             "a // b", "x", "last"};
  for (const std::string& line : expected) {
    ASSERT_EQ(ReadLine(input), 0);
    EXPECT_EQ(input.line, line);
  }
  EXPECT_EQ(ReadLine(input), 1);
  // Asked again, the end stays the end and the text behind byte 1A never appears.
  EXPECT_EQ(ReadLine(input), 1);
}

// The file is read ahead 4 KiB at a time: a CR LF split by the read-ahead is one line end, a
// whole line longer than the read-ahead comes whole, and the rest reads as before.
TEST_F(TextFilesTest, LinesAcrossTheReadAheadComeAsTheFileHoldsThem) {
  // With 4095 letters the CR is the last byte of the first 4 KiB and the LF the first of the next.
  // The second line is longer than two read-aheads.
  const std::string first(4095, 'a'), second(9000, 'b');
  tree.writeFile("C:\\LONG.TXT",
                 first + "\r\n" + second + "\r\nc\rd\r\n\r\ne\fz\r\nlast\x1A" + "after");
  TextInput input("C:\\LONG.TXT", "", kReportNothing);
  ASSERT_EQ(input.status, 0);
  // Without this a long line comes in pieces of 254 bytes, as in the test before.
  input.wholeLines = true;
  const std::vector<std::pair<std::string, long>> expected = {
      {first, 1}, {second, 2}, {"c\rd", 3}, {"e", 5}, {"last", 6}};
  for (const auto& [line, number] : expected) {
    ASSERT_EQ(ReadLine(input), 0);
    EXPECT_EQ(input.line, line);
    EXPECT_EQ(input.lineNumber, number);
  }
  EXPECT_EQ(ReadLine(input), 1);
}

TEST_F(TextFilesTest, WholeLineReadsKeepEveryByte) {
  std::string record("\x04 \0X", 4);
  tree.writeFile("C:\\OPTIONS.OPT", record + std::string(81, 'o'));
  // With 0 as the last argument the blank and the zero byte stay in the line, and all 85 bytes
  // come in one read although no line end follows.
  TextInput input("C:\\OPTIONS.OPT", "", kReportNothing, 0);
  ASSERT_EQ(ReadLine(input), 0);
  EXPECT_EQ(input.line, record + std::string(81, 'o'));
  EXPECT_EQ(ReadLine(input), 1);
}

TEST_F(TextFilesTest, AMissingFileOrNoStreamReadsAsAnError) {
  TextInput input("C:\\MISSING.TXT", "", kReportNothing);
  EXPECT_EQ(input.status, -1);
  // -1 tells a stream that was never opened from the 1 of a file read to its end.
  EXPECT_EQ(ReadLine(input), -1);
}

TEST_F(TextFilesTest, IndexedTablesKeepRowPositions) {
  // The header gives column widths 3 and 2, then 24 rows and mode I. Comments and empty lines
  // between the rows take no position, so BBB22 is row 1.
  tree.writeFile("C:\\TABLE.TBL",
                 "## 3,2\r\n// rows\r\n24,I\r\nAAA11\r\n// between\r\nBBB22\r\n"
                 "\r\n   33\r\nCCC44\r\n");
  TextTable table;
  table.leftTrim = 1;
  OpenTextInput(table, "C:\\TABLE.TBL", "", kReportNothing);
  // The header has to be loaded first: it sets the widths by which the rows are cut and leaves the
  // stream at the first row.
  ASSERT_EQ(LoadTableHeader(table), 0);
  EXPECT_EQ(table.mode, 'I');
  EXPECT_EQ(table.allocatedRows, 24);
  ASSERT_EQ(LoadTableRows(table), 0);
  EXPECT_EQ(table.rowsLoaded, 2) << "an empty first column ends the table";
  EXPECT_EQ(TableCell(table, 1, 1), "22");
  EXPECT_EQ(TableCell(table, 0, 0), "AAA");
  // A column that does not exist reads as empty, and so does row 5, which is within the 24
  // allocated rows but was never loaded.
  EXPECT_EQ(TableCell(table, 0, 10), "");
  EXPECT_EQ(TableCell(table, 5, 0), "");
}

TEST_F(TextFilesTest, ATableNeverLoadsMoreRowsThanItAnnounces) {
  // Two columns of one byte and two announced rows, with three rows in the file.
  tree.writeFile("C:\\TABLE.TBL", "1,1\r\n2\r\nA1\r\nB2\r\nC3\r\n");
  TextTable table;
  OpenTextInput(table, "C:\\TABLE.TBL", "", kReportNothing);
  ASSERT_EQ(LoadTableHeader(table), 0);
  table.rowCount = 3;  // a section longer than the table was made for
  ASSERT_EQ(LoadTableRows(table), 0);
  EXPECT_EQ(table.rowsLoaded, 2);
  EXPECT_EQ(TableCell(table, 1, 1), "2");
}

TEST_F(TextFilesTest, OutputLinesEndWithCrLf) {
  TextOutput output;
  ASSERT_EQ(OpenTextOutput(output, "C:\\OUT.TXT"), 0);
  // The texts are joined as they are, so the second brings its own blank. An empty line counts on
  // the page like any other.
  EXPECT_EQ(WriteOutputLine(output, "one", " more"), 0);
  EXPECT_EQ(WriteOutputLine(output, ""), 0);
  EXPECT_EQ(output.linesOnPage, 2);
  CloseTextOutput(output);
  EXPECT_EQ(tree.readFile("C:\\OUT.TXT"), "one more\r\n\r\n");
}

}  // namespace
