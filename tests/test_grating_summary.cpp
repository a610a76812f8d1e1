/*
 * Checks the sentences that describe a line grating and its fit to a printer, by comparing whole
 * texts. describeGrating is tested with plans that can be printed and with refused ones, where it
 * must repeat the message thrown by checkRulingPlan. checkPrinterResolution is tested in English
 * and then in German, by calling it again with a second translator installed. The English
 * translator comes from main, which must install it before the tests run because the expected
 * texts depend on its plural forms.
 */
#include "grating/grating_summary.h"
#include "grating/print_error.h"

#include <QCoreApplication>
#include <QTest>
#include <QTranslator>

// Test columns hold their values as QVariant, so these types have to be declared as metatypes
// before addColumn and QFETCH use them.
Q_DECLARE_METATYPE(LpiChoice)
Q_DECLARE_METATYPE(Orientation)
Q_DECLARE_METATYPE(PrinterResolution)

class TestGratingSummary : public QObject
{
    Q_OBJECT

private slots:
    void words_data()
    {
        QTest::addColumn<LpiChoice>("lpi");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<Orientation>("orientation");
        QTest::addColumn<QString>("words");
        const auto P = Orientation::Portrait, L = Orientation::Landscape;
        // The step is the resolution divided by the lines per inch, 600 / 100 = 6 dots. The 8.50
        // inches hold 850 steps, and a line at both ends makes 851 lines.
        QTest::addRow("exact multiple") << LpiChoice::Lpi100 << 600 << P
            << "600 DPI, 100 LPI: lines every 6 dots, exactly 100 lines per inch, 851 lines over 8.50 in";
        QTest::addRow("exact, landscape") << LpiChoice::Lpi200 << 600 << L
            << "600 DPI, 200 LPI: lines every 3 dots, exactly 200 lines per inch, 2201 lines over 11.00 in";
        // 1000 / 150 is cut down to 6 dots, which gives 1000 / 6 = 166.7 lines per inch. The
        // number of lines still follows the requested 150, 8.5 × 150 + 1 = 1276, so the 1275 steps
        // of 6 dots cover only 7650 dots, or 7.65 inches.
        QTest::addRow("not a multiple") << LpiChoice::Lpi150 << 1000 << P
            << "1000 DPI, 150 LPI: lines every 6 dots, 166.7 lines per inch (not 150), 1276 lines over 7.65 in";
        QTest::addRow("not a multiple, fewer lines per inch") << LpiChoice::Lpi200 << 1500 << P
            << "1500 DPI, 200 LPI: lines every 7 dots, 214.3 lines per inch (not 200), 1701 lines over 7.93 in";
        QTest::addRow("smallest step") << LpiChoice::Lpi150 << 300 << L
            << "300 DPI, 150 LPI: lines every 2 dots, exactly 150 lines per inch, 1651 lines over 11.00 in";
    }

    void words()
    {
        QFETCH(LpiChoice, lpi);
        QFETCH(int, dpi);
        QFETCH(Orientation, orientation);
        QFETCH(QString, words);
        QCOMPARE(describeGrating(lpi, dpi, orientation), words);
    }

    // Where Print refuses, the words are Print's own.
    void refusedPlansSayWhy_data()
    {
        QTest::addColumn<LpiChoice>("lpi");
        QTest::addColumn<int>("dpi");
        // 150 / 100 leaves a step of one whole dot, while the smallest step described above is 2.
        QTest::addRow("too low") << LpiChoice::Lpi100 << 150;
        QTest::addRow("empty field") << LpiChoice::Lpi200 << 0;
        QTest::addRow("negative") << LpiChoice::Lpi150 << -450;
    }

    void refusedPlansSayWhy()
    {
        QFETCH(LpiChoice, lpi);
        QFETCH(int, dpi);
        const RulingPlan plan = makeRulingPlan(lpi, dpi, Orientation::Portrait);
        // Stays empty if nothing is thrown, and the check after the catch then fails instead of
        // comparing with an empty text.
        QString refusal;
        try {
            checkRulingPlan(plan, lpi, dpi);
        } catch (const PrintError &e) {
            refusal = e.what();
        }
        QVERIFY(!refusal.isEmpty());
        QCOMPARE(describeGrating(lpi, dpi, Orientation::Portrait), refusal);
    }

    // What a printer of another resolution would make of the grating, with
    // the numbers it really prints, in English and in German.
    void printerWords_data()
    {
        QTest::addColumn<LpiChoice>("lpi");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<Orientation>("orientation");
        QTest::addColumn<PrinterResolution>("printer");
        QTest::addColumn<QString>("english"); // empty: nothing to say
        QTest::addColumn<QString>("german");
        const auto P = Orientation::Portrait, L = Orientation::Landscape;
        // The step of 900 / 150 = 6 dots becomes 4 dots at 600 DPI, a whole number, so the spacing
        // stays even. The advice can name 600 because it is a multiple of 150.
        QTest::addRow("one dot wide, plural right") << LpiChoice::Lpi150 << 900 << P << PrinterResolution::square(600, {600})
            << "This printer prints at 600 DPI, not 900. Its lines would come out 1 printer dot wide, 150 lines per "
               "inch. Type 600 DPI to have every line drawn on the printer's own dots rather than rescaled by its driver."
            << "Dieser Drucker druckt mit 600 DPI, nicht mit 900. Die Linien würden 1 Druckerpunkt breit ausfallen, "
               "150 Linien pro Zoll. Geben Sie 600 DPI ein, damit jede Linie auf die eigenen Punkte des Druckers "
               "gezeichnet und nicht von seinem Treiber umgerechnet wird.";
        // A line thinner than the printer's dot still marks one.
        QTest::addRow("finer than the printer") << LpiChoice::Lpi100 << 600 << P << PrinterResolution::square(300, {300})
            << "This printer prints at 300 DPI, not 600. Its lines would come out 1 printer dot wide, 100 lines "
               "per inch. Type 300 DPI to have every line drawn on the printer's own dots rather than rescaled by its "
               "driver."
            << "Dieser Drucker druckt mit 300 DPI, nicht mit 600. Die Linien würden 1 Druckerpunkt breit "
               "ausfallen, 100 Linien pro Zoll. Geben Sie 300 DPI ein, damit jede Linie auf die eigenen Punkte des "
               "Druckers gezeichnet und nicht von seinem Treiber umgerechnet wird.";
        QTest::addRow("coarser than the printer") << LpiChoice::Lpi150 << 300 << L
            << PrinterResolution::square(600, {600, 1200})
            << "This printer prints at 600 DPI, not 300. Its lines would come out 2 printer dots wide, 150 lines per "
               "inch. Type 600 DPI to print exactly 150 lines per inch on it."
            << "Dieser Drucker druckt mit 600 DPI, nicht mit 300. Die Linien würden 2 Druckerpunkte breit "
               "ausfallen, 150 Linien pro Zoll. Geben Sie 600 DPI ein, um darauf genau 150 Linien pro Zoll zu drucken.";
        // The step of 3 dots at 600 DPI is only 1.5 dots at 300, so the lines cannot all keep a
        // gap between them. 300 is no multiple of 200 either, so there is no resolution to
        // recommend.
        QTest::addRow("finer, running together") << LpiChoice::Lpi200 << 600 << P
            << PrinterResolution::square(300, {300})
            << "This printer prints at 300 DPI, not 600. Its lines would come out unevenly 1 to 2 printer dots wide, "
               "with neighbouring lines running together, about 100 lines per inch instead of 200. None of its "
               "resolutions gives exactly 200 lines per inch; choose fewer lines per inch or another printer."
            << "Dieser Drucker druckt mit 300 DPI, nicht mit 600. Die Linien würden ungleichmäßig 1 bis 2 "
               "Druckerpunkte breit ausfallen, wobei benachbarte Linien ineinanderlaufen: etwa 100 Linien pro Zoll "
               "statt 200. Keine seiner Auflösungen ergibt genau 200 Linien pro Zoll; wählen Sie weniger Linien pro "
               "Zoll oder einen anderen Drucker.";
        // Landscape lines lie across the paper's long axis: 360 here.
        PrinterResolution wide;
        wide.defaultMode = QSize(720, 360);
        wide.supported = {QSize(720, 360)};
        // 720 / 100 is cut down to 7 dots, which are 3.5 dots at 360 DPI. Lines therefore start 3
        // or 4 dots apart, and with each one dot wide, 2 or 3 dots stay blank between them.
        QTest::addRow("not square, landscape") << LpiChoice::Lpi100 << 720 << L << wide
            << "This printer prints at 720 × 360 DPI, 360 across these lines, not 720. Its lines would come out 1 "
               "printer dot wide, unevenly spaced, 2 to 3 dots apart. None of its resolutions gives exactly 100 lines "
               "per inch; choose another printer."
            << "Dieser Drucker druckt mit 720 × 360 DPI, quer zu diesen Linien mit 360, nicht mit 720. Die Linien "
               "würden 1 Druckerpunkt breit und ungleichmäßig verteilt ausfallen, 2 bis 3 Punkte auseinander. Keine seiner "
               "Auflösungen ergibt genau 100 Linien pro Zoll; wählen Sie einen anderen Drucker.";
        // Portrait lines are spaced along the paper's width, where this printer has the requested
        // 720 DPI, so its 360 in the other direction does not matter.
        QTest::addRow("not square, portrait matches") << LpiChoice::Lpi200 << 720 << P << wide << "" << "";
        // Being in the supported list is enough; the requested resolution need not be the default
        // one.
        QTest::addRow("one of its resolutions") << LpiChoice::Lpi150 << 1200 << P
            << PrinterResolution::square(600, {300, 600, 1200}) << "" << "";
    }

    void printerWords()
    {
        QFETCH(LpiChoice, lpi);
        QFETCH(int, dpi);
        QFETCH(Orientation, orientation);
        QFETCH(PrinterResolution, printer);
        QFETCH(QString, english);
        QFETCH(QString, german);
        // Asks afresh on each call, since the sentences take the language in force at that moment.
        // Without a mismatch it returns a null string, which compares equal to the empty text in
        // the table.
        auto words = [&] {
            const ResolutionMismatch mismatch = checkPrinterResolution(lpi, dpi, printer, orientation);
            return mismatch.applies ? mismatch.effect + ' ' + mismatch.advice : QString();
        };
        QCOMPARE(words(), english);
        // The translator installed last is searched first, so German takes precedence over the
        // English one from main. It is removed again before the comparison, so that the next row
        // starts in English.
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/i18n/diffraction-grating_de.qm")));
        QCoreApplication::installTranslator(&translator);
        const QString inGerman = words();
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(inGerman, german);
    }
};

// Written out instead of using a QTEST macro because the translator has to be installed between
// creating the application and running the tests. Without it, "1 printer dot" and "2 printer dots"
// would not get their separate forms.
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
