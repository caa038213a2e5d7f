#pragma once

#include "TCanvas.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QSpinBox;

// A compact font dialog: face, style, size, underline, strike-out, colour,
// a sample, and OK, Cancel and Apply buttons. Apply emits Applied and
// leaves the dialog open.
class FontDialogWindow : public QDialog {
    Q_OBJECT

public:
    explicit FontDialogWindow(const TFont& initial, QWidget* parent = nullptr);

    TFont SelectedFont() const;

signals:
    void Applied();

private:
    void UpdateSample();

    TFont m_initial;
    int m_initialPointSize;
    QString m_initialFaceShown;
    QFontComboBox* m_face;
    QComboBox* m_style;
    QSpinBox* m_size;
    QCheckBox* m_underline;
    QCheckBox* m_strikeOut;
    QComboBox* m_color;
    QLabel* m_sample;
};
