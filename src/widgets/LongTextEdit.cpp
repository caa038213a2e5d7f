#include "LongTextEdit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

namespace {

constexpr qsizetype BlockLength = 1024;

// A document turns these characters into block ends, which this editor does
// not count as text, so it holds them as others. None of them can be stored in
// a cell, so the owner refuses the held text as it would the original.
struct HeldCharacter {
    char16_t Original;
    char16_t Held;
};
constexpr HeldCharacter HeldCharacters[] = {
    {u'\n', u'\u2028'},     // shown as a line break
    {u'\r', u'\ue00d'},     // private use
    {u'\u2029', u'\ue029'}, // paragraph separator; private use
};

QString WithLineEndsHeld(QString text)
{
    for (QChar& c : text) {
        for (const HeldCharacter& held : HeldCharacters) {
            if (c == held.Original)
                c = held.Held;
        }
    }
    return text;
}

QString WithLineEndsBack(QString text)
{
    for (QChar& c : text) {
        for (const HeldCharacter& held : HeldCharacters) {
            if (c == held.Held)
                c = held.Original;
        }
    }
    return text;
}

} // namespace

LongTextEdit::LongTextEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setWordWrapMode(QTextOption::WrapAnywhere);
}

QString LongTextEdit::Text() const
{
    QString text;
    text.reserve(document()->characterCount());
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        text += block.text();
    return WithLineEndsBack(std::move(text));
}

void LongTextEdit::SetText(const QString& text)
{
    const QString held = WithLineEndsHeld(text);
    QString blocks;
    blocks.reserve(held.size() + held.size() / BlockLength + 1);
    for (qsizetype start = 0; start < held.size(); start += BlockLength) {
        if (start > 0)
            blocks += u'\n';
        blocks += QStringView(held).mid(start, BlockLength);
    }
    setPlainText(blocks);
}

void LongTextEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void LongTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText())
        return;
    QTextCursor cursor = textCursor();
    cursor.insertText(WithLineEndsHeld(source->text()));
    setTextCursor(cursor);
}
