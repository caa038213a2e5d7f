#include "KeyPreviewDialog.h"

#include "DesignFont.h"
#include "DialogService.h"
#include "SystemColors.h"

#include <QKeyEvent>

namespace {

// The character a key press types, as a key preview sees it; 0 for keys
// that type none (arrows, function keys) or none in 7-bit ASCII. Both Enter
// keys type a carriage return, whatever text the platform reports.
char TypedCharacter(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return '\r';
    case Qt::Key_Escape:
        return '\x1b';
    default:
        break;
    }
    const QString text = event.text();
    if (text.size() != 1 || text.at(0).unicode() >= 0x80)
        return 0;
    return static_cast<char>(text.at(0).unicode());
}

} // namespace

KeyPreviewDialog::KeyPreviewDialog(const QString& name, const QString& caption, QSize size,
                                   Qt::WindowFlags kind, QWidget* parent)
    : QDialog(parent, kind | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(name);
    setWindowTitle(caption);
    setFont(DesignFont());
    QPalette colours = palette();
    colours.setColor(QPalette::Window, SystemColors::clBtnFace());
    setPalette(colours);
    setFixedSize(size);
}

void KeyPreviewDialog::reject()
{
    done(mrCancel);
}

void KeyPreviewDialog::PreviewKeysOf(std::initializer_list<QWidget*> controls)
{
    for (QWidget* control : controls)
        control->installEventFilter(this);
}

void KeyPreviewDialog::FormKeyPress(char& key)
{
    if (key == EscapeKey) {
        key = 0;
        done(mrCancel);
    }
}

bool KeyPreviewDialog::PreviewKeyPress(const QKeyEvent& event)
{
    char key = TypedCharacter(event);
    if (key == 0)
        return false;
    FormKeyPress(key);
    return key == 0;
}

bool KeyPreviewDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && PreviewKeyPress(*static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void KeyPreviewDialog::showEvent(QShowEvent* event)
{
    // QDialog centres itself only until it has been moved.
    if (const QWidget* owner = parentWidget()) {
        QRect frame = frameGeometry();
        frame.moveCenter(owner->window()->frameGeometry().center());
        move(frame.topLeft());
    }
    // Styles draw the focus mark only once the keyboard has moved the focus
    // in a window; a dialog answered by keyboard needs it from the start.
    setAttribute(Qt::WA_KeyboardFocusChange);
    QDialog::showEvent(event);
}
