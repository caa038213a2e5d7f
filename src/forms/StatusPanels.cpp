/*
 * Shares the window's width among the status bar's panels and decides what the file name's panel
 * shows. That panel gets what the other widths leave, so ShowFitted sets it anew after changing
 * another. A notice waits in m_notice until Update shows it once, while messages and progress
 * overwrite the panel's text directly.
 */
#include "StatusPanels.h"

#include "ProgramInfo.h"
#include "TStatusBar.h"

#include <QWidget>
#include <algorithm>
#include <utility>

namespace {

constexpr int ModifiedPanel = 0;
constexpr int FileNamePanel = 1;
constexpr int FittedPanelPadding = 12;

} // namespace

StatusPanels::StatusPanels(TStatusBar& bar, const QWidget& window) : m_bar(bar), m_window(window)
{
    // The order matters: the panel constants above and the values of Fitted are indexes into this
    // list.
    m_bar.Panels() = {{QStringLiteral("MOD"), 30, Qt::AlignHCenter},
                      {QString(), 550, Qt::AlignLeft},
                      {QStringLiteral("Dravel Editor ") + QString::fromUtf16(ProgramVersion), 110,
                       Qt::AlignRight},
                      {QString(), 1, Qt::AlignLeft},
                      {QString(), 0, Qt::AlignLeft},
                      {QString(), 0, Qt::AlignLeft},
                      {QString(), 0, Qt::AlignLeft},
                      {QString(), 0, Qt::AlignLeft}};
}

void StatusPanels::Update(bool modified, const std::function<QString(int width)>& fileNameText)
{
    m_bar.SetPanelText(ModifiedPanel, modified ? QStringLiteral("MOD") : QString());
    const int width = FileNamePanelWidth();
    m_bar.SetPanelWidth(FileNamePanel, width);
    // Taking the notice empties it, so the next Update goes back to the file name.
    QString text = std::exchange(m_notice, QString());
    if (text.isEmpty())
        text = fileNameText(width);
    m_bar.SetPanelText(FileNamePanel, text);
}

void StatusPanels::SetNotice(const QString& text)
{
    m_notice = text;
}

void StatusPanels::ShowMessage(const QString& text)
{
    m_bar.SetPanelText(FileNamePanel, text);
}

void StatusPanels::ShowProgress(const QString& text)
{
    m_bar.SetPanelText(FileNamePanel, text);
    // The work goes on without the event loop, which would paint it later.
    m_bar.repaint();
}

void StatusPanels::ShowFitted(Fitted panel, const QString& text)
{
    // The file name keeps a quarter of the window.
    const int index = static_cast<int>(panel);
    // The panel's old width must not count against its own room. In a window 1000 wide with the
    // other fitted panels empty, 859 is left and room is 859 - 250 = 609; a text wanting 700 gets
    // 609, and the file name keeps 250.
    m_bar.SetPanelWidth(index, 0);
    const int room = std::max(0, FileNamePanelWidth() - m_window.width() / 4);
    const int wanted =
        text.isEmpty() ? 0 : m_window.fontMetrics().horizontalAdvance(text) + FittedPanelPadding;
    m_bar.SetPanelWidth(index, std::min(wanted, room));
    m_bar.SetPanelText(index, text);
    m_bar.SetPanelWidth(FileNamePanel, FileNamePanelWidth());
}

const QString& StatusPanels::Text(Fitted panel) const
{
    return m_bar.Panels()[static_cast<std::size_t>(panel)].Text;
}

int StatusPanels::FileNamePanelWidth() const
{
    // The status bar spans the window; during a resize its own width is not yet updated.
    int width = m_window.width();
    const auto& panels = m_bar.Panels();
    for (std::size_t i = 0; i < panels.size(); ++i) {
        if (i != FileNamePanel)
            width -= panels[i].Width;
    }
    // A window narrower than the other panels together gives 0, not a negative width.
    return std::max(0, width);
}
