/*
 * Drives Qt's file dialogs through QtDialogService and checks what they show and what they hand
 * back. ExecuteOpen and ExecuteSave block while their dialog is up, so a test first gives
 * WhenModal a callback that works the dialog, then makes the blocking call, and compares the
 * captured values once it returns. The callback has to end the dialog, by rejecting it or by
 * entering an acceptable name, or the call would not come back. The folder check needs no dialog
 * and is tested directly on a static method.
 */
#include "QtDialogService.h"
#include "RealFileDialogs.h"
#include "SaveFileDialog.h"
#include "WhenModal.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Captions and patterns alternate between the bars, so these four parts make two filters.
const QString TableFilter = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");

} // namespace

// The real open and save dialogs behind the dialog seam.
class TestFileDialogs : public QObject {
    Q_OBJECT

private slots:
    void tellsNamesInExistingFolders_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("inExistingFolder");
        QTest::newRow("an existing folder") << QStringLiteral("x.txt") << true;
        QTest::newRow("a missing folder") << QStringLiteral("missing/x.txt") << false;
        // The parent exists here but is a file, so a check for mere existence would wrongly pass.
        QTest::newRow("below a file") << QStringLiteral("file.txt/x.txt") << false;
        QTest::newRow("the root folder") << QStringLiteral("/x.txt") << true;
    }
    void tellsNamesInExistingFolders()
    {
        QFETCH(QString, name);
        QFETCH(bool, inExistingFolder);
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("file.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A relative name lands in the temporary folder, while "/x.txt" stays as it is and has the
        // root as its parent.
        const QString fileName = QDir::isAbsolutePath(name) ? name : folder.path() + u'/' + name;
        QCOMPARE(SaveFileDialog::IsInExistingFolder(fileName), inExistingFolder);
    }

    // Each filter shows its caption as given and filters by its pattern;
    // "*.*" lists every file, with or without a dot in its name.
    void filtersShowTheirCaptions_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("open dialog") << false;
        QTest::newRow("save dialog") << true;
    }
    void filtersShowTheirCaptions()
    {
        QFETCH(bool, save);
        QTemporaryDir folder;
        QtDialogService dialogs;
        TOpenDialog openDialog;
        TSaveDialog saveDialog;
        openDialog.Filter = saveDialog.Filter = TableFilter;
        openDialog.InitialDir = saveDialog.InitialDir = folder.path();
        QStringList captions;
        QStringList patterns;
        WhenModal<QFileDialog>(*this, [&captions, &patterns](QFileDialog& fileDialog) {
            // This child belongs to Qt's own widget dialog; a native dialog would not have it.
            auto* types = fileDialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            auto* model = fileDialog.findChild<QFileSystemModel*>();
            for (int i = 0; i < types->count(); ++i) {
                captions << types->itemText(i);
                // Selecting a filter passes its patterns to the model, so they must be read before
                // the next one is selected.
                fileDialog.selectNameFilter(fileDialog.nameFilters().at(i));
                patterns << model->nameFilters().join(u' ');
            }
            // Cancelling makes the Execute call return false, which the check below expects.
            fileDialog.reject();
        });
        QVERIFY(save ? !dialogs.ExecuteSave(saveDialog) : !dialogs.ExecuteOpen(openDialog));

        QCOMPARE(captions, (QStringList{QStringLiteral("Text Files (*.txt)"),
                                        QStringLiteral("All Files (*.*)")}));
        QCOMPARE(patterns, (QStringList{QStringLiteral("*.txt"), QStringLiteral("*")}));
    }

    // A name in a folder that does not exist is refused, with a message, and
    // the dialog stays open for another name.
    void saveDialogRefusesAMissingFolder()
    {
        QTemporaryDir folder;
        QtDialogService dialogs;
        TSaveDialog dialog;
        dialog.Filter = TableFilter;
        dialog.DefaultExt = QStringLiteral("txt");
        dialog.Options = ofOverwritePrompt | ofPathMustExist;
        dialog.FileName = folder.filePath(QStringLiteral("table.txt"));
        const QString missing = folder.filePath(QStringLiteral("missing/x.txt"));
        const QString good = folder.filePath(QStringLiteral("good.txt"));
        QString message;
        bool openAfterRefusal = false;
        WhenModal<QFileDialog>(*this, [&](QFileDialog& fileDialog) {
            // Set up before the name is entered, because the message box blocks inside
            // EnterFileName until it is accepted.
            WhenModal<QMessageBox>(*this, [&message](QMessageBox& box) {
                message = box.text();
                box.accept();
            });
            EnterFileName(fileDialog, missing);
            openAfterRefusal = fileDialog.isVisible();
            // No good.txt exists yet, so ofOverwritePrompt has nothing to ask about and the dialog
            // can close.
            EnterFileName(fileDialog, good);
        });

        QVERIFY(dialogs.ExecuteSave(dialog));
        QVERIFY2(message.contains(QStringLiteral("The folder does not exist.")),
                 qPrintable(message));
        QVERIFY(openAfterRefusal);
        QCOMPARE(dialog.FileName, good);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }
};

QTEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"
