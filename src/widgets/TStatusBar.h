#pragma once

#include <QWidget>
#include <vector>

struct TStatusPanel {
    QString Text;
    int Width = 50;
    Qt::Alignment Alignment = Qt::AlignLeft;
};

// A status bar of fixed-width panels; a text wider than its panel is clipped.
class TStatusBar : public QWidget {
    Q_OBJECT

public:
    explicit TStatusBar(QWidget* parent = nullptr);

    std::vector<TStatusPanel>& Panels() { return m_panels; }
    const std::vector<TStatusPanel>& Panels() const { return m_panels; }
    void SetPanelText(int index, const QString& text);
    void SetPanelWidth(int index, int width);

signals:
    void PanelTextChanged(int index, const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<TStatusPanel> m_panels;
};
