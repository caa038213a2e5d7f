#pragma once

#include <QDialog>
#include <initializer_list>

class QKeyEvent;

// A small fixed-size dialog in the design's font and face colour, centred
// over its owner's window each time it is shown. Every character typed into
// one of its controls reaches FormKeyPress before the control; Escape and
// the close box end it with mrCancel.
class KeyPreviewDialog : public QDialog {
    Q_OBJECT

public:
    void reject() override;

protected:
    static constexpr char EnterKey = '\r';
    static constexpr char EscapeKey = '\x1b';

    KeyPreviewDialog(const QString& name, const QString& caption, QSize size, Qt::WindowFlags kind,
                     QWidget* parent);

    // Sees the characters typed into these controls first.
    void PreviewKeysOf(std::initializer_list<QWidget*> controls);
    // Sets key to 0 to consume it. Escape ends the dialog with mrCancel.
    virtual void FormKeyPress(char& key);
    // True when the key press typed a character that FormKeyPress consumed.
    bool PreviewKeyPress(const QKeyEvent& event);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
};
