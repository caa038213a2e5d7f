/*
 * Drives the main window through a harness and reads pixels back out of the grid's image to check
 * backgrounds, outlines, the focus mark and what mouse presses select or mark. A typical test
 * builds a MainFormHarness, opens a generated ItemTable, clicks some cells, calls Repaint and
 * compares pixels with system colours passed through AsPixel. Forms are not shared between tests.
 * The application palette is shared state, so the palette tests change it through ScopedPalette,
 * which has to be created before the harness. Pixels are read after a paint, because they come
 * from the image and not from the cell data.
 */
#include "GridPixels.h"
#include "MainForm.h"
#include "MainFormHarness.h"
#include "SystemColors.h"
#include "TStringGrid.h"

#include <QAction>
#include <QApplication>
#include <QPalette>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>

using namespace GridPixels;
using namespace SystemColors;

namespace {

// Loaded item tables have 2 fixed columns (numbers, names) and 3 fixed rows
// (numbers, title, field names).
constexpr int FixedCols = 2;
// Columns and rows count from 0, so the first data cell is column 2, row 3, and row 4 is the
// second data row. backgroundColours checks both constants against an opened grid.
constexpr int FixedRows = 3;

// The event goes to the viewport because the cell centre is given in its coordinates. The cell has
// to be on screen, or the click lands on something else.
void Click(TStringGrid& grid, int col, int row, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseClick(grid.viewport(), button, modifiers, CellCentre(grid, col, row));
}

// Flips the three 8-bit channels, so (0, 120, 215) becomes (255, 135, 40). The result is opaque,
// as alpha is not carried over.
QColor Inverted(const QColor& color)
{
    return QColor(255 - color.red(), 255 - color.green(), 255 - color.blue());
}

// The pixels of the cell's top edge that differ from its background; a focus
// mark inverts some of them.
QList<QColor> FocusMarkPixels(const TStringGrid& grid, int col, int row)
{
    const TRect rect = grid.CellRect(col, row);
    const QColor background = Background(grid, col, row);
    // Pixels are kept in order from left to right, so two results can be compared as whole lists.
    // An empty list means the cell shows no mark.
    QList<QColor> marked;
    for (int x = rect.Left; x < rect.Right; ++x) {
        const QColor pixel = PixelAt(grid.Image(), x, rect.Top);
        if (pixel != background)
            marked.append(pixel);
    }
    return marked;
}

// Every pixel of the horizontal run [fromX, toX) on line y has the colour.
void VerifyRow(const QImage& image, int y, int fromX, int toX, const QColor& colour)
{
    // The end is left out, so an empty run passes without reading a pixel.
    for (int x = fromX; x < toX; ++x) {
        // QFAIL returns from this helper, not from the test that called it. The first wrong pixel
        // is reported, and the caller then carries on with its next statement.
        if (PixelAt(image, x, y) != colour)
            QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3, expected %4")
                                 .arg(x)
                                 .arg(y)
                                 .arg(PixelAt(image, x, y).name(), colour.name())));
    }
}

// The vertical counterpart, for the run [fromY, toY) on column x. Callers that want the bottom
// outline included pass Bottom + 1.
void VerifyColumn(const QImage& image, int x, int fromY, int toY, const QColor& colour)
{
    for (int y = fromY; y < toY; ++y) {
        if (PixelAt(image, x, y) != colour)
            QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3, expected %4")
                                 .arg(x)
                                 .arg(y)
                                 .arg(PixelAt(image, x, y).name(), colour.name())));
    }
}

double Contrast(const QColor& a, const QColor& b)
{
    return ContrastRatio(a, b);
}

// The strongest contrast between the cell's background and a pixel of its text.
double TextContrast(const TStringGrid& grid, int col, int row)
{
    const TRect rect = grid.CellRect(col, row);
    const QColor background = Background(grid, col, row);
    // The strongest pixel counts because smoothed letter edges lie between the text and background
    // colours and would pull an average down. The result is at least 1, so a cell without visible
    // text fails the limits of 4.5 and 7 used below.
    double strongest = 1;
    // The scan starts two pixels below the top edge, which keeps out the pixels a focus mark
    // inverts there. They would otherwise pass for text with a high contrast.
    for (int y = rect.Top + 2; y < rect.Bottom - 3; ++y) {
        for (int x = rect.Left + 2; x < rect.Right; ++x)
            strongest = std::max(strongest, Contrast(PixelAt(grid.Image(), x, y), background));
    }
    return strongest;
}

// A desktop palette for as long as it lives.
class ScopedPalette {
public:
    // The palette is set for the whole application, not for one widget, so two overlapping objects
    // of this class must end in the reverse order of their creation.
    explicit ScopedPalette(const QPalette& palette) { QApplication::setPalette(palette); }
    // Runs on an early return from a failed check too, so the next test starts with the palette
    // that was there before.
    ~ScopedPalette() { QApplication::setPalette(m_saved); }
    // A copy would put the saved palette back a second time, possibly while another palette is
    // meant to be in force.
    ScopedPalette(const ScopedPalette&) = delete;
    ScopedPalette& operator=(const ScopedPalette&) = delete;

private:
    // Members are initialised before the constructor's body runs, so this takes the old palette
    // before setPalette replaces it. Moving the read into the body after that call would save the
    // new one.
    QPalette m_saved = QApplication::palette();
};

QPalette DarkDesktopPalette()
{
    QPalette dark;
    // QPalette::All covers the active, inactive and disabled groups, so the colours do not depend
    // on whether the window is active. Roles not set below keep the values of a
    // default-constructed QPalette.
    const auto set = [&dark](QPalette::ColorRole role, const QColor& colour) {
        dark.setColor(QPalette::All, role, colour);
    };
    set(QPalette::Window, QColor(45, 45, 45));
    set(QPalette::WindowText, QColor(230, 230, 230));
    set(QPalette::Base, QColor(30, 30, 30));
    set(QPalette::Text, QColor(230, 230, 230));
    set(QPalette::Button, QColor(50, 50, 50));
    set(QPalette::ButtonText, QColor(230, 230, 230));
    set(QPalette::Mid, QColor(70, 70, 70));
    set(QPalette::Highlight, QColor(40, 100, 180));
    return dark;
}

// Qt's palette for Windows: its inactive highlight is a grey next to white.
QPalette WindowsPalette()
{
    // The arguments are, in order, window text, button, light, dark, mid, text, bright text, base
    // and window.
    QPalette windows(Qt::black, QColor(240, 240, 240), Qt::white, QColor(160, 160, 160),
                     QColor(160, 160, 160), Qt::black, Qt::white, Qt::white, QColor(240, 240, 240));
    windows.setColor(QPalette::Active, QPalette::Highlight, QColor(0, 120, 215));
    // By the WCAG formula, (240, 240, 240) against the white base has a contrast of only about
    // 1.14, so a selection painted in this colour as it stands would hardly show.
    windows.setColor(QPalette::Inactive, QPalette::Highlight, QColor(240, 240, 240));
    return windows;
}

} // namespace

// How every cell is painted, and column selection and row marking by mouse.
class TestCellPainting : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before the test functions and runs none of them if it fails.
    void initTestCase()
    {
        // Each colour rule is only visible if the colours differ on this system.
        const QList<QColor> colours{AsPixel(clWindow()),       AsPixel(clBtnFace()),
                                    AsPixel(clMoneyGreen()),   AsPixel(clInactiveCaption()),
                                    AsPixel(clActiveBorder()), AsPixel(clBlack())};
        // A colour that differs from the others is counted once, for itself. A count of 2 means
        // two rules give the same pixel, so a marked cell, for example, could not be told from an
        // ordinary one.
        for (qsizetype i = 0; i < colours.size(); ++i)
            QCOMPARE(colours.count(colours[i]), 1);
    }

    void backgroundColours_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<QColor>("colour");
        // Row 4 is marked; column 3 is selected in rows 4 and 5.
        QTest::newRow("ordinary") << 4 << 6 << AsPixel(clWindow());
        QTest::newRow("row number") << 0 << 6 << AsPixel(clBtnFace());
        QTest::newRow("item name") << 1 << 6 << AsPixel(clBtnFace());
        QTest::newRow("field name") << 3 << 2 << AsPixel(clBtnFace());
        // Column 3 holds the selection, yet its number above keeps the ordinary colour of fixed
        // cells.
        QTest::newRow("column number above the selection") << 3 << 0 << AsPixel(clBtnFace());
        QTest::newRow("selected current cell") << 3 << 5 << AsPixel(clInactiveCaption());
        // Marking reaches into the fixed columns: this cell and the item name next to it change
        // from the button face to the mark's colour.
        QTest::newRow("marked row number") << 0 << 4 << AsPixel(clMoneyGreen());
        QTest::newRow("marked item name") << 1 << 4 << AsPixel(clMoneyGreen());
        QTest::newRow("marked") << 5 << 4 << AsPixel(clMoneyGreen());
        // Where both rules apply, the selection's colour wins over the mark's.
        QTest::newRow("marked and selected") << 3 << 4 << AsPixel(clInactiveCaption());
    }
    void backgroundColours()
    {
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(QColor, colour);
        MainFormHarness harness;
        OpenTable(harness, ItemTable(6, 4));
        TStringGrid& grid = harness.Grid();
        QCOMPARE(grid.FixedCols(), FixedCols);
        QCOMPARE(grid.FixedRows(), FixedRows);
        // The click in column 0 marks row 4 and leaves the selection alone. The next one makes (3,
        // 4) the current cell, and the Shift click extends the selection from there to (3, 5).
        // Swapping the last two would anchor it at the wrong cell.
        Click(grid, 0, 4);
        Click(grid, 3, 4);
        Click(grid, 3, 5, Qt::LeftButton, Qt::ShiftModifier);
        // The rectangle reads left, top, right, bottom, with both ends included. The outer
        // parentheses keep the commas inside the braces from splitting the macro's arguments.
        QCOMPARE(grid.Selection(), (TGridRect{3, 4, 3, 5}));
        QCOMPARE(harness.Form().State().MarkedRow, 4);

        // The colour is read from the grid's image, so the whole grid is painted into it first.
        grid.Repaint();
        QCOMPARE(Background(grid, col, row), colour);
    }

    void everyCellReadsUnderADarkPalette_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        // Row 4 is marked; column 3 is selected in rows 4 and 5.
        QTest::newRow("ordinary") << 4 << 6;
        QTest::newRow("row number") << 0 << 6;
        QTest::newRow("field name") << 3 << 2;
        QTest::newRow("selected") << 3 << 5;
        QTest::newRow("marked") << 5 << 4;
        QTest::newRow("marked item name") << 1 << 4;
        QTest::newRow("marked and selected") << 3 << 4;
    }
    void everyCellReadsUnderADarkPalette()
    {
        QFETCH(int, col);
        QFETCH(int, row);
        // Declared before the harness, so the form is built under the dark palette and, as locals
        // are destroyed in reverse order, is gone before the old palette returns.
        const ScopedPalette dark(DarkDesktopPalette());
        MainFormHarness harness;
        OpenTable(harness, ItemTable(6, 4));
        TStringGrid& grid = harness.Grid();
        Click(grid, 0, 4);
        Click(grid, 3, 4);
        Click(grid, 3, 5, Qt::LeftButton, Qt::ShiftModifier);
        grid.Repaint();

        const double text = TextContrast(grid, col, row);
        QVERIFY2(text >= 4.5, qPrintable(QString::number(text)));
        // The outline on the cell's right: black around fixed cells, grey lines between others.
        const TRect rect = grid.CellRect(col, row);
        // The column at rect.Right is the first one outside the cell and holds its outline. Half
        // the cell's height is well away from the corners, where a crossing line could have
        // another colour.
        const QColor outline = PixelAt(grid.Image(), rect.Right, (rect.Top + rect.Bottom) / 2);
        const double edge = Contrast(outline, Background(grid, col, row));
        // Being in a fixed column or a fixed row is enough for the stricter limit: (0, 6) and (3,
        // 2) need 3.0, while (4, 6) needs 1.3.
        QVERIFY2(edge >= (col < FixedCols || row < FixedRows ? 3.0 : 1.3),
                 qPrintable(QString::number(edge)));
    }

    void selectionStandsOutUnderEveryPalette_data()
    {
        QTest::addColumn<QPalette>("palette");
        QPalette paleHighlight = WindowsPalette();
        // Set for every colour group, so here the active highlight is nearly white as well, unlike
        // in the plain Windows palette.
        paleHighlight.setColor(QPalette::All, QPalette::Highlight, QColor(250, 250, 250));
        QTest::newRow("Windows") << WindowsPalette();
        // The factory hands over ownership of the style. standardPalette returns its palette by
        // value, so the data row stays valid after the style is deleted at the end of this
        // function.
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        QTest::newRow("Fusion") << fusion->standardPalette();
        QTest::newRow("dark") << DarkDesktopPalette();
        QTest::newRow("pale highlight") << paleHighlight;
    }
    void selectionStandsOutUnderEveryPalette()
    {
        QFETCH(QPalette, palette);
        const ScopedPalette scoped(palette);
        MainFormHarness harness;
        OpenTable(harness, ItemTable(6, 4));
        TStringGrid& grid = harness.Grid();
        // The two clicks select columns 3 and 4 in rows 4 and 5, with (4, 5) as the current cell.
        // The test reads (3, 5), which is selected but not current, and compares it with (5, 5)
        // just outside. No row is marked, so the mark's colour cannot interfere.
        Click(grid, 3, 4);
        Click(grid, 4, 5, Qt::LeftButton, Qt::ShiftModifier);
        grid.Repaint();

        const QColor selected = Background(grid, 3, 5);
        const double fromCells = Contrast(selected, Background(grid, 5, 5));
        QVERIFY2(fromCells >= MinimumSelectionContrast, qPrintable(QString::number(fromCells)));
        const double text = TextContrast(grid, 3, 5);
        QVERIFY2(text >= 7, qPrintable(QString::number(text)));
    }

    void theImageHasAPixelForEveryDevicePixel()
    {
        MainFormHarness harness;
        OpenTable(harness, ItemTable(6, 4));
        TStringGrid& grid = harness.Grid();
        grid.Repaint();
        const QImage& image = grid.Image();
        const qreal ratio = grid.viewport()->devicePixelRatio();
        QCOMPARE(image.devicePixelRatio(), ratio);
        const QSize size = grid.viewport()->size();
        // Both sides are rounded to the nearest device pixel: 101 logical pixels at a ratio of 1.5
        // give 151.5 and so 152.
        QCOMPARE(image.size(), QSize(qRound(size.width() * ratio), qRound(size.height() * ratio)));
        // At a ratio of 1 a logical pixel is a single image pixel, so there is nothing inside it
        // to compare. The size checks above have already run when the test is skipped here.
        if (ratio < 1.5)
            QSKIP("text finer than a logical pixel needs a device pixel ratio of 1.5 or more");

        // The text is drawn at the image's resolution, not enlarged: within
        // some logical pixel of it the image's pixels differ.
        const TRect rect = grid.CellRect(1, FixedRows);
        bool finer = false;
        for (int y = rect.Top + 2; y < rect.Bottom - 3 && !finer; ++y) {
            for (int x = rect.Left + 2; x < rect.Right && !finer; ++x) {
                // The corners of this QRect are both inside it, hence the - 1 and the <= in the
                // loops below. At a ratio of 1.5, x = 10 covers device columns 15 to 16 and x = 11
                // covers column 17, so neighbouring blocks neither overlap nor leave a gap.
                const QRect block(QPoint(qRound(x * ratio), qRound(y * ratio)),
                                  QPoint(qRound((x + 1) * ratio) - 1, qRound((y + 1) * ratio) - 1));
                for (int py = block.top(); py <= block.bottom(); ++py) {
                    for (int px = block.left(); px <= block.right(); ++px)
                        finer = finer || image.pixel(px, py) != image.pixel(block.topLeft());
                }
            }
        }
        // One block with two different colours is enough. An enlarged image would have a single
        // colour in each block at a whole-number ratio.
        QVERIFY(finer);
    }

    void areaBeyondTheLastCellTakesTheGridColour()
    {
        MainFormHarness harness;
        OpenTable(harness, ItemTable(6, 4));
        TStringGrid& grid = harness.Grid();
        grid.Repaint();
        const QImage& image = grid.Image();
        const QSize size = LogicalSize(image);
        const TRect lastCell = grid.CellRect(grid.ColCount() - 1, grid.RowCount() - 1);
        // The table has to end inside the viewport with a spare pixel on both sides, or the reads
        // at Right + 1 and Bottom + 1 would fall outside the image.
        QVERIFY(lastCell.Right + 1 < size.width());
        QVERIFY(lastCell.Bottom + 1 < size.height());
        // The lines after the last column and row belong to the cells' outlines.
        const int firstDataRowTop = grid.CellRect(0, FixedRows).Top;
        VerifyColumn(image, lastCell.Right, firstDataRowTop, lastCell.Bottom + 1,
                     AsPixel(clActiveBorder()));
        // Runs from Left - 1 up to and including Right, so the corners at both ends of the last
        // cell's bottom line are covered.
        VerifyRow(image, lastCell.Bottom, lastCell.Left - 1, lastCell.Right + 1,
                  AsPixel(clActiveBorder()));
        // These lines run the full height and width, so the area beside the fixed rows and below
        // the fixed columns is checked too.
        VerifyColumn(image, lastCell.Right + 1, 0, size.height(), grid.Color);
        VerifyRow(image, lastCell.Bottom + 1, 0, size.width(), grid.Color);
        VerifyRow(image, size.height() - 1, 0, size.width(), grid.Color);
    }

    void focusMarkOnTheCurrentCell()
    {
        MainFormHarness harness;
        OpenTable(harness, ItemTable(6, 4));
        TStringGrid& grid = harness.Grid();
        // A newly opened table starts with its first data cell current, which is the cell the rest
        // of the test looks at.
        QCOMPARE(grid.Col(), FixedCols);
        QCOMPARE(grid.Row(), FixedRows);

        grid.setFocus();
        grid.Repaint();
        // Kept as the reference for the last check, which expects the same pixels in the same
        // places.
        const QList<QColor> marked = FocusMarkPixels(grid, FixedCols, FixedRows);
        QVERIFY(!marked.isEmpty());
        // The current cell is also the selected one, so the mark inverts the selection's colour
        // and not the window colour.
        for (const QColor& pixel : marked)
            QCOMPARE(pixel, Inverted(AsPixel(clInactiveCaption())));

        // The grid's paint marks the current cell only while the grid has the focus.
        grid.clearFocus();
        grid.Repaint();
        QCOMPARE(FocusMarkPixels(grid, FixedCols, FixedRows), QList<QColor>());

        // Repainting the cell's row and column, as the cross lines do, marks it regardless.
        MoveMouse(grid, CellCentre(grid, FixedCols, FixedRows));
        // The pointer goes to column 4, row 6, which shares neither column nor row with the
        // current cell, so the cross lines leave both.
        MoveMouse(grid, CellCentre(grid, FixedCols + 2, FixedRows + 3));
        // Rules out that the mouse moves gave the grid the focus, which would explain the mark in
        // another way.
        QVERIFY(!grid.hasFocus());
        QCOMPARE(FocusMarkPixels(grid, FixedCols, FixedRows), marked);
    }

    void outlines_data()
    {
        QTest::addColumn<bool>("scrolledDown");
        QTest::newRow("scrolled to the top") << false;
        QTest::newRow("scrolled down") << true;
    }
    void outlines()
    {
        QFETCH(bool, scrolledDown);
        MainFormHarness harness;
        OpenTable(harness, ItemTable(60, 6));
        TStringGrid& grid = harness.Grid();
        if (scrolledDown) {
            // The scroll bar's value is the number of the top row, so 8 hides rows 3 to 7. The
            // next line confirms it.
            grid.verticalScrollBar()->setValue(FixedRows + 5);
            QCOMPARE(grid.TopLeft().Y, FixedRows + 5);
        }
        grid.Repaint();
        const QImage& image = grid.Image();
        const int top = grid.TopLeft().Y;
        const int first = grid.TopLeft().X;
        QCOMPARE(first, FixedCols);

        // The line under the header: black over the fixed columns, and over
        // the others only while the first data row is on screen.
        const int headerLine = grid.CellRect(0, top).Top - 1;
        // The first scrollable column directly follows the fixed ones, as checked above, so the
        // loop can count through the visible columns without a gap.
        for (int col = 0; col < first + grid.VisibleColCount(); ++col) {
            const TRect cell = grid.CellRect(col, top);
            // Column 0 has a black line in both cases. Column 4 has one at the top of the table
            // and an active-border one after scrolling.
            const QColor colour =
                col < FixedCols || !scrolledDown ? AsPixel(clBlack()) : AsPixel(clActiveBorder());
            VerifyRow(image, headerLine, cell.Left, cell.Right, colour);
        }
        // Where the left side of a cell meets the black line, the left side wins.
        QCOMPARE(PixelAt(image, grid.CellRect(first + 1, top).Left - 1, headerLine),
                 AsPixel(clActiveBorder()));

        for (int row = top; row < top + 3; ++row) {
            const TRect firstCell = grid.CellRect(first, row);
            const TRect secondCell = grid.CellRect(first + 1, row);
            // Black before the first scrollable column, grey between the others.
            VerifyColumn(image, firstCell.Left - 1, firstCell.Top, firstCell.Bottom,
                         AsPixel(clBlack()));
            VerifyColumn(image, secondCell.Left - 1, secondCell.Top, secondCell.Bottom,
                         AsPixel(clActiveBorder()));
            // This is also the left line of the third scrollable column, so both sides of an inner
            // cell are covered.
            VerifyColumn(image, secondCell.Right, secondCell.Top, secondCell.Bottom,
                         AsPixel(clActiveBorder()));
            VerifyRow(image, secondCell.Bottom, secondCell.Left, secondCell.Right,
                      AsPixel(clActiveBorder()));
            // Fixed cells are framed in black.
            const TRect number = grid.CellRect(0, row);
            VerifyColumn(image, number.Right, number.Top, number.Bottom, AsPixel(clBlack()));
            VerifyRow(image, number.Bottom, number.Left, number.Right, AsPixel(clBlack()));
        }
        const TRect columnNumber = grid.CellRect(first, 0);
        VerifyRow(image, columnNumber.Bottom, columnNumber.Left, columnNumber.Right,
                  AsPixel(clBlack()));
        VerifyColumn(image, columnNumber.Right, columnNumber.Top, columnNumber.Bottom,
                     AsPixel(clBlack()));
    }

    void headerPressSelectsTheWholeColumn_data()
    {
        QTest::addColumn<int>("headerRow");
        QTest::newRow("column number") << 0;
        QTest::newRow("field name") << FixedRows - 1;
    }
    void headerPressSelectsTheWholeColumn()
    {
        QFETCH(int, headerRow);
        MainFormHarness harness;
        OpenTable(harness, ItemTable(60, 6));
        TStringGrid& grid = harness.Grid();
        grid.Repaint();
        const TGridCoord topLeft = grid.TopLeft();
        const int lastRow = grid.RowCount() - 1;
        // An empty rectangle means the last row is off screen, so the selection checked below has
        // to reach past the visible rows.
        QVERIFY(grid.CellRect(FixedCols + 2, lastRow).IsEmpty());

        Click(grid, FixedCols + 2, headerRow);
        QCOMPARE(grid.Selection(), (TGridRect{FixedCols + 2, FixedRows, FixedCols + 2, lastRow}));
        // The current cell becomes the last row of the column, yet the view must not scroll there,
        // as the comparison with the old top left shows.
        QCOMPARE(grid.Col(), FixedCols + 2);
        QCOMPARE(grid.Row(), lastRow);
        QCOMPARE(grid.TopLeft(), topLeft);
        // Edit Cell works on one cell and is off while several are selected, whereas the Modify
        // command stays available.
        QVERIFY(!harness.Action("EditCellMenuItem").isEnabled());
        QVERIFY(harness.Action("ModifyMenuItem").isEnabled());

        // QWidget::repaint handles the paint at once, so the image can be read on the next line.
        grid.viewport()->repaint();
        for (int row = topLeft.Y; row < topLeft.Y + grid.VisibleRowCount(); ++row) {
            QCOMPARE(Background(grid, FixedCols + 2, row), AsPixel(clInactiveCaption()));
            QCOMPARE(Background(grid, FixedCols + 1, row), AsPixel(clWindow()));
        }
        // The pressed header cell stays outside the selection and keeps the colour of fixed cells.
        QCOMPARE(Background(grid, FixedCols + 2, headerRow), AsPixel(clBtnFace()));
    }

    void headerPressOverASingleDataRowSelectsOneCell()
    {
        MainFormHarness harness;
        OpenTable(harness, ItemTable(1, 4));
        TStringGrid& grid = harness.Grid();
        grid.Repaint();
        // Extends the selection from column 2 to column 4, which turns Edit Cell off. Without this
        // start, the check that the press turns it on would prove nothing.
        Click(grid, FixedCols + 2, FixedRows, Qt::LeftButton, Qt::ShiftModifier);
        QVERIFY(!harness.Action("EditCellMenuItem").isEnabled());

        // The press itself refreshes the commands, before the button is released.
        const QPoint header = CellCentre(grid, FixedCols + 1, 0);
        QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, header);
        QCOMPARE(grid.Selection(), (TGridRect{FixedCols + 1, FixedRows, FixedCols + 1, FixedRows}));
        QVERIFY(harness.Action("EditCellMenuItem").isEnabled());
        QVERIFY(harness.Action("EditCellPopupMenuItem").isEnabled());
        // Ends the press, so no button is left held down when the form is destroyed.
        QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, header);
    }

    void pressesThatNeitherSelectNorMark_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::newRow("left on the top-left fixed block") << Qt::LeftButton << 1 << 1;
        // Column -1 stands for a point to the right of the last column. The test turns it into a
        // position itself, as there is no cell to take the centre of.
        QTest::newRow("left beyond the last column") << Qt::LeftButton << -1 << FixedRows + 1;
        QTest::newRow("right on a column number") << Qt::RightButton << FixedCols + 1 << 0;
        QTest::newRow("right on a row number") << Qt::RightButton << 0 << FixedRows + 1;
        QTest::newRow("middle on a column number") << Qt::MiddleButton << FixedCols + 1 << 0;
        QTest::newRow("middle on a row number") << Qt::MiddleButton << 0 << FixedRows + 1;
    }
    void pressesThatNeitherSelectNorMark()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, col);
        QFETCH(int, row);
        MainFormHarness harness;
        OpenTable(harness, ItemTable(6, 4));
        TStringGrid& grid = harness.Grid();
        grid.Repaint();
        const TGridRect selection = grid.Selection();

        // Ten pixels past the last column's right edge, at the height of the given row, taken from
        // the centre of its number cell.
        const QPoint point = col < 0 ? QPoint(grid.CellRect(grid.ColCount() - 1, row).Right + 10,
                                              CellCentre(grid, 0, row).y())
                                     : CellCentre(grid, col, row);
        QTest::mouseClick(grid.viewport(), button, {}, point);
        QCOMPARE(grid.Selection(), selection);
        // MarkedRow is -1 while no row is marked.
        QCOMPARE(harness.Form().State().MarkedRow, -1);
    }

    void markingTheFirstDataRowBlackensTheWholeLineAboveIt()
    {
        MainFormHarness harness;
        OpenTable(harness, ItemTable(6, 4));
        TStringGrid& grid = harness.Grid();
        grid.setFocus();
        grid.Repaint();
        const QImage& image = grid.Image();
        const int headerLine = grid.CellRect(0, FixedRows).Top - 1;
        const int lineEnd = grid.CellRect(grid.ColCount() - 1, FixedRows).Right + 1;
        // The pixel where the left side of the second scrollable column meets the line under the
        // header. It is grey before the click, so the black found afterwards comes from the
        // marking.
        const int corner = grid.CellRect(FixedCols + 1, FixedRows).Left - 1;
        QCOMPARE(PixelAt(image, corner, headerLine), AsPixel(clActiveBorder()));

        // The row is repainted from right to left, so each cell's black top side
        // also takes the corner its right-hand neighbour's left side had.
        Click(grid, 0, FixedRows);
        VerifyRow(image, headerLine, 0, lineEnd, AsPixel(clBlack()));
    }

    void markingRightAfterLoadingPaintsTheRow()
    {
        MainFormHarness harness;
        // Uses the harness's own OpenTable and calls no Repaint before the click, so the image's
        // size is checked along with the marked row's colour.
        harness.OpenTable(ItemTable(6, 4));
        TStringGrid& grid = harness.Grid();
        Click(grid, 0, FixedRows + 1);
        QCOMPARE(harness.Form().State().MarkedRow, FixedRows + 1);
        QCOMPARE(LogicalSize(grid.Image()), grid.viewport()->size());
        QCOMPARE(Background(grid, FixedCols, FixedRows + 1), AsPixel(clMoneyGreen()));
    }

    void pressBesideARowMarksItAtOnce()
    {
        MainFormHarness harness;
        OpenTable(harness, ItemTable(60, 30));
        TStringGrid& grid = harness.Grid();
        CutOffTheLastColumnAndRow(harness);
        // A failed check inside the helper returns only from the helper. Without this test the
        // code would go on with a layout that was not set up.
        if (QTest::currentTestFailed())
            return;
        // With the focus already there, nothing but the marking repaints cells.
        grid.setFocus();
        grid.Repaint();
        const int first = FixedRows + 2;
        const int second = FixedRows + 4;
        // The first column that is not fully visible. Its visible part has to take the mark's
        // colour as well.
        const int cutOffCol = LastFullyVisibleCol(grid) + 1;

        Click(grid, 0, first);
        QCOMPARE(harness.Form().State().MarkedRow, first);
        for (int col : {0, 1, FixedCols, FixedCols + 3, cutOffCol})
            QCOMPARE(Background(grid, col, first), AsPixel(clMoneyGreen()));

        Click(grid, 1, second);
        QCOMPARE(harness.Form().State().MarkedRow, second);
        for (int col : {0, 1, FixedCols, FixedCols + 3, cutOffCol})
            QCOMPARE(Background(grid, col, second), AsPixel(clMoneyGreen()));
        // Marking the second row takes the mark off the first, in the fixed cells and the data
        // cells alike.
        QCOMPARE(Background(grid, 0, first), AsPixel(clBtnFace()));
        QCOMPARE(Background(grid, FixedCols, first), AsPixel(clWindow()));
        QCOMPARE(grid.Selection(), (TGridRect{FixedCols, FixedRows, FixedCols, FixedRows}));

        // A row scrolled out of view shows its normal colours when next painted.
        grid.verticalScrollBar()->setValue(second + 1);
        grid.Repaint();
        const int third = grid.TopLeft().Y + 2;
        Click(grid, 0, third);
        QCOMPARE(harness.Form().State().MarkedRow, third);
        QCOMPARE(Background(grid, FixedCols + 1, third), AsPixel(clMoneyGreen()));
        grid.verticalScrollBar()->setValue(FixedRows);
        grid.Repaint();
        QCOMPARE(Background(grid, 0, second), AsPixel(clBtnFace()));
        QCOMPARE(Background(grid, FixedCols + 1, second), AsPixel(clWindow()));
    }
};

// Supplies a main that creates the QApplication the widgets and palettes need. The .moc include
// below brings in the meta-object code for the Q_OBJECT class defined in this source file.
QTEST_MAIN(TestCellPainting)
#include "tst_cellpainting.moc"
