/*
 * Checks CellFinder at three levels: replacing within one cell, matching one cell, and finding the
 * next matching cell of a grid in either direction. Qt Test runs a slot once for each row that its
 * _data partner adds, and QFETCH reads the row's values by column name. Two further slots compare
 * the finder with a simple reference search over many generated inputs. Search texts are QString
 * while cells are Windows-1252 bytes, so the tables write 8-bit letters in cells as hex escapes.
 */
#include "CellFinder.h"
#include "GridData.h"
#include "PlainGrid.h"
#include "TableRules.h"
#include "Win1252.h"

#include <QTest>
#include <cctype>
#include <string>
#include <vector>

// Lets values of these types be stored in test table columns and fetched again with QFETCH.
Q_DECLARE_METATYPE(FindDirection)
Q_DECLARE_METATYPE(FindOptions)
Q_DECLARE_METATYPE(TGridCoord)

namespace {

// Columns 0-1 and rows 0-1 are fixed: row 0 numbers the columns, row 1 is a
// header, column 0 numbers the rows.
GridData Table()
{
    // Four columns by five rows. Written as column, row, the word frost stands in some case at
    // (3,1), (1,2), (2,3) and (3,4), and the search tests below count on these places. Rows 2 and
    // 3 are given three texts, which leaves their last cell empty.
    GridData data(4, 5, 2, 2);
    const std::vector<std::vector<std::string_view>> rows{
        {"", "", "1", "2"},     {"", "Name", "HP", "Frost"},      {"1", "Frostbogen", "10"},
        {"2", "Wolf", "frost"}, {"3", "K\xe4lte", "12", "FROST"},
    };
    for (std::size_t row = 0; row < rows.size(); ++row)
        data.AssignRow(static_cast<int>(row), rows[row]);
    return data;
}

} // namespace

class TestCellFinder : public QObject {
    Q_OBJECT

private slots:
    void replacesEveryMatchInACell_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeCell");
        QTest::addColumn<QByteArray>("cell");
        QTest::addColumn<QByteArray>("replacement");
        QTest::addColumn<bool>("matches");
        QTest::addColumn<QByteArray>("replaced");
        const auto text = [](const char* utf8) { return QString::fromUtf8(utf8); };
        QTest::newRow("every match, any case")
            << text("frost") << false << false << QByteArray("Frost and frost") << QByteArray("Ice")
            << true << QByteArray("Ice and Ice");
        QTest::newRow("match case skips the other case")
            << text("frost") << true << false << QByteArray("Frost and frost") << QByteArray("Ice")
            << true << QByteArray("Frost and Ice");
        QTest::newRow("no match leaves the cell")
            << text("fire") << false << false << QByteArray("Frost") << QByteArray("Ice") << false
            << QByteArray();
        // The search goes on after the replaced bytes: bytes 0-1 and 2-3 each become b, and the
        // single a left over is too short to match, giving bba.
        QTest::newRow("matches do not overlap")
            << text("aa") << false << false << QByteArray("aaaaa") << QByteArray("b") << true
            << QByteArray("bba");
        // Were the inserted aa searched again, each replacement would supply new matches and the
        // work would never end.
        QTest::newRow("a replacement holding the text is not searched again")
            << text("a") << false << false << QByteArray("aXa") << QByteArray("aa") << true
            << QByteArray("aaXaa");
        QTest::newRow("empty replacement removes the text")
            << text(" bite") << false << false << QByteArray("frost bite") << QByteArray() << true
            << QByteArray("frost");
        QTest::newRow("whole cell replaces the whole text")
            << text("wolf") << false << true << QByteArray("Wolf") << QByteArray("Bear") << true
            << QByteArray("Bear");
        // For a row that must not match, the last value is only a filler; the test then expects
        // the output string to be unchanged.
        QTest::newRow("whole cell refuses a part")
            << text("wolf") << false << true << QByteArray("Wolfhound") << QByteArray("Bear")
            << false << QByteArray();
        // The search text is a small a umlaut in UTF-8, the cell byte 0xC4 the capital one. The
        // bytes K and lte must come through as they were.
        QTest::newRow("umlaut of the other case, bytes around it kept")
            << text("\xc3\xa4") << false << false << QByteArray("K\xc4lte") << QByteArray("ae")
            << true << QByteArray("Kaelte");
    }
    void replacesEveryMatchInACell()
    {
        QFETCH(QString, text);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeCell);
        QFETCH(QByteArray, cell);
        QFETCH(QByteArray, replacement);
        QFETCH(bool, matches);
        QFETCH(QByteArray, replaced);
        const CellFinder finder(text, {matchCase, wholeCell});
        // A marker that shows whether Replace wrote to its output. Without a match it has to
        // return false and leave this text standing.
        std::string result = "untouched";
        QCOMPARE(finder.Replace(cell.toStdString(), replacement.toStdString(), result), matches);
        QCOMPARE(QByteArray::fromStdString(result), matches ? replaced : QByteArray("untouched"));
    }

    void matchesACell_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeCell");
        QTest::addColumn<QByteArray>("cell");
        QTest::addColumn<bool>("matches");
        const auto text = [](const char* utf8) { return QString::fromUtf8(utf8); };
        QTest::newRow("part, any case")
            << text("frost") << false << false << QByteArray("Frostbogen") << true;
        QTest::newRow("part, case differs")
            << text("frost") << true << false << QByteArray("Frostbogen") << false;
        QTest::newRow("part at the end")
            << text("BOGEN") << false << false << QByteArray("Frostbogen") << true;
        // The try from index 0 reads aa and then fails on the third a. The match starts at index
        // 1, inside the bytes already read, so a search that skipped past them would miss it.
        QTest::newRow("restart after a near miss")
            << text("aab") << false << false << QByteArray("aaab") << true;
        QTest::newRow("whole cell, part only")
            << text("bogen") << false << true << QByteArray("Frostbogen") << false;
        QTest::newRow("whole cell, any case")
            << text("frostBOGEN") << false << true << QByteArray("Frostbogen") << true;
        QTest::newRow("longer than the cell")
            << text("Frostbogen!") << false << false << QByteArray("Frostbogen") << false;
        QTest::newRow("umlaut, other case")
            << text("ä") << false << false << QByteArray("K\xc4LTE") << true;
        QTest::newRow("umlaut, case differs")
            << text("ä") << true << false << QByteArray("K\xc4LTE") << false;
        // The small letter has its own byte, 0x9A, so the two cases do not differ by the 0x20 that
        // separates ASCII letters.
        QTest::newRow("0x8A is S caron")
            << text("š") << false << false << QByteArray("\x8a") << true;
        // The small letter is 0xFF and the capital 0x9F, again a pair that simple ASCII arithmetic
        // would not join.
        QTest::newRow("0x9F is Y diaeresis")
            << text("ÿ") << false << false << QByteArray("\x9f") << true;
        QTest::newRow("euro sign") << text("5€") << true << true << QByteArray("5\x80") << true;
        // Windows-1252 has no byte for the capital sharp s, so the search text has to be folded as
        // Unicode before it is turned into bytes.
        QTest::newRow("capital sharp s folds to 0xDF")
            << text("ẞ") << false << false << QByteArray("Stra\xdf") << true;
        // The Greek letter has no byte of its own in Windows-1252, but it and the micro sign 0xB5
        // both fold to the small Greek mu.
        QTest::newRow("greek mu folds like the micro sign")
            << text("Μ") << false << false << QByteArray("5 \xb5m") << true;
        // The cell holds a question mark, the usual substitute for a character that cannot be
        // encoded. A lossy conversion of the search text would match it by mistake.
        QTest::newRow("a character no byte shows")
            << text("漢") << false << false << QByteArray("\x3f") << false;
        // An empty search text matches nothing, not even an empty cell.
        QTest::newRow("empty text") << QString() << false << false << QByteArray() << false;
        // Folded, the cell reads xabaababy. The try from index 1 fails at index 4, and that same a
        // begins the match at 4 to 7, so the failing byte must be looked at again.
        QTest::newRow("a near miss that overlaps the match")
            << text("abab") << false << false << QByteArray("xabaABABy") << true;
        QTest::newRow("a near miss that overlaps the match, case matched")
            << text("aab") << true << false << QByteArray("aaab") << true;
    }

    // A long, repetitive search text against a long cell, where a search that
    // starts over at every byte would compare the text's length at each of them.
    void longRepetitiveTexts_data()
    {
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("endsInMatch");
        QTest::newRow("any case, found") << false << true;
        QTest::newRow("any case, not found") << false << false;
        QTest::newRow("case matched, found") << true << true;
        QTest::newRow("case matched, not found") << true << false;
    }
    void longRepetitiveTexts()
    {
        QFETCH(bool, matchCase);
        QFETCH(bool, endsInMatch);
        // The text has 10,001 characters and the cell 1,000,001 bytes. Starting over at every byte
        // would take about 990,000 times 10,000 comparisons, nearly ten billion. Only the result
        // is compared here, so a slow search shows as a long run. When found, the match starts at
        // byte 990,000 and ends with the cell.
        const QString text = QString(10000, QLatin1Char('a')) + QLatin1Char('b');
        const std::string cell = std::string(1000000, 'a') + (endsInMatch ? "b" : "c");
        QCOMPARE(CellFinder(text, {matchCase, false}).Matches(cell), endsInMatch);
    }

    // Every search text over a small alphabet against every cell up to a
    // length: found exactly where the plain search of the text, folded unless
    // the case must match, finds it.
    void agreesWithAPlainSearch()
    {
        const std::string letters = "abA";
        std::vector<std::string> texts{""};
        for (std::size_t begin = 0, length = 1; length <= 6; ++length) {
            // Texts from begin to end are those of the previous length, and each gets every letter
            // appended. The end is fixed before the loop because push_back makes the vector grow.
            // With the empty text this yields 1 + 3 + 9 + 27 + 81 + 243 + 729 = 1093 texts.
            const std::size_t end = texts.size();
            for (std::size_t i = begin; i < end; ++i)
                for (const char letter : letters)
                    texts.push_back(texts[i] + letter);
            begin = end;
        }
        const auto lower = [](std::string text) {
            // The cast matters because std::tolower is undefined for negative values other than
            // EOF, which a signed char can hold.
            for (char& ch : text)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            return text;
        };
        for (const std::string& needle : texts) {
            // std::string::find finds an empty text everywhere while CellFinder finds it nowhere,
            // so the two cannot be compared there. The limit of 4 leaves 120 search texts, each
            // tried against all 1093 cells.
            if (needle.empty() || needle.size() > 4)
                continue;
            const CellFinder anyCase(QString::fromLatin1(needle), {});
            const CellFinder matchCase(QString::fromLatin1(needle), {true, false});
            for (const std::string& cell : texts) {
                QVERIFY2(anyCase.Matches(cell) ==
                             (lower(cell).find(lower(needle)) != std::string::npos),
                         qPrintable(QString::fromLatin1(needle + " in " + cell)));
                QVERIFY2(
                    matchCase.Matches(cell) == (cell.find(needle) != std::string::npos),
                    qPrintable(QString::fromLatin1(needle + " in " + cell + ", case matched")));
            }
        }
    }
    void matchesACell()
    {
        QFETCH(QString, text);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeCell);
        QFETCH(QByteArray, cell);
        QFETCH(bool, matches);
        const CellFinder finder(text, {matchCase, wholeCell});
        QCOMPARE(finder.Matches(std::string_view(cell.constData(), cell.size())), matches);
    }

    // Byte against byte, the folding table must agree with QString's own
    // case-insensitive comparison of the decoded text.
    void everyBytePairComparesAsDecodedText()
    {
        for (int a = 0; a < 256; ++a) {
            // Built with a length, so byte 0 is also a text of one character rather than an empty
            // one.
            const std::string needle(1, static_cast<char>(a));
            const QString text = DecodeWin1252(needle);
            // Whole-cell matching makes this a comparison of one byte with one byte.
            const CellFinder anyCase(text, {false, true});
            const CellFinder exactCase(text, {true, true});
            for (int b = 0; b < 256; ++b) {
                const std::string cell(1, static_cast<char>(b));
                const QString shown = DecodeWin1252(cell);
                QVERIFY2(anyCase.Matches(cell) == (text.compare(shown, Qt::CaseInsensitive) == 0),
                         qPrintable(QStringLiteral("%1 / %2").arg(a).arg(b)));
                // This holds only if every byte, even one that Windows-1252 leaves unassigned,
                // decodes to a character of its own and is turned back into the same byte.
                QCOMPARE(exactCase.Matches(cell), a == b);
            }
        }
    }

    void findsTheNextCell_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<FindOptions>("options");
        QTest::addColumn<TGridCoord>("from");
        QTest::addColumn<FindDirection>("direction");
        QTest::addColumn<TGridCoord>("found");
        QTest::addColumn<bool>("wrapped");
        const auto forward = FindDirection::Forward;
        const auto backward = FindDirection::Backward;
        const QString frost = QStringLiteral("frost");
        // Coordinates are column, row. The search begins behind the start cell and goes along the
        // rows, so it passes the empty (3,2) and Wolf at (1,3) first.
        QTest::newRow("forward, next row")
            << frost << FindOptions{} << TGridCoord{2, 2} << forward << TGridCoord{2, 3} << false;
        // The start cell holds Frostbogen and would match, but it is not looked at first.
        QTest::newRow("forward, same row first")
            << frost << FindOptions{} << TGridCoord{1, 2} << forward << TGridCoord{2, 3} << false;
        QTest::newRow("forward, later row")
            << frost << FindOptions{} << TGridCoord{2, 3} << forward << TGridCoord{3, 4} << false;
        // The start is the last cell, so the search goes on from the top. Row 1 is fixed but
        // belongs to the table, so its header cell counts.
        QTest::newRow("forward wraps to a header cell")
            << frost << FindOptions{} << TGridCoord{3, 4} << forward << TGridCoord{3, 1} << true;
        QTest::newRow("backward, earlier row")
            << frost << FindOptions{} << TGridCoord{2, 3} << backward << TGridCoord{1, 2} << false;
        QTest::newRow("backward into the header")
            << frost << FindOptions{} << TGridCoord{1, 2} << backward << TGridCoord{3, 1} << false;
        QTest::newRow("backward wraps to the last row")
            << frost << FindOptions{} << TGridCoord{3, 1} << backward << TGridCoord{3, 4} << true;
        // Only (2,3) holds the word in lower case, so the search passes the other three places and
        // comes back to its start, which counts as wrapped.
        QTest::newRow("match case skips other cases")
            << frost << FindOptions{true, false} << TGridCoord{2, 3} << forward << TGridCoord{2, 3}
            << true;
        QTest::newRow("whole cell skips longer texts")
            << frost << FindOptions{false, true} << TGridCoord{3, 4} << forward << TGridCoord{3, 1}
            << true;
        // On the way from (2,1) lies the row number 1 at (0,2). It must be passed over, and the 1
        // within 10 at (2,2) is the first hit.
        QTest::newRow("a part of a number passes over the numbering")
            << QStringLiteral("1") << FindOptions{} << TGridCoord{2, 1} << forward
            << TGridCoord{2, 2} << false;
        QTest::newRow("8-bit letter, other case")
            << QStringLiteral("KÄLTE") << FindOptions{} << TGridCoord{2, 2} << forward
            << TGridCoord{1, 4} << false;
        // The only Wolf is the start cell itself. A full round has to end by looking at it, or a
        // single match could not be found again.
        QTest::newRow("the start cell is found last")
            << QStringLiteral("wolf") << FindOptions{} << TGridCoord{1, 3} << forward
            << TGridCoord{1, 3} << true;
        QTest::newRow("backward, the start cell last")
            << QStringLiteral("wolf") << FindOptions{} << TGridCoord{1, 3} << backward
            << TGridCoord{1, 3} << true;
    }
    void findsTheNextCell()
    {
        QFETCH(QString, text);
        QFETCH(FindOptions, options);
        QFETCH(TGridCoord, from);
        QFETCH(FindDirection, direction);
        QFETCH(TGridCoord, found);
        QFETCH(bool, wrapped);
        const std::optional<FoundCell> result =
            CellFinder(text, options).Find(Table(), from, direction);
        // QVERIFY leaves the test function on failure, so the empty optional is not dereferenced
        // below.
        QVERIFY(result);
        QCOMPARE(result->Cell.X, found.X);
        QCOMPARE(result->Cell.Y, found.Y);
        QCOMPARE(result->Wrapped, wrapped);
    }

    void findsNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<FindOptions>("options");
        QTest::newRow("no such text") << QStringLiteral("Drache") << FindOptions{};
        QTest::newRow("only in another case") << QStringLiteral("fROST") << FindOptions{true};
        QTest::newRow("only as part of a cell")
            << QStringLiteral("bogen") << FindOptions{false, true};
        QTest::newRow("empty text") << QString() << FindOptions{};
        // Wolf and frost are neighbours in row 3. A search over text stored in one piece must not
        // join the end of one cell to the start of the next.
        QTest::newRow("only across two cells") << QStringLiteral("wolffrost") << FindOptions{};
        QTest::newRow("only across two cells, case matched")
            << QStringLiteral("Wolffrost") << FindOptions{true};
        // Row 0 and column 0 hold the editor's numbers, not the table's cells.
        QTest::newRow("only as a row number") << QStringLiteral("3") << FindOptions{false, true};
        // As a whole cell, 2 stands only at (3,0) and (0,3), both numbering. Without the
        // whole-cell option, the 12 at (2,4) would match.
        QTest::newRow("only as a row or column number")
            << QStringLiteral("2") << FindOptions{false, true};
    }
    void findsNothing()
    {
        QFETCH(QString, text);
        QFETCH(FindOptions, options);
        for (const FindDirection direction : {FindDirection::Forward, FindDirection::Backward})
            QVERIFY(!CellFinder(text, options).Find(Table(), {2, 3}, direction));
    }

    // Cells past a row's stored ones, or past a lowered column count, are empty.
    // A loaded table's rows view their lines, tabs and all; only cells match.
    void findsTheCellsOfALoadedTable()
    {
        PlainGrid grid(3, 5, 1, 1);
        // The three lines land in rows 1 to 3 with their fields from column 1 on, which puts the 7
        // at column 2, row 3.
        TableRules::ReadRows(grid, "Name\tHP\nWolf\t10\nB\xe4r\t7\n");
        TableRules::DetectHeader(grid);
        TableRules::NumberRowsAndCols(grid);
        const CellFinder finder(QStringLiteral("7"), {false, true});
        const std::optional<FoundCell> found =
            finder.Find(grid.Data(), {1, 1}, FindDirection::Forward);
        QVERIFY(found);
        // The inner parentheses are needed because the preprocessor would otherwise split the
        // macro's arguments at the comma between the braces.
        QCOMPARE(found->Cell, (TGridCoord{2, 3}));
        // These bytes stand side by side in the loaded line, but the tab separates two cells, so
        // neither cell matches.
        QVERIFY(!CellFinder(QStringLiteral("Wolf\t10"), {})
                     .Find(grid.Data(), {1, 1}, FindDirection::Forward));
    }

    void looksOnlyAtCellsInTheGrid()
    {
        GridData data = Table();
        // Takes column 3 out of the grid, and with it (3,4), the only cell with FROST in capitals.
        // Matching case keeps the frost at (2,3) from being found instead.
        data.SetColCount(3);
        QVERIFY(!CellFinder(QStringLiteral("FROST"), {true})
                     .Find(data, {1, 1}, FindDirection::Forward));
    }
};

// Supplies main(), which runs the slots. The test class is defined in a source file, so the code
// that moc generates for it is included after the class.
QTEST_MAIN(TestCellFinder)
#include "tst_cellfinder.moc"
