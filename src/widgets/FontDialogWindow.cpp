/*
 * Fills the controls from an initial font and builds the result by copying that font and writing
 * the controls' values over it. SelectedFont() reads the controls afresh on each call and also
 * feeds the sample, so the preview matches what the dialog returns. The face and size first shown
 * can differ from the initial font's own, so both are remembered and written back only when the
 * user changes them.
 */
#include "FontDialogWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace {

// One entry of the colour box; the name is UTF-16 because the box's text is made with
// QString::fromUtf16().
struct NamedColor {
    const char16_t* name;
    QColor color;
};

// The sixteen colours of the classic font dialog.
const NamedColor Colors[] = {
    {u"Black", QColor(0, 0, 0)},        {u"Maroon", QColor(128, 0, 0)},
    {u"Green", QColor(0, 128, 0)},      {u"Olive", QColor(128, 128, 0)},
    {u"Navy", QColor(0, 0, 128)},       {u"Purple", QColor(128, 0, 128)},
    {u"Teal", QColor(0, 128, 128)},     {u"Gray", QColor(128, 128, 128)},
    {u"Silver", QColor(192, 192, 192)}, {u"Red", QColor(255, 0, 0)},
    {u"Lime", QColor(0, 255, 0)},       {u"Yellow", QColor(255, 255, 0)},
    {u"Blue", QColor(0, 0, 255)},       {u"Fuchsia", QColor(255, 0, 255)},
    {u"Aqua", QColor(0, 255, 255)},     {u"White", QColor(255, 255, 255)},
};

// The values are the positions in the style box and also add up as flags: Italic is 1, Bold is 2
// and their sum, 3, is BoldItalic. Reordering either the values or the box's items breaks the
// arithmetic in the constructor and in SelectedFont().
enum StyleIndex { Regular, Italic, Bold, BoldItalic };

// The font's size in whole points. QFont reports a point size of -1 when the size was set in
// pixels; it is then converted at 96 pixels per inch, so 11 pixels give 8.25, rounded to 8.
int PointSizeOf(const QFont& font)
{
    if (font.pointSize() > 0)
        return font.pointSize();
    return static_cast<int>(std::lround(font.pixelSize() * 72.0 / 96.0));
}

} // namespace

FontDialogWindow::FontDialogWindow(const TFont& initial, QWidget* parent)
    : QDialog(parent), m_initial(initial), m_initialPointSize(PointSizeOf(initial.Font)),
      m_face(new QFontComboBox(this)), m_style(new QComboBox(this)), m_size(new QSpinBox(this)),
      m_underline(new QCheckBox(QStringLiteral("&Underline"), this)),
      m_strikeOut(new QCheckBox(QStringLiteral("Stri&keout"), this)), m_color(new QComboBox(this)),
      m_sample(new QLabel(QStringLiteral("AaBbYyZz"), this))
{
    setWindowTitle(QStringLiteral("Font"));
    m_face->setCurrentFont(initial.Font);
    // Read back from the box, not taken from the initial font, because the box may have settled on
    // another face. SelectedFont() compares against this to tell whether the user picked one.
    m_initialFaceShown = m_face->currentFont().family();
    m_style->addItems({QStringLiteral("Regular"), QStringLiteral("Italic"), QStringLiteral("Bold"),
                       QStringLiteral("Bold Italic")});
    m_style->setCurrentIndex((initial.Font.bold() ? Bold : Regular) +
                             (initial.Font.italic() ? Italic : Regular));
    m_size->setRange(1, 400);
    m_size->setValue(m_initialPointSize);
    m_underline->setChecked(initial.Font.underline());
    m_strikeOut->setChecked(initial.Font.strikeOut());
    for (const NamedColor& named : Colors) {
        // The colour is stored as the item's data, from which SelectedFont() takes it; the name is
        // only for display.
        m_color->addItem(QString::fromUtf16(named.name), named.color);
        if (named.color == initial.Color)
            m_color->setCurrentIndex(m_color->count() - 1);
    }
    m_sample->setMinimumHeight(48);
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setFrameShape(QFrame::StyledPanel);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Font:"), m_face);
    form->addRow(QStringLiteral("Font st&yle:"), m_style);
    form->addRow(QStringLiteral("&Size:"), m_size);
    auto* effects = new QHBoxLayout;
    effects->addWidget(m_strikeOut);
    effects->addWidget(m_underline);
    form->addRow(QStringLiteral("Effects:"), effects);
    form->addRow(QStringLiteral("&Color:"), m_color);
    form->addRow(QStringLiteral("Sample:"), m_sample);

    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Apply has a role that triggers neither accepted nor rejected, so its button needs a
    // connection of its own.
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
            &FontDialogWindow::Applied);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // Connected after the controls are filled, so that filling them does not refresh the sample
    // once per control; the single call at the end does it.
    connect(m_face, &QFontComboBox::currentFontChanged, this, &FontDialogWindow::UpdateSample);
    connect(m_style, &QComboBox::currentIndexChanged, this, &FontDialogWindow::UpdateSample);
    connect(m_size, &QSpinBox::valueChanged, this, &FontDialogWindow::UpdateSample);
    connect(m_underline, &QCheckBox::toggled, this, &FontDialogWindow::UpdateSample);
    connect(m_strikeOut, &QCheckBox::toggled, this, &FontDialogWindow::UpdateSample);
    connect(m_color, &QComboBox::currentIndexChanged, this, &FontDialogWindow::UpdateSample);
    UpdateSample();
}

TFont FontDialogWindow::SelectedFont() const
{
    // Starting from the initial font keeps the attributes that have no control here. For a font of
    // 11 pixels the size box shows 8: left at 8, the result keeps its 11 pixels, while 9 makes it
    // 9 points.
    TFont font = m_initial;
    // The initial face may not be installed, so the box shows a substitute:
    // keep the initial face unless the user picked another one.
    if (m_face->currentFont().family() != m_initialFaceShown)
        font.Font.setFamily(m_face->currentFont().family());
    // Positions 2 and 3 are the bold styles; the odd ones, 1 and 3, are the italic styles.
    font.Font.setBold(m_style->currentIndex() >= Bold);
    font.Font.setItalic(m_style->currentIndex() % 2 == Italic);
    // Keep the initial size exactly (it may be given in pixels) unless changed.
    if (m_size->value() != m_initialPointSize)
        font.Font.setPointSize(m_size->value());
    font.Font.setUnderline(m_underline->isChecked());
    font.Font.setStrikeOut(m_strikeOut->isChecked());
    font.Color = m_color->currentData().value<QColor>();
    return font;
}

void FontDialogWindow::UpdateSample()
{
    const TFont font = SelectedFont();
    m_sample->setFont(font.Font);
    // The palette is changed as a copy and set again; WindowText is the role in which a label
    // draws its text.
    QPalette palette = m_sample->palette();
    palette.setColor(QPalette::WindowText, font.Color);
    m_sample->setPalette(palette);
}
