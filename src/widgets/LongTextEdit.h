#pragma once

#include <QPlainTextEdit>

// An editor for one line of text of any length, shown wrapped over several
// rows. A line edit lays out its whole text on every key and every blink of
// the caret; this editor keeps the text in blocks of a few thousand
// characters, so that only the blocks on screen are laid out. The block ends
// are not part of the text. Enter goes on to the dialog and Tab moves the
// focus; line ends that arrive by paste or drop stay in the text, so that the
// owner can refuse them.
class LongTextEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit LongTextEdit(QWidget* parent = nullptr);

    QString Text() const;
    void SetText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
};
