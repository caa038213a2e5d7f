#pragma once

#include <QString>
#include <QWidget>

// A plain panel that shows one line of text in its middle, behind its
// children: what to do while the window has nothing else to show.
class HintPanel : public QWidget {
    Q_OBJECT

public:
    explicit HintPanel(QWidget* parent = nullptr);

    QString Hint() const { return m_hint; }
    // An empty text shows nothing.
    void SetHint(const QString& hint);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_hint;
};
