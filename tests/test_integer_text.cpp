/*
 * Checks the conversion of text to 32-bit integers and the formatting of integers by a printf-like
 * pattern. A table fixes the accepted spellings and the limits, and covers both tryStrToInt, which
 * reports failure by its result, and strToInt, which throws. A long run of random texts then
 * compares tryStrToInt with a separate implementation, oracleStrToInt, to reach combinations the
 * table does not list. The formatting table covers widths, precision and directives that must stay
 * as plain text.
 */
#include "controls/integer_text.h"
#include "integer_oracle.h"

#include <QTest>

#include <random>


class TestIntegerText : public QObject
{
    Q_OBJECT

private slots:
    void conversion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        QTest::addRow("decimal") << "600" << true << 600;
        QTest::addRow("leading zeros") << "007" << true << 7;
        QTest::addRow("minus") << "-42" << true << -42;
        QTest::addRow("plus") << "+5" << true << 5;
        QTest::addRow("leading spaces") << "   12" << true << 12;
        QTest::addRow("spaces before a sign") << "  -3" << true << -3;
        QTest::addRow("trailing space") << "12 " << false << 0;
        QTest::addRow("tab is not a space") << "\t12" << false << 0;
        QTest::addRow("space after the sign") << "- 3" << false << 0;
        QTest::addRow("max") << "2147483647" << true << 2147483647;
        // Written as a subtraction because 2147483648 does not fit an int, so negating it would
        // give a wider type than the column holds.
        QTest::addRow("min") << "-2147483648" << true << int(-2147483647 - 1);
        QTest::addRow("max + 1") << "2147483648" << false << 0;
        QTest::addRow("min - 1") << "-2147483649" << false << 0;
        QTest::addRow("eleven digits") << "21474836470" << false << 0;
        QTest::addRow("many leading zeros") << "000000000000001" << true << 1;
        QTest::addRow("dollar") << "$1F" << true << 31;
        QTest::addRow("x") << "x1f" << true << 31;
        QTest::addRow("X") << "Xff" << true << 255;
        QTest::addRow("0x") << "0x10" << true << 16;
        QTest::addRow("0X") << "0XaB" << true << 171;
        QTest::addRow("spaces before hex") << "  $10" << true << 16;
        // Hex digits give the 32-bit pattern rather than a magnitude, so values from $80000000 up
        // come out negative. Decimal text has no such wrap: 2147483648 is refused.
        QTest::addRow("eight F is -1") << "$FFFFFFFF" << true << -1;
        QTest::addRow("top bit") << "$80000000" << true << int(-2147483647 - 1);
        QTest::addRow("nine hex digits") << "$100000000" << false << 0;
        // Also nine digits long, but accepted, unlike $100000000: leading zeros do not count
        // towards the limit of eight.
        QTest::addRow("leading zero hex digits") << "$000000001" << true << 1;
        QTest::addRow("prefix alone") << "$" << false << 0;
        QTest::addRow("0x alone") << "0x" << false << 0;
        QTest::addRow("sign before a prefix") << "-$1" << false << 0;
        QTest::addRow("plus before 0x") << "+0x1" << false << 0;
        QTest::addRow("hex letter without prefix") << "1F" << false << 0;
        QTest::addRow("two prefixes") << "0x$1" << false << 0;
        QTest::addRow("empty") << "" << false << 0;
        QTest::addRow("spaces only") << "   " << false << 0;
        QTest::addRow("lone minus") << "-" << false << 0;
        QTest::addRow("lone plus") << "+" << false << 0;
        QTest::addRow("point") << "1.5" << false << 0;
        // Unicode classes this character as a decimal digit, yet it must be refused, like the
        // fullwidth one below.
        QTest::addRow("arabic-indic digit") << QString::fromUtf16(u"\u0661") << false << 0;
        QTest::addRow("fullwidth digit") << QString::fromUtf16(u"1\uFF12") << false << 0;
    }

    void conversion()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, value);

        // No row expects this number, so a call that reports success without storing a value is
        // caught.
        int32_t got = 12345;
        QCOMPARE(tryStrToInt(text, &got), ok);
        if (ok) {
            QCOMPARE(got, value);
            QCOMPARE(strToInt(text), value);
        } else {
            try {
                strToInt(text);
                QFAIL("no ConvertError");
            } catch (const ConvertError &e) {
                QCOMPARE(QString::fromStdString(e.what()), QString("'%1' is not a valid integer value").arg(text));
            }
        }
    }

    void agreesWithASecondReading()
    {
        // Weighted so that many texts come close to being integers.
        const std::u16string alphabet = u"0123456789012345678901234567890123456789"
                                        u"--++    $$xxXX00aAfFbBeE"
                                        u"g.\t\u0000\u00FF\u0661\uFF11";
        // The fixed seed repeats the same texts on every run with the same library, so a
        // disagreement can be reproduced.
        std::mt19937 random(20261222);
        std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
        // Length 0 includes the empty text, and 14 leaves room to go past ten decimal digits or
        // eight hex digits even after a sign, spaces or a prefix.
        std::uniform_int_distribution<int> length(0, 14);
        int accepted = 0;
        for (int n = 0; n < 1'500'000; ++n) {
            std::u16string text(size_t(length(random)), u' ');
            for (char16_t &c : text)
                c = alphabet[pick(random)];
            int32_t expected = 0, got = 0;
            const bool want = oracleStrToInt(text, &expected);
            const bool have = tryStrToInt(QString::fromStdU16String(text), &got);
            // The values are compared only when both accept the text, since a refused text has no
            // value to agree on.
            if (want != have || (want && expected != got)) {
                // Chained arg calls would also replace a marker such as %2 inside the inserted
                // text, but the alphabet has no percent sign.
                QFAIL(qPrintable(QString("disagreement on \"%1\": rule %2 (%3), oracle %4 (%5)")
                                     .arg(QString::fromStdU16String(text))
                                     .arg(have).arg(got).arg(want).arg(expected)));
            }
            accepted += want;
        }
        // The texts must exercise both answers, not just refusals.
        QVERIFY2(accepted > 100'000, qPrintable(QString::number(accepted)));
    }

    void format_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        // addRow treats its name as a printf format, so names with a percent sign need newRow.
        QTest::newRow("%d") << "%d" << 600 << "600";
        QTest::newRow("%d negative") << "%d" << -5 << "-5";
        QTest::newRow("%d min") << "%d" << int(-2147483647 - 1) << "-2147483648";
        QTest::addRow("width") << "%5d" << 42 << "   42";
        QTest::addRow("left") << "%-5d|" << 42 << "42   |";
        // Precision counts digits only: 7 is padded to four of them and the minus sign comes on
        // top.
        QTest::addRow("precision") << "%.4d" << -7 << "-0007";
        QTest::addRow("hex") << "%x" << 255 << "FF";
        // The same 32 bits read without a sign: 4294967296 - 1.
        QTest::addRow("unsigned") << "%u" << -1 << "4294967295";
        QTest::addRow("text around") << "<%d dpi>" << 600 << "<600 dpi>";
        QTest::addRow("percent") << "%d%%" << 50 << "50%";
        QTest::addRow("string directive stays text") << "%s" << 600 << "%s";
        QTest::addRow("pointer directive stays text") << "%p %n" << 1 << "%p %n";
        // One value is passed, so only the first directive uses it and the second is copied
        // unchanged.
        QTest::addRow("second directive stays text") << "%d %d" << 3 << "3 %d";
        QTest::addRow("trailing percent") << "%d%" << 3 << "3%";
        QTest::addRow("empty") << "" << 3 << "";
        // A width this large is not carried out; the directive is copied as text, so the pattern
        // cannot demand an enormous result.
        QTest::addRow("huge width is bounded") << "%99999999999d" << 1 << "%99999999999d";
    }

    void format()
    {
        QFETCH(QString, pattern);
        QFETCH(int, value);
        QFETCH(QString, text);
        QCOMPARE(formatInteger(pattern, value), text);
    }
};

QTEST_GUILESS_MAIN(TestIntegerText)
#include "test_integer_text.moc"
