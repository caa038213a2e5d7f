#pragma once

#include "CellFinder.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The text to find, what to replace it with and how to compare it, in a bar
// that leaves the window usable while it is shown. The bar only asks for
// searches, replacements and the filter; its owner does them. Escape or the
// close button hide it and report Closed.
class FindBar : public QWidget {
    Q_OBJECT

public:
    explicit FindBar(QWidget* parent = nullptr);

    QString Text() const;
    QString ReplaceText() const;
    FindOptions Options() const;
    // Shows the bar, with the replace field or without it, and puts the
    // keyboard into the find text, all of it selected.
    void Activate(bool withReplace = false);
    bool ShowsOnlyMatchingRows() const;
    // Replace All is to look at the selected cells only; off until the user
    // turns it on.
    bool ReplacesInSelection() const;
    // Sets the toggle without asking for the filter.
    void SetShowsOnlyMatchingRows(bool on);

signals:
    // Enter in the find text: find the next cell and go to it.
    void Submitted();
    // One of the bar's Next and Previous buttons.
    void FindRequested(FindDirection direction);
    // Replace: the current match, then find the next one.
    void ReplaceRequested();
    // Replace All: every match in the table, or in the selection when asked.
    void ReplaceAllRequested();
    // The user turned "Show only rows that match" on or off.
    void FilterToggled(bool on);
    void Closed();

private:
    void ShowReplace(bool on);
    void Close();

    QLineEdit* m_textEdit = nullptr;
    QLineEdit* m_replaceEdit = nullptr;
    QLabel* m_replaceLabel = nullptr;
    QPushButton* m_replace = nullptr;
    QPushButton* m_replaceAll = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QCheckBox* m_wholeCell = nullptr;
    QCheckBox* m_filter = nullptr;
    QCheckBox* m_inSelection = nullptr;
};
