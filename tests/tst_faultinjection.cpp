#include "MainForm.h"
#include "MainFormHarness.h"
#include "TStringGrid.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

const QByteArray WeaponsTable = "Weapons\r\n"
                                "Name\tAttack\tSpeed\r\n"
                                "Sword\t12\t1.5\r\n"
                                "Bow\t8\t2\r\n";

// Every cell of the grid, row by row, so that a change anywhere shows.
QByteArrayList GridContent(const TStringGrid& grid)
{
    QByteArrayList cells;
    for (int row = 0; row < grid.RowCount(); ++row)
        for (int col = 0; col < grid.ColCount(); ++col) {
            const std::string_view text = grid.Cells(col, row);
            cells << QByteArray(text.data(), static_cast<qsizetype>(text.size()));
        }
    return cells;
}

QStringList FolderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

enum class SaveBy { SaveCommand, SaveAsCommand, PromptOnClose };

} // namespace

Q_DECLARE_METATYPE(SaveBy)

// Saves that fail or die half-way: the user is told, the old file stays whole
// and the table in the window stays as it was.
class TestFaultInjection : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // The folder is removed between choosing the file and writing it.
    void saveIntoARemovedFolder_data()
    {
        QTest::addColumn<SaveBy>("saveBy");
        QTest::newRow("Save, the table's own folder removed") << SaveBy::SaveCommand;
        QTest::newRow("Save As into a removed folder") << SaveBy::SaveAsCommand;
        QTest::newRow("save prompt on close, into a removed folder") << SaveBy::PromptOnClose;
    }
    void saveIntoARemovedFolder()
    {
        QFETCH(SaveBy, saveBy);
        MainFormHarness harness;
        const QString removedFolder = harness.Game.DatabaseDir() + QStringLiteral("Removed/");
        const QString original =
            saveBy == SaveBy::SaveCommand
                ? harness.Game.WriteFile(QStringLiteral("Res/Database/Removed/weapons.txt"),
                                         WeaponsTable)
                : harness.Game.WriteTable(QStringLiteral("weapons.txt"), WeaponsTable);
        harness.Open(original);
        harness.EditCurrentCell(QStringLiteral("99"));
        const QByteArrayList contentBefore = GridContent(harness.Grid());
        const QString target = removedFolder + QStringLiteral("weapons.txt");
        QDir(removedFolder).mkpath(QStringLiteral("."));
        QVERIFY(QDir(removedFolder).removeRecursively());

        if (saveBy == SaveBy::PromptOnClose) {
            harness.Dialogs.AnswerMessage(mrYes);
            harness.Dialogs.AnswerSave(target);
        }
        else if (saveBy == SaveBy::SaveAsCommand) {
            harness.Dialogs.AnswerSave(target);
        }
        harness.Dialogs.AnswerMessage(mrOk);
        switch (saveBy) {
        case SaveBy::SaveCommand:
            harness.Action("SaveMenuItem").trigger();
            break;
        case SaveBy::SaveAsCommand:
            harness.Action("SaveAsMenuItem").trigger();
            break;
        case SaveBy::PromptOnClose:
            QVERIFY(!harness.Form().close());
            QVERIFY(harness.Form().isVisible());
            break;
        }

        QCOMPARE(harness.Dialogs.Messages().constLast(),
                 QStringLiteral("Error creating new file!"));
        QCOMPARE(harness.Dialogs.Asked.back().type, TMsgDlgType::mtError);
        QVERIFY(harness.Dialogs.AllAnswered());
        QVERIFY(harness.Dialogs.Errors.isEmpty());
        QVERIFY(!QFileInfo::exists(removedFolder));
        if (saveBy != SaveBy::SaveCommand)
            QCOMPARE(GameDirectory::ReadFile(original), WeaponsTable);
        QCOMPARE(GridContent(harness.Grid()), contentBefore);
        QVERIFY(harness.Form().DatabaseModified());
        QCOMPARE(harness.PanelText(0), QStringLiteral("MOD"));
        QVERIFY(harness.Action("SaveMenuItem").isEnabled());
    }

    // Another editor is killed while it writes a large table over the file;
    // this editor then saves into the same folder.
    void aSaveKilledHalfWayKeepsTheOldFile()
    {
        GameDirectory game;
        const QString path = game.WriteTable(QStringLiteral("weapons.txt"), WeaponsTable);
        const QString folder = QFileInfo(path).absolutePath();
        const QStringList entriesBefore = FolderEntries(folder);

        QProcess child;
        child.start(QStringLiteral(SAVE_CHILD_PATH), {path});
        QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
        QVERIFY(child.waitForReadyRead());
        QCOMPARE(child.readLine().trimmed(), QByteArray("writing"));
        child.kill();
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        QCOMPARE(GameDirectory::ReadFile(path), WeaponsTable);

        MainFormHarness harness;
        harness.Open(path);
        harness.EditCurrentCell(QStringLiteral("99"));
        harness.Action("SaveMenuItem").trigger();

        QVERIFY(harness.Dialogs.Messages().isEmpty());
        QVERIFY(!harness.Form().DatabaseModified());
        const QByteArray saved = GameDirectory::ReadFile(path);
        QVERIFY(saved.startsWith("Weapons\t"));
        QVERIFY(saved.contains("\t99\t"));
        QStringList entriesAfter = FolderEntries(folder);
#ifdef Q_OS_WIN
        // Windows has no file without a name: the killed save's unfinished
        // copy stays beside the table, under its name and a random ending.
        const QStringList leftOver =
            entriesAfter.filter(QRegularExpression(QStringLiteral("^weapons\\.txt\\.\\w+$")));
        QCOMPARE(leftOver.size(), 1);
        entriesAfter.removeOne(leftOver.front());
#endif
        QCOMPARE(entriesAfter, entriesBefore);
        QVERIFY(harness.Dialogs.Errors.isEmpty());
    }
};

QTEST_MAIN(TestFaultInjection)
#include "tst_faultinjection.moc"
