#include "TextCollation.h"
#include "Win1252.h"

#include <QTest>
#include <string>

namespace {

std::string Key(const QByteArray& text)
{
    std::string key;
    TextCollation::AppendKey(std::string_view(text.constData(), std::size_t(text.size())), key);
    return key;
}

QByteArray Byte(int byte)
{
    return QByteArray(1, char(byte));
}

// What a Windows-1252 byte is as a character.
QChar CharOf(int byte)
{
    return DecodeWin1252(std::string_view(Byte(byte).constData(), 1)).front();
}

// The letters without base letter of their own, as a reader spells them.
QByteArray SpelledAs(QChar letter)
{
    switch (letter.toCaseFolded().unicode()) {
    case 0x00DF: // ß
        return "ss";
    case 0x00E6: // æ
        return "ae";
    case 0x0153: // œ
        return "oe";
    case 0x00F0: // ð
        return "d";
    case 0x00F8: // ø
        return "o";
    case 0x0192: // ƒ
        return "f";
    default:
        break;
    }
    return {};
}

} // namespace

// The order of texts as sort keys give it: letters of the code page one by
// one against what Unicode says of them, digits by value, other characters.
class TestTextCollation : public QObject {
    Q_OBJECT

private slots:
    // Every letter of the code page sorts as its base letter, without its
    // accent and its case: equal to it, after the letter before it and
    // before the one after it.
    void everyLetterSortsWithItsBaseLetter_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<QByteArray>("base");
        int letters = 0;
        for (int byte = 0; byte < 256; ++byte) {
            const QChar letter = CharOf(byte);
            // ˆ is a modifier, an accent on its own, not a letter a word is spelled with.
            if (!letter.isLetter() || letter.category() == QChar::Letter_Modifier)
                continue;
            ++letters;
            // þ and µ stand after z; their own test follows.
            if (letter.toCaseFolded() == QChar(0x00FE) || letter == QChar(0x00B5))
                continue;
            QByteArray base = SpelledAs(letter);
            if (base.isEmpty()) {
                // Unicode's decomposition: the base letter first, then the accent.
                const QString decomposed = letter.decomposition();
                const QChar first = decomposed.isEmpty() ? letter : decomposed.front();
                base = QByteArray(1, char(first.toCaseFolded().toLatin1()));
            }
            QTest::addRow("%s (0x%02X)", letter.isUpper() ? "upper" : "lower", byte)
                << byte << base;
        }
        // A-Z, a-z and the 73 letters of the upper half.
        QCOMPARE(letters, 125);
    }
    void everyLetterSortsWithItsBaseLetter()
    {
        QFETCH(int, byte);
        QFETCH(QByteArray, base);
        QVERIFY2(base.front() >= 'a' && base.front() <= 'z', base.constData());
        QCOMPARE(Key(Byte(byte)), Key(base));
        QCOMPARE(Key(Byte(byte) + "x"), Key(base + "x"));
        if (base.front() > 'a')
            QVERIFY(Key(QByteArray(1, char(base.front() - 1)) + "z") < Key(Byte(byte)));
        if (base.front() < 'z')
            QVERIFY(Key(Byte(byte)) < Key(QByteArray(1, char(base.front() + 1))));
    }

    // Every pair of letters that differ only by case sorts as equals.
    void casePairsSortAsEquals_data()
    {
        QTest::addColumn<int>("lower");
        QTest::addColumn<int>("upper");
        int pairs = 0;
        for (int byte = 0; byte < 256; ++byte) {
            const QChar letter = CharOf(byte);
            if (!letter.isLower())
                continue;
            const std::optional<std::string> upper = EncodeWin1252(QString(letter.toUpper()));
            if (!upper || upper->size() != 1 || QChar(letter.toUpper()) == letter)
                continue;
            ++pairs;
            QTest::addRow("0x%02X and 0x%02X", byte,
                          int(static_cast<unsigned char>(upper->front())))
                << byte << int(static_cast<unsigned char>(upper->front()));
        }
        // a-z, š, œ, ž, ÿ and the 30 of the Latin-1 half.
        QCOMPARE(pairs, 60);
    }
    void casePairsSortAsEquals()
    {
        QFETCH(int, lower);
        QFETCH(int, upper);
        QCOMPARE(Key(Byte(lower)), Key(Byte(upper)));
        QCOMPARE(Key("x" + Byte(lower) + "y"), Key("X" + Byte(upper) + "Y"));
    }

    void textsSortAsAReaderExpects_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("accent ignored for the next letter")
            << QByteArray("\xc4pfel") << QByteArray("Apfelbaum");
        QTest::newRow("accent ignored for the letter before")
            << QByteArray("Apfel") << QByteArray("\xc4rger");
        QTest::newRow("e acute with e") << QByteArray("caf\xe9") << QByteArray("cafes");
        QTest::newRow("sharp s as ss") << QByteArray("Strasbourg")
                                       << QByteArray("Stra\xdf"
                                                     "e");
        QTest::newRow("thorn after z") << QByteArray("Zyx")
                                       << QByteArray("\xde"
                                                     "or");
        QTest::newRow("micro after thorn") << QByteArray("\xfe") << QByteArray("\xb5");
        QTest::newRow("digits by value") << QByteArray("Troll 9") << QByteArray("Troll 10");
        QTest::newRow("digits by value, longer run later")
            << QByteArray("x99y") << QByteArray("x100a");
        QTest::newRow("the same number, then the rest")
            << QByteArray("Troll 02") << QByteArray("Troll 2b");
        QTest::newRow("digits before letters") << QByteArray("x9") << QByteArray("xa");
        QTest::newRow("others before digits") << QByteArray("x-") << QByteArray("x0");
        QTest::newRow("a space before a letter")
            << QByteArray("Fire bolt") << QByteArray("Fireball");
        QTest::newRow("a prefix first") << QByteArray("Wolf") << QByteArray("wolfhound");
        QTest::newRow("control characters first") << QByteArray("a\x01") << QByteArray("a ");
        QTest::newRow("a long number")
            << QByteArray("n" + QByteArray(300, '9')) << QByteArray("n1" + QByteArray(300, '0'));
    }
    void textsSortAsAReaderExpects()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QVERIFY(Key(before) < Key(after));
    }

    void equalTextsForAReader_data()
    {
        QTest::addColumn<QByteArray>("one");
        QTest::addColumn<QByteArray>("other");
        QTest::newRow("case and accents") << QByteArray("\xc4PFEL") << QByteArray("apfel");
        QTest::newRow("leading zeros") << QByteArray("Troll 007") << QByteArray("troll 7");
        QTest::newRow("zero") << QByteArray("x000") << QByteArray("x0");
        QTest::newRow("ligature") << QByteArray("\xc6gir") << QByteArray("aegir");
        QTest::newRow("oe ligature") << QByteArray("\x9c"
                                                   "uvre")
                                     << QByteArray("OEuvre");
    }
    void equalTextsForAReader()
    {
        QFETCH(QByteArray, one);
        QFETCH(QByteArray, other);
        QCOMPARE(Key(one), Key(other));
    }

    // Keys are compared with their first bytes as one number, padded with
    // zeros: no key byte may be zero.
    void noKeyByteIsZero()
    {
        QByteArray all;
        for (int byte = 0; byte < 256; ++byte)
            all += Byte(byte);
        all += QByteArray(300, '0') + "1";
        const std::string key = Key(all);
        QVERIFY(key.find('\0') == std::string::npos);
    }
};

QTEST_MAIN(TestTextCollation)
#include "tst_textcollation.moc"
