#pragma once

#include "CellFinder.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;

// The text to find and how to compare it, in a bar that leaves the window
// usable while it is shown. The bar only asks for searches; its owner does
// them. Escape or the close button hide it and report Closed.
class FindBar : public QWidget {
    Q_OBJECT

public:
    explicit FindBar(QWidget* parent = nullptr);

    QString Text() const;
    FindOptions Options() const;
    // Shows the bar and puts the keyboard into its text, all of it selected.
    void Activate();

signals:
    // Enter in the text: find the next cell and go to it.
    void Submitted();
    // One of the bar's Next and Previous buttons.
    void FindRequested(FindDirection direction);
    void Closed();

private:
    void Close();

    QLineEdit* m_textEdit = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QCheckBox* m_wholeCell = nullptr;
};
