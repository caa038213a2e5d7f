/*
 * Checks the count, sum, average, minimum and maximum that SelectionFigures draws from cell texts.
 * A data row pairs a list of cells with the exact status text; the test feeds the cells to Add one
 * by one and compares what Text returns. A second test adds empty cells as a number instead of
 * singly. Both tests keep an ExtendedArithmeticScope alive from the first Add to the last Text.
 */
#include "ExtendedArithmeticScope.h"
#include "SelectionFigures.h"

#include <QTest>

// The figures of a selection's cells as the status bar shows them.
class TestSelectionFigures : public QObject {
    Q_OBJECT

private slots:
    void figuresOfTheCells_data()
    {
        QTest::addColumn<QByteArrayList>("cells");
        QTest::addColumn<QByteArray>("text");
        // Signs and leading zeros are part of the number: 12 - 3 + 7 + 4 = 20, and 20 / 4 = 5.
        QTest::newRow("integers") << QByteArrayList{"12", "-3", "007", "+4"}
                                  << QByteArray("Count: 4  Numbers: 4  Sum: 20  Average: 5  "
                                                "Min: -3  Max: 12");
        // 1.5E15 would need 16 digits and so keeps its exponent, while the average, 1.5E15 / 4,
        // fits in 15 and is written out. The 0.30001 of the other cells is lost in rounding.
        QTest::newRow("decimals in the cells' format")
            << QByteArrayList{"0.1", "0.2", "1e-5", "1.5E15"}
            << QByteArray("Count: 4  Numbers: 4  Sum: 1.5E15  Average: 375000000000000  Min: 1E-5  "
                          "Max: 1.5E15");
        QTest::newRow("a third in 15 digits")
            << QByteArrayList{"1", "0", "0"}
            << QByteArray("Count: 3  Numbers: 3  Sum: 1  Average: 0.333333333333333  Min: 0  "
                          "Max: 1");
        // The sign does not divide by 100, and text after it is ignored: 50 + 25 + 12.5 = 87.5.
        QTest::newRow("percents by their number")
            << QByteArrayList{"50%", "25 %", "12.5%x"}
            << QByteArray("Count: 3  Numbers: 3  Sum: 87.5  Average: 29.1666666666667  Min: 12.5  "
                          "Max: 50");
        QTest::newRow("texts and empty cells are counted, not summed")
            << QByteArrayList{"Wolf", "", "40", "1,5", "%", "8"}
            << QByteArray("Count: 6  Numbers: 2  Sum: 48  Average: 24  Min: 8  Max: 40");
        // Without a number the text ends after the count.
        QTest::newRow("no number") << QByteArrayList{"Wolf", "", " "} << QByteArray("Count: 3");
        QTest::newRow("empty cells only") << QByteArrayList{"", ""} << QByteArray("Count: 2");
        // 2^31 - 1 twice and 2^62 - 2^32 + 1: exact in the 64-bit significand.
        QTest::newRow("large integers stay exact")
            << QByteArrayList{"4611686014132420609", "1", "-4611686014132420610"}
            << QByteArray("Count: 3  Numbers: 3  Sum: 0  Average: 0  Min: -4.61168601413242E18  "
                          "Max: 4.61168601413242E18");
        // Near the format's largest value (about 1.19E4932) a sum overflows
        // while the average does not, and a sum that overflows on the way
        // may come back into range.
        QTest::newRow("only the sum overflows")
            << QByteArrayList{"1e4932", "1e4932"}
            << QByteArray("Count: 2  Numbers: 2  Sum: overflow  Average: 1E4932  Min: 1E4932  "
                          "Max: 1E4932");
        // The running sum reaches 2E4932, out of range, before -1E4932 brings it back; the average
        // is then 1E4932 / 4.
        QTest::newRow("a sum back in range")
            << QByteArrayList{"1e4932", "1e4932", "-1e4932", "1"}
            << QByteArray("Count: 4  Numbers: 4  Sum: 1E4932  Average: 2.5E4931  Min: -1E4932  "
                          "Max: 1E4932");
    }
    void figuresOfTheCells()
    {
        QFETCH(QByteArrayList, cells);
        QFETCH(QByteArray, text);
        SelectionFigures figures;
        const ExtendedArithmeticScope extended;
        for (const QByteArray& cell : cells)
            figures.Add(std::string_view(cell.constData(), std::size_t(cell.size())));
        QCOMPARE(QByteArray::fromStdString(figures.Text()), text);
    }

    void emptyCellsCountedInBulk()
    {
        SelectionFigures figures;
        const ExtendedArithmeticScope extended;
        figures.Add("3");
        // The empty cells raise the count to 1 + 999,999 but leave the divisor of the average at
        // 1.
        figures.AddEmpty(999'999);
        QCOMPARE(figures.Cells(), 1'000'000);
        QCOMPARE(figures.Numbers(), 1);
        QCOMPARE(QByteArray::fromStdString(figures.Text()),
                 QByteArray("Count: 1000000  Numbers: 1  Sum: 3  Average: 3  Min: 3  Max: 3"));
    }
};

QTEST_GUILESS_MAIN(TestSelectionFigures)
#include "tst_selectionfigures.moc"
