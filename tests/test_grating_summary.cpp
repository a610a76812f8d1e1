#include "grating/grating_summary.h"
#include "grating/print_command.h"

#include <QTest>
#include <QTranslator>

Q_DECLARE_METATYPE(TLpiChoice)
Q_DECLARE_METATYPE(TOrientation)

class TestGratingSummary : public QObject
{
    Q_OBJECT

private slots:
    void words_data()
    {
        QTest::addColumn<TLpiChoice>("lpi");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<TOrientation>("orientation");
        QTest::addColumn<QString>("words");
        const auto P = TOrientation::Portrait, L = TOrientation::Landscape;
        QTest::addRow("exact multiple") << TLpiChoice::Lpi100 << 600 << P
            << "600 DPI, 100 LPI: lines every 6 dots, exactly 100 lines per inch, 851 lines over 8.50 in";
        QTest::addRow("exact, landscape") << TLpiChoice::Lpi200 << 600 << L
            << "600 DPI, 200 LPI: lines every 3 dots, exactly 200 lines per inch, 2201 lines over 11.00 in";
        QTest::addRow("not a multiple") << TLpiChoice::Lpi150 << 1000 << P
            << "1000 DPI, 150 LPI: lines every 6 dots, 166.7 lines per inch (not 150), 1276 lines over 7.65 in";
        QTest::addRow("not a multiple, fewer lines per inch") << TLpiChoice::Lpi200 << 1500 << P
            << "1500 DPI, 200 LPI: lines every 7 dots, 214.3 lines per inch (not 200), 1701 lines over 7.93 in";
        QTest::addRow("smallest step") << TLpiChoice::Lpi150 << 300 << L
            << "300 DPI, 150 LPI: lines every 2 dots, exactly 150 lines per inch, 1651 lines over 11.00 in";
    }

    void words()
    {
        QFETCH(TLpiChoice, lpi);
        QFETCH(int, dpi);
        QFETCH(TOrientation, orientation);
        QFETCH(QString, words);
        QCOMPARE(DescribeGrating(lpi, dpi, orientation), words);
    }

    // Where Print refuses, the words are Print's own.
    void refusedPlansSayWhy_data()
    {
        QTest::addColumn<TLpiChoice>("lpi");
        QTest::addColumn<int>("dpi");
        QTest::addRow("too low") << TLpiChoice::Lpi100 << 150;
        QTest::addRow("empty field") << TLpiChoice::Lpi200 << 0;
        QTest::addRow("negative") << TLpiChoice::Lpi150 << -450;
    }

    void refusedPlansSayWhy()
    {
        QFETCH(TLpiChoice, lpi);
        QFETCH(int, dpi);
        const TRulingPlan plan = MakeRulingPlan(lpi, dpi, TOrientation::Portrait);
        QString refusal;
        try {
            CheckRulingPlan(plan, lpi, dpi);
        } catch (const EPrintError &e) {
            refusal = e.what();
        }
        QVERIFY(!refusal.isEmpty());
        QCOMPARE(DescribeGrating(lpi, dpi, TOrientation::Portrait), refusal);
    }

    // What a printer of another resolution would make of the grating, in
    // one whole sentence each, with English plurals right.
    void mismatchSentences_data()
    {
        QTest::addColumn<TLpiChoice>("lpi");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("printerDpi");
        QTest::addColumn<QString>("effect");
        const QString head = "This printer prints at %1 DPI, not %2: its lines would ";
        QTest::addRow("one dot wide") << TLpiChoice::Lpi150 << 900 << 600
            << head.arg(600).arg(900) + "come out 1 printer dot wide, 150 lines per inch.";
        QTest::addRow("two dots wide") << TLpiChoice::Lpi100 << 600 << 1200
            << head.arg(1200).arg(600) + "come out 2 printer dots wide, 100 lines per inch.";
        QTest::addRow("lines run together") << TLpiChoice::Lpi200 << 600 << 300
            << head.arg(300).arg(600) + "come out 1 printer dot wide, with neighbouring lines running together "
                                        "or lost, about 99 lines per inch instead of 200.";
        QTest::addRow("every line between the dots") << TLpiChoice::Lpi100 << 600 << 300
            << head.arg(300).arg(600) + "fall between its dots and none of them would print.";
    }

    void mismatchSentences()
    {
        QFETCH(TLpiChoice, lpi);
        QFETCH(int, dpi);
        QFETCH(int, printerDpi);
        QFETCH(QString, effect);
        const TResolutionMismatch mismatch = CheckPrinterResolution(lpi, dpi, {printerDpi, {printerDpi}});
        QVERIFY(mismatch.Applies);
        QCOMPARE(mismatch.Effect, effect);
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The program's English plural forms, as it loads them for every language.
    QTranslator english;
    if (!english.load(QStringLiteral(":/i18n/diffraction-grating_en.qm")))
        qFatal("no English plural forms");
    app.installTranslator(&english);
    TestGratingSummary test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_grating_summary.moc"
