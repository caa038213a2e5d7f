#include "MainForm.h"
#include "MainFormHarness.h"
#include "TStringGrid.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>

// Start-up, the command state and the status bar of the main window.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void startsWithNoTableInACompleteGameDirectory()
    {
        MainFormHarness harness;
        QCOMPARE(harness.Form().windowTitle(), QStringLiteral("Skarrow Dravel Editor"));
        QVERIFY(harness.Grid().isHidden());
        for (const char* name :
             {"OpenMenuItem", "ExitMenuItem", "CrossLinesMenuItem", "CompileMenuItem",
              "TestMenuItem", "RestoreOriginalDBMenuItem", "RestoreModDBMenuItem"})
            QVERIFY2(harness.Action(name).isEnabled(), name);
        for (const char* name :
             {"SaveMenuItem", "SaveAsMenuItem", "FontMenuItem", "EditCellMenuItem",
              "ModifyMenuItem", "EditCellPopupMenuItem", "ModifyPopupMenuItem", "FindMenuItem",
              "FindNextMenuItem", "FindPreviousMenuItem", "GoToRowMenuItem"})
            QVERIFY2(!harness.Action(name).isEnabled(), name);
        QVERIFY(harness.Action("CrossLinesMenuItem").isChecked());
        QCOMPARE(harness.PanelText(0), QString());
        QCOMPARE(harness.PanelText(1), QString());
        const TStringGrid& grid = harness.Grid();
        QCOMPARE(grid.ColCount(), 20);
        QCOMPARE(grid.RowCount(), 20);
        QCOMPARE(grid.FixedCols(), 2);
        QCOMPARE(grid.FixedRows(), 3);
        QCOMPARE(grid.RowHeights(0), 24);
    }

    void shortcutsAndCaptions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("shortcut");
        const auto row = [](const char* name, const char* caption, QKeySequence shortcut) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(caption)
                                << shortcut;
        };
        row("OpenMenuItem", "&Open...", QKeySequence(Qt::CTRL | Qt::Key_O));
        row("SaveMenuItem", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S));
        row("SaveAsMenuItem", "Save &As...", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
        row("ExitMenuItem", "E&xit", QKeySequence());
        row("EditCellMenuItem", "&Edit Cell...", QKeySequence(Qt::CTRL | Qt::Key_E));
        row("ModifyMenuItem", "&Modify...", QKeySequence(Qt::CTRL | Qt::Key_M));
        row("FontMenuItem", "&Font", QKeySequence(Qt::CTRL | Qt::Key_F));
        row("CrossLinesMenuItem", "C&ross Lines", QKeySequence(Qt::CTRL | Qt::Key_R));
        row("CompileMenuItem", "&Compile", QKeySequence(Qt::CTRL | Qt::Key_F9));
        row("TestMenuItem", "&Test", QKeySequence(Qt::Key_F9));
        row("RestoreOriginalDBMenuItem", "Restore &Original DB",
            QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O));
        row("RestoreModDBMenuItem", "Restore &ZE-Der DB",
            QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E));
        row("EditCellPopupMenuItem", "&Edit Cell...", QKeySequence());
        row("ModifyPopupMenuItem", "&Modify...", QKeySequence());
        row("FindMenuItem", "&Find...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
        row("FindNextMenuItem", "Find &Next", QKeySequence(Qt::Key_F3));
        row("FindPreviousMenuItem", "Find &Previous", QKeySequence(Qt::SHIFT | Qt::Key_F3));
        row("GoToRowMenuItem", "&Go to Row...", QKeySequence(Qt::CTRL | Qt::Key_G));
    }
    void shortcutsAndCaptions()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QKeySequence, shortcut);
        MainFormHarness harness;
        QAction& action = harness.Action(name.toLatin1().constData());
        QCOMPARE(action.text(), caption);
        QCOMPARE(action.shortcut(), shortcut);
    }

    void databaseCommandsFollowTheGameFiles()
    {
        MainFormHarness harness(GameDirectory::Empty);
        for (const char* name : {"CompileMenuItem", "TestMenuItem", "RestoreOriginalDBMenuItem",
                                 "RestoreModDBMenuItem"})
            QVERIFY2(!harness.Action(name).isEnabled(), name);

        harness.Game.WriteFile(QStringLiteral("Res/Database/TestDatabase.bat"), "@echo\r\n");
        QDir().mkpath(harness.Game.DatabaseDir() + QStringLiteral("MakeDatabase.bat"));
        harness.Game.WriteFile(QStringLiteral("Res/Database/databaselmp.skm"), "db");
        // Nothing is noticed until the command state is next computed.
        QVERIFY(!harness.Action("RestoreModDBMenuItem").isEnabled());
        harness.Form().resize(harness.Form().width() + 10, harness.Form().height());
        QVERIFY(harness.Action("RestoreModDBMenuItem").isEnabled());
        QVERIFY(!harness.Action("RestoreOriginalDBMenuItem").isEnabled());
        // A folder with the script's name is not the script; Test also needs Game.exe.
        QVERIFY(!harness.Action("CompileMenuItem").isEnabled());
        QVERIFY(!harness.Action("TestMenuItem").isEnabled());
        harness.Game.WriteFile(QStringLiteral("Game.exe"), "game");
        harness.Form().resize(harness.Form().width() - 10, harness.Form().height());
        QVERIFY(harness.Action("TestMenuItem").isEnabled());
    }

    void aDeletedScriptStaysEnabledUntilTheNextUpdate()
    {
        MainFormHarness harness;
        QVERIFY(QFile::remove(harness.Game.DatabaseDir() + QStringLiteral("MakeDatabase.bat")));
        QVERIFY(harness.Action("CompileMenuItem").isEnabled());
        harness.OpenTable("Name\tHP\r\nWolf\t1\r\n");
        QVERIFY(!harness.Action("CompileMenuItem").isEnabled());
    }

    void fileNamePanelFollowsTheWindowWidth()
    {
        MainFormHarness harness;
        const QString path =
            harness.OpenTable("Name\tHP\r\nWolf\t1\r\n", QStringLiteral("beasts.txt"));
        QCOMPARE(harness.PanelText(1), QDir::toNativeSeparators(path));
        harness.Form().resize(260, harness.Form().height());
        const QString narrow = harness.PanelText(1);
        QVERIFY(narrow.contains(QStringLiteral("...")));
        QVERIFY(narrow.endsWith(QStringLiteral("beasts.txt")));
        const QFontMetrics metrics(harness.Form().font());
        QVERIFY(narrow == QStringLiteral("beasts.txt") ||
                metrics.horizontalAdvance(narrow) <= harness.Form().width() - 141);
        harness.Form().resize(900, harness.Form().height());
        QCOMPARE(harness.PanelText(1), QDir::toNativeSeparators(path));
    }

    void editCommandsFollowTheSelection()
    {
        MainFormHarness harness;
        harness.OpenTable("Name\tHP\tAtk\r\nWolf\t1\t2\r\nBear\t3\t4\r\n");
        TStringGrid& grid = harness.Grid();
        QVERIFY(harness.Action("EditCellMenuItem").isEnabled());
        QTest::keyClick(&grid, Qt::Key_Right, Qt::ShiftModifier);
        QVERIFY(!harness.Action("EditCellMenuItem").isEnabled());
        QVERIFY(!harness.Action("EditCellPopupMenuItem").isEnabled());
        QVERIFY(harness.Action("ModifyMenuItem").isEnabled());
        QTest::keyClick(&grid, Qt::Key_Down);
        QVERIFY(harness.Action("EditCellMenuItem").isEnabled());
        QVERIFY(harness.Action("EditCellPopupMenuItem").isEnabled());

        const TRect first = grid.CellRect(2, 2);
        const TRect last = grid.CellRect(3, 3);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          QPoint(first.Left + 2, first.Top + 2));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          QPoint(last.Left + 2, last.Top + 2));
        QVERIFY(!harness.Action("EditCellMenuItem").isEnabled());
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          QPoint(first.Left + 2, first.Top + 2));
        QVERIFY(harness.Action("EditCellMenuItem").isEnabled());
    }

    void exitClosesTheWindowWhenNothingIsModified()
    {
        MainFormHarness harness;
        harness.OpenTable("Name\tHP\r\nWolf\t1\r\n");
        harness.Action("ExitMenuItem").trigger();
        QVERIFY(!harness.Form().isVisible());
        QVERIFY(harness.Dialogs.Asked.size() == 1);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
