/*
 * Checks the CSV reader from the inside out: splitting a line into cells, splitting text into
 * lines, then reading whole files and searching the rows. The splitting tests pass text straight
 * to split and StringSplit, while the file tests write to the scratch directory of DataTest and go
 * through openFile. Rows add up in a reader over several openFile calls, so tests that need a
 * clean start make their own reader.
 */
#include "HCSVFile.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "data/DataFixture.h"
#include "engine/core/Log.h"

namespace {

using Cells = std::vector<std::string>;

struct SplitCase {
    const char* name;
    std::string separator;
    std::string line;
    Cells cells;
};
// GoogleTest finds this overload by argument lookup and prints the case name instead of the bytes
// of the struct.
void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.name; }


class CellSplitting : public ::testing::TestWithParam<SplitCase> {};

// The separator belongs to the reader and is set in its constructor; split then takes a single
// line and fills the cells.
TEST_P(CellSplitting, FollowsTheQuotedScheme) {
    const SplitCase& c = GetParam();
    HCSVFile reader(nullptr, c.separator);
    Cells cells;
    reader.split(cells, c.line);
    EXPECT_EQ(cells, c.cells);
}

// Quotes count only when they open the cell: x"y" keeps both of its quotes, while "ab"cd loses
// them and reads as abcd. Inside a quoted cell a doubled quote gives one quote, and a missing
// closing quote lets the cell run to the end of the line, separators included. An empty line has
// no cells, but a lone separator has two empty ones.
INSTANTIATE_TEST_SUITE_P(
    HCSVFile, CellSplitting,
    ::testing::Values(
        SplitCase{"QuotedSeparator", ",", R"(a,"b,c",d)", {"a", "b,c", "d"}},
        SplitCase{"DoubledQuote", ",", R"("x""y")", {"x\"y"}},
        SplitCase{"TextAfterClosingQuote", ",", R"("ab"cd,e)", {"abcd", "e"}},
        SplitCase{"TrailingSeparator", ",", "a,b,", {"a", "b", ""}},
        SplitCase{"OnlyASeparator", ",", ",", {"", ""}},
        SplitCase{"EmptyLine", ",", "", {}},
        SplitCase{"MissingClosingQuote", ",", R"(a,"open,rest)", {"a", "open,rest"}},
        SplitCase{"QuoteInsidePlainCell", ",", R"(x"y",z)", {"x\"y\"", "z"}},
        SplitCase{"NoTrimming", ",", " a , b ", {" a ", " b "}},
        SplitCase{"CarriageReturnIsNoSeparator", ",", "k,v\r", {"k", "v\r"}},
        SplitCase{"EveryCharacterOfTheSeparatorSplits", ";,", "a;b,c", {"a", "b", "c"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(HCSVFile, LineSplittingDropsEmptyLinesAndTheCarriageReturnOfALineEnd) {
    HCSVFile reader;
    Cells lines;
    // The last piece "e\r" has no line feed after it and still loses its carriage return; the one
    // inside "c\rd" stays.
    reader.StringSplit("\n\na\r\n\r\n\nb\r\nc\rd\ne\r", lines, '\n');
    EXPECT_EQ(lines, (Cells{"a", "b", "c\rd", "e"})) << "only a line's last '\\r' goes; a blank CRLF line vanishes";
}

class HCSVFileReading : public kpxtest::DataTest {};

TEST_F(HCSVFileReading, AFileBecomesRowsOfCellsAndASecondFileAppends) {
    // The length 3 is given because a string made from the bare literal would stop at the NUL.
    const std::string first = writeFile("first.csv", "h1,h2\r\n1,2,3\r\n\r\n" + std::string("x\0y", 3));
    const std::string second = writeFile("second.csv", "last\n");
    HCSVFile reader;
    ASSERT_TRUE(reader.openFile(first.c_str()));

    // CRLF line ends read as LF ones and the blank line vanishes; the last line has no line feed
    // and keeps its NUL.
    ASSERT_EQ(reader.getRows().size(), 3u);
    EXPECT_EQ(reader.getRows()[0], (Cells{"h1", "h2"}));
    EXPECT_EQ(reader.getRows()[1], (Cells{"1", "2", "3"}));
    EXPECT_EQ(reader.getRows()[2], (Cells{std::string("x\0y", 3)}));
    // The widest row sets the maximum: the rows have 2, 3 and 1 cells.
    EXPECT_EQ(reader.getMaxCols(), 3);
    EXPECT_STREQ(reader.getData(1, 2), "3");
    EXPECT_STREQ(reader.getData(0, 2), "") << "a short row has no third cell";
    EXPECT_STREQ(reader.getData(9, 0), "");

    // The new row follows the three already held, so it has index 3, and its single cell leaves
    // the maximum at 3.
    reader.openFile(second.c_str());
    ASSERT_EQ(reader.getRows().size(), 4u);
    EXPECT_STREQ(reader.getData(3, 0), "last");
    EXPECT_EQ(reader.getMaxCols(), 3);
}

TEST_F(HCSVFileReading, AMissingFileGivesNoRowsAndALogLine) {
    engine::LogCapture log;
    HCSVFile reader;
    // The result is true even though there is no file, so a caller has to look at the rows or the
    // log to notice.
    EXPECT_TRUE(reader.openFile("kpx_Doc_CSV/nowhere.csv"));
    EXPECT_TRUE(reader.getRows().empty());
    EXPECT_EQ(reader.getMaxCols(), 0);
    EXPECT_TRUE(log.contains("nowhere.csv"));
}

TEST_F(HCSVFileReading, FindColsDataGivesTheFirstRowWithTheValue) {
    HCSVFile reader;
    reader.openFile(writeFile("find.csv", "k,v\na,1\nb,2\na,3\n").c_str());
    // Row numbers include the header, so the first "a" is in row 1; the second one, in row 3, is
    // not reported. A value that isn't found and a column outside the table both give -1.
    EXPECT_EQ(reader.findColsData(0, "a"), 1);
    EXPECT_EQ(reader.findColsData(1, "2"), 2);
    EXPECT_EQ(reader.findColsData(0, "c"), -1);
    EXPECT_EQ(reader.findColsData(5, "a"), -1);
    EXPECT_EQ(reader.findColsData(-1, "a"), -1);
}

}  // namespace
