#include "MainForm.h"
#include "OldContentBackup.h"
#include "RecoveryFolder.h"
#include "StatusPanels.h"
#include "StatusTexts.h"
#include "SystemCalls.h"
#include "TStringGrid.h"
#include "TableDocument.h"
#include "TableJournal.h"
#include "TableTab.h"
#include "UndoBudget.h"
#include "UnsavedTable.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace {

// "12 cells, 1 row added": what differs from the file.
QString SummaryText(const UnsavedTable::Summary& summary)
{
    QStringList parts;
    if (summary.cells > 0)
        parts.append(Counted(static_cast<long long>(summary.cells), "cell", "cells"));
    if (summary.addedRows > 0)
        parts.append(Counted(summary.addedRows, "row added", "rows added"));
    if (summary.removedRows > 0)
        parts.append(Counted(summary.removedRows, "row removed", "rows removed"));
    return parts.isEmpty() ? QStringLiteral("no cell differs from the file")
                           : parts.join(QStringLiteral(", "));
}

// The time alone for today, with the date before it for another day.
QString TimeText(const QDateTime& time)
{
    return time.toString(time.date() == QDate::currentDate() ? QStringLiteral("HH:mm")
                                                             : QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace

void TFormMain::UseRecoveryFolder(const QString& folder)
{
    m_recoveryFolder = folder;
    for (const std::unique_ptr<TableTab>& tab : m_tables)
        KeepJournal(*tab);
}

void TFormMain::KeepJournal(TableTab& tab)
{
    tab.journal = std::make_unique<TableJournal>(*tab.document, m_recoveryFolder);
    connect(tab.journal.get(), &TableJournal::NotKept, this, [this] {
        m_status->SetNotice(QStringLiteral("Unsaved changes cannot be kept for recovery"));
        UpdateControls();
    });
}

void TFormMain::OfferRecovery()
{
    if (m_recoveryFolder.isEmpty())
        return;
    // First the tables a save in place left half written, so that a journal
    // of one finds the table as it was before that save.
    for (const QString& table : RecoveryFolder::TakeUnfinishedSaves(m_recoveryFolder))
        TellOfUnfinishedSave(PutBackUnfinishedSave(table), table);
    for (const QString& journal : RecoveryFolder::Journals(m_recoveryFolder)) {
        // Held while asked, so that no other editor offers the same changes.
        const std::unique_ptr<QLockFile> lock = RecoveryFolder::Claim(journal);
        if (!lock || !QFileInfo::exists(journal))
            continue;
        if (!OfferUnsavedTable(journal))
            return;
    }
}

bool TFormMain::OfferUnsavedTable(const QString& journalPath)
{
    const std::optional<UnsavedTable> table = UnsavedTable::Read(journalPath);
    if (!table) {
        m_dialogs.MessageDlg(QStringLiteral("The unsaved changes in %1 cannot be read! The file is "
                                            "kept.")
                                 .arg(QDir::toNativeSeparators(journalPath)),
                             TMsgDlgType::mtError, mbOK);
        return true;
    }
    // Nothing was changed before the editor ended: nothing to offer.
    if (table->ChangeCount() == 0) {
        RemoveFile(journalPath);
        return true;
    }
    // A save of the table that did not finish and left no note is put back
    // here, and told of, as the note's are: the changes start from that table.
    TellOfUnfinishedSave(PutBackUnfinishedSave(table->TableFile()), table->TableFile());
    const QString name = QFileInfo(table->TableFile()).fileName();
    const QString time = TimeText(table->LastChange());
    const std::optional<UnsavedTable::Summary> summary = table->Summarize();
    if (!summary) {
        // The file may be back by the next start, on a drive not there now.
        if (m_dialogs.MessageDlg(QStringLiteral("%1 cannot be opened to recover its unsaved "
                                                "changes from %2. Keep them for the next start?")
                                     .arg(QDir::toNativeSeparators(table->TableFile()), time),
                                 TMsgDlgType::mtWarning, mbYes | mbNo, mbYes) != mrYes)
            DiscardUnsavedTable(*table);
        return true;
    }
    if (m_dialogs.MessageDlg(QStringLiteral("%1 has unsaved changes from %2 (%3). Recover them?")
                                 .arg(name, time, SummaryText(*summary)),
                             TMsgDlgType::mtConfirmation, mbYes | mbNo, mbYes) != mrYes) {
        DiscardUnsavedTable(*table);
        return true;
    }
    bool recover = true;
    if (table->FileChanged()) {
        const int answer = m_dialogs.MessageDlg(
            QStringLiteral("%1 has been changed by another program since %2. Recover the unsaved "
                           "changes onto it as it is now (Yes), open it and keep them for later "
                           "(No), or discard them (Cancel)?")
                .arg(name, time),
            TMsgDlgType::mtWarning, mbYes | mbNo | mbCancel, mbNo);
        if (answer == mrCancel) {
            DiscardUnsavedTable(*table);
            return true;
        }
        recover = answer == mrYes;
    }
    // Recovered onto the file as it is: an open copy goes first.
    const int open = TableIndexOf(table->TableFile());
    if (open >= 0) {
        ShowTable(open);
        if (!MayDiscardChanges())
            return false;
        CloseTable();
    }
    OpenDBDialog.FileName = table->TableFile();
    if (LoadDatabase() && recover)
        RecoverUnsavedTable(*table);
    return true;
}

void TFormMain::RecoverUnsavedTable(const UnsavedTable& table)
{
    const bool complete = table.ApplyTo(*m_document);
    // Fitted to the texts recovered, as a load fits them.
    AutoSizeGrid(*DBStringGrid);
    if (!complete) {
        m_dialogs.MessageDlg(
            QStringLiteral("Some unsaved changes do not fit %1 as it is now and were left out! "
                           "They are kept for the next start.")
                .arg(QFileInfo(table.TableFile()).fileName()),
            TMsgDlgType::mtWarning, mbOK);
        return;
    }
    // Once the recovered table's own journal holds the changes, the old one
    // is no longer needed.
    TableJournal& journal = *CurrentTable().journal;
    if (!journal.Path().isEmpty() && journal.Flush())
        RemoveFile(table.JournalPath());
}

void TFormMain::DiscardUnsavedTable(const UnsavedTable& table)
{
    if (m_dialogs.MessageDlg(QStringLiteral("The unsaved changes to %1 will be lost for good. "
                                            "Discard them?")
                                 .arg(QFileInfo(table.TableFile()).fileName()),
                             TMsgDlgType::mtWarning, mbYes | mbNo, mbNo) == mrYes)
        RemoveFile(table.JournalPath());
}
