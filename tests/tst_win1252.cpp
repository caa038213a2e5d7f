/*
 * Checks the Windows-1252 conversion both ways: bytes decode to one character each, and encoding
 * yields the same bytes or no value at all.
 */
#include "Win1252.h"

#include <QTest>

class TestWin1252 : public QObject {
    Q_OBJECT
private slots:
    void everyByteSurvivesRoundTrip()
    {
        std::string all;
        // The counter is an int because an 8-bit one would wrap before reaching 256. Byte 0 is
        // included, so the length must come from the string, not from a terminator.
        for (int b = 0; b < 256; ++b)
            all.push_back(static_cast<char>(b));
        const QString text = DecodeWin1252(all);
        QCOMPARE(text.size(), 256);
        const std::optional<std::string> back = EncodeWin1252(text);
        QVERIFY(back.has_value());
        QVERIFY(*back == all);
    }

    void decodesWesternLetters_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("umlaut") << QByteArray("K\xe4lte") << QStringLiteral(u"Kälte");
        QTest::newRow("euro") << QByteArray("\x80") << QStringLiteral(u"€");
        // A byte the page leaves undefined becomes the control character of equal value, which
        // keeps the round trip lossless.
        QTest::newRow("undefined 0x81") << QByteArray("\x81") << QString(QChar(0x81));
        QTest::newRow("curly quotes") << QByteArray("\x93x\x94") << QStringLiteral(u"“x”");
    }
    void decodesWesternLetters()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(DecodeWin1252(std::string_view(bytes.constData(), bytes.size())), text);
    }

    void refusesCharactersOutsideThePage()
    {
        QVERIFY(!EncodeWin1252(QStringLiteral(u"Ω")).has_value());
        QVERIFY(!EncodeWin1252(QStringLiteral(u"日本")).has_value());
        // The literal is split since "\xfcd" would read the d as another hex digit.
        QCOMPARE(EncodeWin1252(QStringLiteral(u"Süd€")).value(), std::string("S\xfc"
                                                                             "d\x80"));
    }
};

QTEST_APPLESS_MAIN(TestWin1252)
#include "tst_win1252.moc"
