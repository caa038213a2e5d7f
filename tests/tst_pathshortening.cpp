/*
 * Drives MinimizeName with a measuring function passed in by the test, so the same shortening is
 * checked once against real font widths and once against plain character counts. Each limit is
 * picked to make one particular stage of shortening the expected answer.
 */
#include "PathShortening.h"

#include <QFontMetrics>
#include <QTest>

// Shortening the current file's path to the status panel's width.
class TestPathShortening : public QObject {
    Q_OBJECT

private slots:
    void dropsLeadingDirectoriesOneAtATime()
    {
        const QString path = QStringLiteral("C:\\Games\\Data\\Res\\Database\\items.txt");
        const QStringList steps = {
            path,
            QStringLiteral("C:\\...\\Data\\Res\\Database\\items.txt"),
            QStringLiteral("C:\\...\\Res\\Database\\items.txt"),
            QStringLiteral("C:\\...\\Database\\items.txt"),
            QStringLiteral("C:\\...\\items.txt"),
            QStringLiteral("...\\items.txt"),
            QStringLiteral("items.txt"),
        };
        QFont font(QStringLiteral("MS Sans Serif"));
        font.setPixelSize(11);
        const QFontMetrics metrics(font);
        const auto width = [&metrics](const QString& text) {
            return metrics.horizontalAdvance(text);
        };
        for (const QString& expected : steps) {
            // Exactly wide enough for this step: it is the first that fits.
            QCOMPARE(MinimizeName(path, width(expected), width, QLatin1Char('\\')), expected);
        }
        // Nothing fits in one pixel. The bare file name is the last resort and comes back even
        // though it is wider than the limit.
        QCOMPARE(MinimizeName(path, 1, width, QLatin1Char('\\')), QStringLiteral("items.txt"));
    }

    void unixPathsKeepTheirRootSlash()
    {
        const auto length = [](const QString& text) { return static_cast<int>(text.size()); };
        const QString path = QStringLiteral("/home/modder/Res/items.txt");
        QCOMPARE(MinimizeName(path, 100, length, QLatin1Char('/')), path);
        // With /home cut the path still has 25 characters, so modder goes too and leaves 18.
        QCOMPARE(MinimizeName(path, 22, length, QLatin1Char('/')),
                 QStringLiteral("/.../Res/items.txt"));
        // Keeping the root slash would take 14 characters, one too many.
        QCOMPARE(MinimizeName(path, 13, length, QLatin1Char('/')), QStringLiteral(".../items.txt"));
    }
};

QTEST_MAIN(TestPathShortening)
#include "tst_pathshortening.moc"
