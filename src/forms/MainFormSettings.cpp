/*
 * Carries the window's geometry, the grid's font, the recent tables and the open tables from one
 * run to the next through a UserSettings object. UseSettings takes that object, keeps its address
 * and applies what it holds; the handlers write single choices back as they are made.
 * RememberSession and ReopenLastSession are a pair: one stores the tabs' files in tab order with
 * the current index, the other opens them again. UseSettings and RememberTable both rebuild the
 * recent tables menu, whose entries open their file.
 */
#include "MainForm.h"
#include "NativeFileNames.h"
#include "PathShortening.h"
#include "StatusPanels.h"
#include "TStringGrid.h"
#include "TableDocument.h"
#include "UserSettings.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QMenu>
#include <QTabBar>
#include <algorithm>

namespace {

// Long paths are shortened to about this many pixels, so that the menu stays
// narrower than the window.
constexpr int RecentTableWidth = 480;

} // namespace

void TFormMain::UseSettings(UserSettings& settings)
{
    // The address is kept, not a copy, so settings must live as long as the form uses it.
    m_settings = &settings;
    if (const QByteArray geometry = settings.WindowGeometry(); !geometry.isEmpty())
        restoreGeometry(geometry);
    const QString fontDescription = settings.FontDescription();
    // fromString returns false for a description it can't read, and the grid then keeps the font
    // it has.
    if (QFont font; !fontDescription.isEmpty() && font.fromString(fontDescription)) {
        DBStringGrid->Canvas().Font.Font = font;
        if (DatabaseLoaded())
            AutoSizeGrid(*DBStringGrid);
    }
    FillRecentTablesMenu();
    m_originalsFolder = settings.OriginalsFolder();
    ReopenTablesMenuItem->setChecked(settings.ReopensTables());
}

void TFormMain::ReopenTablesMenuItemClick()
{
    if (m_settings != nullptr)
        m_settings->SetReopensTables(ReopenTablesMenuItem->isChecked());
}

void TFormMain::RememberSession()
{
    UserSettings::Session session;
    for (int index = 0; index < TableCount(); ++index)
        session.tables << TableAt(index).SavedFileName();
    // With no tab open currentIndex is -1, which is stored as 0.
    session.current = std::max(0, TablesTabBar->currentIndex());
    m_settings->SetLastSession(session);
}

void TFormMain::ReopenLastSession()
{
    if (m_settings == nullptr || !ReopenTablesMenuItem->isChecked())
        return;
    const UserSettings::Session session = m_settings->LastSession();
    QStringList missing;
    int current = -1;
    for (qsizetype index = 0; index < session.tables.size(); ++index) {
        const QString& table = session.tables[index];
        if (!QFileInfo(table).isFile()) {
            missing << ReadableFileName(QFileInfo(table).fileName());
            continue;
        }
        OpenFile(table);
        // The first table that opens stands in until the remembered one is reached. With tables a,
        // b, c and current 1, a is taken first and b replaces it; if b is gone, a stays. The tab
        // is looked up by name, because skipped files shift the positions.
        if (index == session.current || current < 0)
            current = TableIndexOf(table);
    }
    if (current >= 0)
        ShowTable(current);
    if (!missing.isEmpty()) {
        m_status->SetNotice(QStringLiteral("Not reopened, no longer there: %1")
                                .arg(missing.join(QStringLiteral(", "))));
        UpdateControls();
    }
}

void TFormMain::RememberTable(const QString& fileName)
{
    if (m_settings == nullptr)
        return;
    m_settings->AddRecentTable(QFileInfo(fileName).absoluteFilePath());
    FillRecentTablesMenu();
}

void TFormMain::RememberFont()
{
    if (m_settings != nullptr)
        m_settings->SetFontDescription(DBStringGrid->Canvas().Font.Font.toString());
}

void TFormMain::FillRecentTablesMenu()
{
    // An entry of the menu may be what opened the table being remembered.
    for (QAction* old : RecentTablesMenuItem->actions()) {
        RecentTablesMenuItem->removeAction(old);
        // Deleted later, since its triggered signal may still be running.
        old->deleteLater();
    }
    const QStringList tables = m_settings ? m_settings->RecentTables() : QStringList();
    const QFontMetrics metrics(RecentTablesMenuItem->font());
    for (qsizetype i = 0; i < tables.size(); ++i) {
        const QString table = tables.at(i);
        QString caption = MinimizeName(
            ReadableFileName(QDir::toNativeSeparators(table)), RecentTableWidth,
            [&metrics](const QString& text) { return metrics.horizontalAdvance(text); },
            QDir::separator());
        // Doubled only after shortening, so that the width is measured on the text as shown: "R&D"
        // becomes "R&&D".
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The number is filled in before the caption, so that a "%1" within a file name stays as
        // it is.
        QAction* action =
            RecentTablesMenuItem->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(caption));
        connect(action, &QAction::triggered, this, [this, table] { OpenFile(table); });
    }
    RecentTablesMenuItem->menuAction()->setEnabled(!tables.isEmpty());
}
