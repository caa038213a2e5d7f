/*
 * Tests how table text becomes lines, fields and grid cells, with text held in memory alone. Small
 * helpers drain LineReader and CutField into lists of strings and turn such a list into escaped
 * text, so that a failed comparison can show it. Further tests read a text into a grid through
 * TableRules::ReadRows and check either the loss it reports or the first numeric cell found
 * afterwards. Where a test has a data function, each row runs the test once.
 */
#include "CutField.h"
#include "FileFormat.h"
#include "LineReader.h"
#include "PlainGrid.h"
#include "TableRules.h"

#include <QTest>
#include <string>
#include <string_view>
#include <vector>

using Strings = std::vector<std::string>;
Q_DECLARE_METATYPE(Strings)

namespace {

// Copies every line, because a view may not outlive the reader: "ab" from "a\rb" cannot point into
// the text.
Strings ReadLines(std::string_view text)
{
    Strings lines;
    LineReader reader(text);
    // An empty line is an optional that holds an empty view, which still counts as true, so only
    // the end of the text stops the loop.
    while (const std::optional<std::string_view> line = reader.NextLine())
        lines.emplace_back(*line);
    return lines;
}

Strings SplitFields(std::string_view line)
{
    Strings fields;
    // CutField shortens the line it is given, so the loop comes to an end. It stops as soon as
    // nothing is left, which is why "a\t" gives one field and "a\t\t" gives "a" and an empty one.
    while (!line.empty())
        fields.emplace_back(CutField(line, FileFormat::FieldSeparator));
    return fields;
}

// Puts '|' after each string, not between them, so that no strings give {} and one empty string
// gives {|}. A '|' or '%' inside a string is itself percent-encoded, so different lists never give
// the same text.
QByteArray Describe(const Strings& strings)
{
    QByteArray text = "{";
    for (const std::string& string : strings)
        text += QByteArray::fromStdString(string).toPercentEncoding(" ") + '|';
    return text + '}';
}

} // namespace

class TestTableText : public QObject {
    Q_OBJECT
private slots:
    void readsLines_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<Strings>("lines");
        QTest::newRow("empty text") << QByteArray() << Strings{};
        QTest::newRow("LF") << QByteArray("a\nb\n") << Strings{"a", "b"};
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << Strings{"a", "b"};
        QTest::newRow("mixed line ends") << QByteArray("a\r\nb\nc\r\n") << Strings{"a", "b", "c"};
        QTest::newRow("last line unterminated") << QByteArray("a\nb") << Strings{"a", "b"};
        // A terminator ends a line and does not separate two: this text has one empty line, where
        // the empty text has none.
        QTest::newRow("one terminator only") << QByteArray("\r\n") << Strings{""};
        QTest::newRow("two terminators at the end") << QByteArray("a\n\n") << Strings{"a", ""};
        QTest::newRow("empty lines inside") << QByteArray("\n\r\na\n") << Strings{"", "", "a"};
        QTest::newRow("lone CR inside a line") << QByteArray("a\rb\r\n") << Strings{"ab"};
        // Only the CR right before the LF belongs to the line end; the first one is a lone CR and
        // is dropped.
        QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << Strings{"a", "b"};
        QTest::newRow("lone CR at the very end") << QByteArray("a\nb\r") << Strings{"a", "b"};
        QTest::newRow("text of lone CRs") << QByteArray("\r\r") << Strings{""};
        QTest::newRow("LF CR is not a line end") << QByteArray("a\n\rb\n") << Strings{"a", "b"};
        // The literal is split after \x1a because a hex escape takes in every hex digit that
        // follows, and b is one.
        QTest::newRow("Ctrl+Z starting a line ends the text") << QByteArray("a\r\n\x1a"
                                                                            "b\r\nc\r\n")
                                                              << Strings{"a"};
        QTest::newRow("Ctrl+Z as the first byte") << QByteArray("\x1a\r\na\r\n") << Strings{};
        QTest::newRow("Ctrl+Z inside a line cuts only that line") << QByteArray("ab\x1a"
                                                                                "cd\tef\r\ng\r\n")
                                                                  << Strings{"ab", "g"};
        QTest::newRow("Ctrl+Z in the last, unterminated line") << QByteArray("a\nb\x1a"
                                                                             "c")
                                                               << Strings{"a", "b"};
        QTest::newRow("lone CR before Ctrl+Z") << QByteArray("a\rb\x1a\r\nc") << Strings{"ab", "c"};
        QTest::newRow("CR after Ctrl+Z is dropped with the rest")
            << QByteArray("a\x1a\rb\r\nc") << Strings{"a", "c"};
        // The length is given because a QByteArray made from the literal alone would end at the
        // NUL: ten bytes up to the first LF, then NUL, 0xff and LF make 13.
        QTest::newRow("8-bit bytes and NUL pass unchanged")
            << QByteArray("K\xe4lte\t\xe9t\xe9\n\x00\xff\n", 13)
            << Strings{"K\xe4lte\t\xe9t\xe9", std::string("\x00\xff", 2)};
    }
    void readsLines()
    {
        QFETCH(QByteArray, text);
        QFETCH(Strings, lines);
        const Strings actual = ReadLines(std::string_view(text.constData(), text.size()));
        QCOMPARE(Describe(actual), Describe(lines));
    }

    // What a save cannot give back: the bytes after a Ctrl+Z (line ends
    // aside) and the CRs that joined a line to the next.
    void countsWhatTheRulesLeaveOut_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("bytesAfterEndOfText");
        QTest::addColumn<int>("linesEndingInCr");
        QTest::newRow("nothing") << QByteArray("a\tb\r\nc\n") << 0 << 0;
        QTest::newRow("Ctrl+Z inside a line") << QByteArray("ab\x1a"
                                                            "cd\tef\r\ng\r\n")
                                              << 5 << 0;
        // Here the whole rest of the text is lost, so its line ends count too: b, CR, LF, c, CR,
        // LF are 6 bytes.
        QTest::newRow("Ctrl+Z starting a line") << QByteArray("a\r\n\x1a"
                                                              "b\r\nc\r\n")
                                                << 6 << 0;
        QTest::newRow("Ctrl+Z as the last byte") << QByteArray("a\r\n\x1a") << 0 << 0;
        QTest::newRow("Ctrl+Z before the line end") << QByteArray("a\x1a\r\nb") << 0 << 0;
        QTest::newRow("Ctrl+Z in the last, unterminated line") << QByteArray("a\nb\x1a"
                                                                             "cd\r")
                                                               << 2 << 0;
        // Behind the Ctrl+Z a CR is a lost byte like any other, counted with the b, and not a
        // joined line.
        QTest::newRow("CR after Ctrl+Z") << QByteArray("a\x1a\rb\r\nc") << 2 << 0;
        QTest::newRow("Ctrl+Z on two lines") << QByteArray("a\x1a"
                                                           "b\nc\x1a"
                                                           "de\n")
                                             << 3 << 0;
        // The CRs after b and d join lines; the last has nothing after it to join, so the count is
        // 2, not 3.
        QTest::newRow("CR line ends") << QByteArray("a\tb\rc\td\re\r") << 0 << 2;
        QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << 0 << 1;
        QTest::newRow("lone CR before Ctrl+Z") << QByteArray("a\rb\x1a\r\nc") << 0 << 1;
    }
    void countsWhatTheRulesLeaveOut()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, bytesAfterEndOfText);
        QFETCH(int, linesEndingInCr);
        PlainGrid grid(20, 20, 2, 3);
        const TableRules::ReadLoss loss =
            TableRules::ReadRows(grid, std::string_view(text.constData(), text.size()));
        QCOMPARE(loss.BytesAfterEndOfText, std::size_t(bytesAfterEndOfText));
        QCOMPARE(loss.LinesEndingInCr, std::size_t(linesEndingInCr));
        QCOMPARE(loss.IsEmpty(), bytesAfterEndOfText == 0 && linesEndingInCr == 0);
    }

    void readsVeryLongLines()
    {
        const std::string longField(3 << 20, 'x');
        const std::string text = longField + "\r\n" + longField + "\ry";
        QCOMPARE(ReadLines(text), (Strings{longField, longField + 'y'}));
    }

    void viewsIntoTheTextWhenNothingIsDropped()
    {
        const std::string text = "first\r\nsecond\n";
        LineReader reader(text);
        const std::string_view first = *reader.NextLine();
        // Compared as void pointers, since QCOMPARE compares the characters that two char pointers
        // lead to, not the addresses.
        QCOMPARE(static_cast<const void*>(first.data()), static_cast<const void*>(text.data()));
        const std::string_view second = *reader.NextLine();
        // The word first, CR and LF take 7 bytes, so the second line has to start at offset 7.
        QCOMPARE(static_cast<const void*>(second.data()),
                 static_cast<const void*>(text.data() + 7));
        QVERIFY(!reader.NextLine());
        QVERIFY(!reader.NextLine());
    }

    void cutsFields_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<Strings>("fields");
        QTest::newRow("empty line") << QByteArray() << Strings{};
        QTest::newRow("one field") << QByteArray("abc") << Strings{"abc"};
        QTest::newRow("three fields") << QByteArray("a\tb\tc") << Strings{"a", "b", "c"};
        QTest::newRow("only a tab") << QByteArray("\t") << Strings{""};
        QTest::newRow("three tabs") << QByteArray("\t\t\t") << Strings{"", "", ""};
        QTest::newRow("leading empty field") << QByteArray("\ta") << Strings{"", "a"};
        QTest::newRow("inner empty field") << QByteArray("a\t\tb") << Strings{"a", "", "b"};
        QTest::newRow("final tab loses its empty field") << QByteArray("a\t") << Strings{"a"};
        QTest::newRow("two final tabs") << QByteArray("a\t\t") << Strings{"a", ""};
        QTest::newRow("spaces belong to the field")
            << QByteArray(" a \t b") << Strings{" a ", " b"};
    }
    void cutsFields()
    {
        QFETCH(QByteArray, line);
        QFETCH(Strings, fields);
        QCOMPARE(Describe(SplitFields(std::string_view(line.constData(), line.size()))),
                 Describe(fields));
    }

    void cutFieldShortensTheLine()
    {
        std::string_view line = "name\t12\t";
        QCOMPARE(CutField(line, FileFormat::FieldSeparator), std::string_view("name"));
        QCOMPARE(line, std::string_view("12\t"));
        // The cut takes the tab along, so nothing is left to show that an empty field followed it.
        QCOMPARE(CutField(line, FileFormat::FieldSeparator), std::string_view("12"));
        QVERIFY(line.empty());
    }

    // The first number column by column, then row by row: rows of any
    // length, a later row may hold a number further left, and cells past a
    // row's end count as empty.
    void findsTheFirstNumericCell_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::newRow("first data cell") << QByteArray("Name\tHP\r\nWolf\t10\r\n") << 2 << 2;
        // The 7 in row 1 comes earlier in the text, but column 1 goes before column 3 and holds a
        // number in row 3.
        QTest::newRow("a later row further left")
            << QByteArray("a\tb\t7\r\nc\r\n5\td\r\n") << 1 << 3;
        QTest::newRow("leftmost column wins over an earlier row")
            << QByteArray("t\tx\t1\r\nt\t2\r\n") << 2 << 2;
        QTest::newRow("topmost row within the column")
            << QByteArray("t\t\t\r\nt\t3\r\nt\t4\r\n") << 2 << 2;
        QTest::newRow("short rows below a wide one")
            << QByteArray("a\tb\tc\td\t9\r\nx\r\ny\r\n") << 5 << 1;
        QTest::newRow("no number") << QByteArray("a\tb\r\n\r\nc\r\n") << -1 << -1;
    }
    void findsTheFirstNumericCell()
    {
        QFETCH(QByteArray, table);
        QFETCH(int, col);
        QFETCH(int, row);
        PlainGrid grid(20, 20, 2, 3);
        TableRules::ReadRows(grid, std::string_view(table.constData(), table.size()));
        const std::optional<TGridCoord> first = TableRules::FirstNumericCell(grid.Data());
        // (-1, -1) stands for no result, so one comparison covers found and not found alike. The
        // inner parentheses keep the commas in the braces from splitting the macro's arguments.
        QCOMPARE(first.value_or(TGridCoord{-1, -1}), (TGridCoord{col, row}));
    }
};

// Makes no application object: nothing here needs an event loop or a window system.
QTEST_APPLESS_MAIN(TestTableText)
#include "tst_tabletext.moc"
