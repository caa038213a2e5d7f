/*
 * Answers requests for messages, files, folders, fonts and custom forms with modal Qt dialogs. The
 * built-in requests follow one path: create the dialog as a local object under m_parent, translate
 * the caller's flags and fields into Qt settings, run it through ExecAsActiveWindow, and translate
 * the outcome back. Open and save share Configure, which converts the caller's filter string and
 * starting file. File and folder requests write their result only on acceptance, so a cancelled
 * one leaves the caller's values as they were.
 */
#include "QtDialogService.h"

#include "ActiveModal.h"
#include "FontDialogWindow.h"
#include "SaveFileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {

QString TitleFor(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning:
        return QStringLiteral("Warning");
    case TMsgDlgType::mtError:
        return QStringLiteral("Error");
    case TMsgDlgType::mtInformation:
        return QStringLiteral("Information");
    case TMsgDlgType::mtConfirmation:
        break;
    }
    // Confirmation leaves the switch to arrive here, and a value outside the enumeration would get
    // this title too.
    return QStringLiteral("Confirm");
}

QMessageBox::Icon IconFor(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning:
        return QMessageBox::Warning;
    case TMsgDlgType::mtError:
        return QMessageBox::Critical;
    case TMsgDlgType::mtInformation:
        return QMessageBox::Information;
    case TMsgDlgType::mtConfirmation:
        break;
    }
    return QMessageBox::Question;
}

// "Text Files (*.txt)|*.txt|All Files (*.*)|*.*" as Qt name filters: each
// caption as given, then the patterns Qt filters by in parentheses, which the
// dialog does not show. "*.*" means every file, with or without a dot in its
// name.
QStringList NameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts come in pairs of caption and pattern. The bound on i + 1 drops a last caption that has
    // no pattern, and an empty filter, which splits into a single part, gives no filters.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts.at(i + 1);
        pattern.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        // Qt separates patterns by spaces where the caller uses semicolons: "Web|*.htm;*.html"
        // becomes "Web (*.htm *.html)".
        filters << parts.at(i) + QStringLiteral(" (") +
                       pattern.replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters;
}

void Configure(QFileDialog& fileDialog, const TFileDialog& dialog)
{
#ifndef Q_OS_WIN
    // Windows users expect the system's own file dialog; elsewhere the
    // desktop's may be missing or differ from desktop to desktop.
    fileDialog.setOption(QFileDialog::DontUseNativeDialog);
#endif
    fileDialog.setOption(QFileDialog::HideNameFilterDetails);
    const QStringList filters = NameFilters(dialog.Filter);
    fileDialog.setNameFilters(filters);
    // FilterIndex counts from 1, so 2 selects filters.at(1); 0 or an index past the list leaves
    // the choice to Qt.
    if (dialog.FilterIndex >= 1 && dialog.FilterIndex <= filters.size())
        fileDialog.selectNameFilter(filters.at(dialog.FilterIndex - 1));
    if (!dialog.FileName.isEmpty()) {
        // A given file name decides the folder as well, and InitialDir is then ignored. A relative
        // name is resolved against the working directory.
        const QFileInfo current(dialog.FileName);
        fileDialog.setDirectory(current.absolutePath());
        fileDialog.selectFile(current.fileName());
    }
    else {
        fileDialog.setDirectory(dialog.InitialDir);
    }
}

} // namespace

int QtDialogService::MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons,
                                TMsgDlgBtn defaultButton)
{
    QMessageBox box(IconFor(type), TitleFor(type), text, QMessageBox::NoButton, m_parent);
    // The box owns the buttons it creates; these pointers serve to recognise the clicked one
    // afterwards.
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    if (buttons & mbYes)
        yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
    if (buttons & mbNo)
        no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
    if (buttons & mbOK)
        ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    if (buttons & mbCancel)
        cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    switch (defaultButton) {
    case mbYes:
        box.setDefaultButton(yes);
        break;
    case mbNo:
        box.setDefaultButton(no);
        break;
    case mbOK:
        box.setDefaultButton(ok);
        break;
    case mbCancel:
        box.setDefaultButton(cancel);
        break;
    }
    // Escape and the close box give the most cautious answer on offer: Cancel, else No, else OK. A
    // Yes/No question dismissed this way returns mrNo.
    box.setEscapeButton(cancel ? cancel : (no ? no : ok));
    ExecAsActiveWindow(box);
    const QAbstractButton* clicked = box.clickedButton();
    // A box that ended without a click counts as dismissed and takes the Escape button's answer.
    if (clicked == nullptr)
        clicked = box.escapeButton();
    if (clicked == yes)
        return mrYes;
    if (clicked == no)
        return mrNo;
    if (clicked == ok)
        return mrOk;
    return mrCancel;
}

bool QtDialogService::ExecuteOpen(TOpenDialog& dialog)
{
    QFileDialog fileDialog(m_parent, QStringLiteral("Open"));
    Configure(fileDialog, dialog);
    fileDialog.setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile makes Qt refuse a name that has no file; with AnyFile the caller may receive
    // such a name.
    fileDialog.setFileMode((dialog.Options & ofFileMustExist) != 0 ? QFileDialog::ExistingFile
                                                                   : QFileDialog::AnyFile);
    if (ExecAsActiveWindow(fileDialog) != QDialog::Accepted || fileDialog.selectedFiles().isEmpty())
        return false;
    dialog.FileName = fileDialog.selectedFiles().constFirst();
    return true;
}

bool QtDialogService::ExecuteSave(TSaveDialog& dialog)
{
    SaveFileDialog fileDialog(m_parent, (dialog.Options & ofPathMustExist) != 0);
    Configure(fileDialog, dialog);
    fileDialog.setDefaultSuffix(dialog.DefaultExt);
    // Qt's option is the negative of the caller's flag: it is set, and the question left out, when
    // ofOverwritePrompt is absent.
    fileDialog.setOption(QFileDialog::DontConfirmOverwrite, !(dialog.Options & ofOverwritePrompt));
    if (ExecAsActiveWindow(fileDialog) != QDialog::Accepted || fileDialog.selectedFiles().isEmpty())
        return false;
    dialog.FileName = fileDialog.selectedFiles().constFirst();
    return true;
}

bool QtDialogService::ExecuteFolder(const QString& title, QString& folder)
{
    QFileDialog fileDialog(m_parent, title, folder);
    fileDialog.setFileMode(QFileDialog::Directory);
    fileDialog.setOption(QFileDialog::ShowDirsOnly);
    if (ExecAsActiveWindow(fileDialog) != QDialog::Accepted || fileDialog.selectedFiles().isEmpty())
        return false;
    folder = fileDialog.selectedFiles().constFirst();
    return true;
}

bool QtDialogService::ExecuteFont(TFontDialog& dialog)
{
    FontDialogWindow window(dialog.Font, m_parent);
    // The font is stored before OnApply runs, so the handler can read it from dialog.Font while
    // the window is still open. Cancelling later returns false but leaves the last applied font
    // there.
    QObject::connect(&window, &FontDialogWindow::Applied, &window, [&dialog, &window] {
        dialog.Font = window.SelectedFont();
        if (dialog.OnApply)
            dialog.OnApply();
    });
    if (ExecAsActiveWindow(window) != QDialog::Accepted)
        return false;
    dialog.Font = window.SelectedFont();
    return true;
}

int QtDialogService::ShowModal(QDialog& form)
{
    return ExecAsActiveWindow(form);
}
