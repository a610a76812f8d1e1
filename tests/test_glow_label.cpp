/*
 * Checks how a glowing label paints itself, mostly by drawing it into images and comparing pixels.
 * setUpLabel gives it black text on white with a pure blue glow, so that caption, halo and
 * background can be told apart by colour, and render draws it without a window. The halo tests
 * picture the same label with the glow off and on, and take the plain picture as the map of where
 * the halo must lie. Tests that depend on the screen's scale or on paint events show the label
 * first and wait until it is exposed.
 */
#include "controls/glow_label.h"

#include <QApplication>
#include <QEnterEvent>
#include <QPainter>
#include <QPalette>
#include <QTest>

#include <cmath>

namespace {

// Blended over white, pure blue keeps the blue channel at 255 and lowers red and green equally.
// The halo checks rely on this, so another glow colour or background would break them.
const QColor kBlue(0, 0, 255);
const QRgb kWhite = qRgb(255, 255, 255);

// Unsmoothed text, so every pixel is exactly the text, the glow or the
// background and positions can be compared one by one.
void setUpLabel(GlowLabel &label, const QString &caption)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(24);
    font.setStyleStrategy(QFont::NoAntialias);
    label.setFont(font);
    QPalette palette = label.palette();
    // Without a colour group, setColor sets the active, inactive and disabled colours alike, so
    // the label's own palette says black even when it is disabled.
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    label.setPalette(palette);
    label.setText(caption);
    label.resize(360, 120);
    label.setGlowColor(kBlue);
}

// Draws at scale image pixels to one label pixel: at 2, the 360 by 120 label gives a 720 by 240
// image. Magenta stays visible wherever the label paints nothing, which is how
// transparentKeepsTheBackground recognises an untouched background.
QImage render(const GlowLabel &label, qreal scale = 1)
{
    QImage image(label.size() * scale, QImage::Format_RGB32);
    // Set before the painter begins, so that the label can draw in its own coordinates and still
    // fill the larger image.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    label.paint(painter);
    return image;
}

int countColour(const QImage &image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

} // namespace

class TestGlowLabel : public QObject
{
    Q_OBJECT

private slots:
    // The glow is the text grown by g pixels every way (g times the
    // device's pixel ratio in its own pixels) in the glow colour, wherever
    // the text itself does not cover it: a halo, the same at every scale.
    void glowSurroundsTheCaption_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<qreal>("scale");
        QTest::addRow("2") << 2 << 1.0;
        QTest::addRow("-2 is the same as 2") << -2 << 1.0;
        QTest::addRow("3") << 3 << 1.0;
        QTest::addRow("2 on a HiDPI screen") << 2 << 2.0;
    }

    void glowSurroundsTheCaption()
    {
        QFETCH(int, size);
        QFETCH(qreal, scale);
        GlowLabel label;
        setUpLabel(label, "Tamsorin Systems");
        // Drawn before the glow is switched on, as the reference for which pixels belong to the
        // caption.
        const QImage text = render(label, scale);
        label.setGlowOn(true);
        label.setGlowSize(size);
        const QImage glow = render(label, scale);

        const int g = std::abs(size) * int(scale);
        // The bounds come first because distance also asks about points past the image's edges.
        auto isText = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < text.width() && y < text.height() && text.pixel(x, y) != kWhite;
        };
        // The nearest of the caption's pixels, in the device's pixels.
        auto distance = [&](int x, int y) {
            // Stays huge if no caption pixel lies in the searched square. Anything outside that
            // square is more than g + 1 away, so missing it cannot change the verdict below.
            double nearest = 1e9;
            for (int dy = -g - 1; dy <= g + 1; ++dy)
                for (int dx = -g - 1; dx <= g + 1; ++dx)
                    if (isText(x + dx, y + dy))
                        nearest = std::min(nearest, std::hypot(dx, dy));
            return nearest;
        };
        int glowPixels = 0;
        for (int y = 0; y < glow.height(); ++y) {
            for (int x = 0; x < glow.width(); ++x) {
                const QRgb shown = glow.pixel(x, y);
                const QString where = QString("pixel %1,%2 is %3").arg(x).arg(y).arg(shown, 0, 16);
                if (isText(x, y)) {
                    QVERIFY2(shown == text.pixel(x, y), qPrintable(where + ", not the caption's"));
                    continue;
                }
                const double d = distance(x, y);
                // The half pixel decides the shape of the corners: with g = 2 the limit is 2.5, so
                // an offset of (2, 1), at 2.24, must glow, while (2, 2), at 2.83, must stay white.
                if (d > g + 0.5) {
                    QVERIFY2(shown == kWhite, qPrintable(where + ", beyond the halo"));
                    continue;
                }
                // The glow colour over the background, fainter further out.
                QVERIFY2(qBlue(shown) == 255 && qRed(shown) == qGreen(shown) && qRed(shown) < 255,
                         qPrintable(where + ", not the glow"));
                // The glow's opacity falls in a straight line to nothing at g + 1. With g = 2, a
                // pixel at distance 1 gets two thirds of it, 170 of 255, which leaves red at 85;
                // at distance 2 red is 170. The tolerance of 2 leaves room for rounding in the
                // blending.
                const int expectedRed = 255 - int(std::lround(255 * (1 - d / (g + 1))));
                QVERIFY2(std::abs(qRed(shown) - expectedRed) <= 2, qPrintable(where + QString(", %1 from the caption").arg(d)));
                ++glowPixels;
            }
        }
        // A blank picture would pass every check in the loop, so some halo must really have been
        // seen.
        QVERIFY(glowPixels > 100);
    }

    // On the screen, at whatever scale it has (QT_SCALE_FACTOR): the halo
    // reaches as far left, right, up and down of the caption, glowSize
    // pixels of the window, and is no copy of it shifted one way.
    void haloIsEvenOnTheScreen()
    {
        GlowLabel label;
        setUpLabel(label, "Tamsorin Systems");
        label.setGlowSize(2);
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        const QImage plain = label.grab().toImage();
        label.setGlowOn(true);
        const QImage glow = label.grab().toImage();
        const qreal ratio = glow.devicePixelRatio();
        const QByteArray wanted = qgetenv("EXPECTED_PIXEL_RATIO");
        // Lets a run that sets the scale confirm that it took effect; if the variable is unset or
        // empty, any ratio will do.
        if (!wanted.isEmpty())
            QCOMPARE(ratio, wanted.toDouble());
        // Finds the smallest rectangle round the accepted pixels. Uniting with a null rectangle
        // gives the other one, so the first hit starts the box, and without a hit it stays empty.
        auto bounds = [](const QImage &image, auto keep) {
            QRect box;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (keep(image.pixel(x, y)))
                        box |= QRect(x, y, 1, 1);
            return box;
        };
        const QRect text = bounds(plain, [](QRgb c) { return c != kWhite; });
        const QRect halo = bounds(glow, [](QRgb c) { return c != kWhite; });
        // In device pixels, rounded down: 3 at a ratio of 1.5.
        const int reach = int(2 * ratio);
        QVERIFY(!text.isEmpty());
        // Centred: the caption in the middle, so that no side is cut by the label.
        label.setAlignment(Qt::AlignHCenter);
        const QImage centredGlow = label.grab().toImage();
        const QRect centred = bounds(centredGlow, [](QRgb c) { return c != kWhite; });
        label.setGlowOn(false);
        const QRect centredText = bounds(label.grab().toImage(), [](QRgb c) { return c != kWhite; });
        QCOMPARE(centred, centredText.adjusted(-reach, -reach, reach, reach));
        // Straight left, right, above and below every dot of the caption,
        // as far as the halo reaches: glow or caption, never background.
        const QImage centredPlain = label.grab().toImage();
        for (int y = 0; y < centredPlain.height(); ++y) {
            for (int x = 0; x < centredPlain.width(); ++x) {
                if (centredPlain.pixel(x, y) == kWhite)
                    continue;
                for (const QPoint step : {QPoint(reach, 0), QPoint(-reach, 0), QPoint(0, reach), QPoint(0, -reach)}) {
                    const QPoint there = QPoint(x, y) + step;
                    if (centredGlow.rect().contains(there) && centredGlow.pixel(there) == kWhite)
                        QFAIL(qPrintable(QString("no glow at %1,%2").arg(there.x()).arg(there.y())));
                }
            }
        }
        // Left-aligned, the label's own edge cuts it there and nowhere else.
        QCOMPARE(halo, text.adjusted(-reach, -reach, reach, reach) & glow.rect());
        // Its rim is all glow colour, no second copy of the caption.
        const QRect blueBox = bounds(glow, [](QRgb c) { return c != kWhite && qBlue(c) == 255 && qRed(c) == qGreen(c); });
        QCOMPARE(blueBox, halo);
    }

    void noGlowToSee_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("glowOn");
        QTest::addColumn<bool>("enabled");
        QTest::addRow("size 0 hides it under the text") << 0 << true << true;
        QTest::addRow("glow off") << 2 << false << true;
        QTest::addRow("disabled") << 2 << true << false;
    }

    void noGlowToSee()
    {
        QFETCH(int, size);
        QFETCH(bool, glowOn);
        QFETCH(bool, enabled);
        GlowLabel label;
        setUpLabel(label, "Tamsorin Systems");
        label.setGlowSize(size);
        label.setGlowOn(glowOn);
        label.setEnabled(enabled);
        const QImage image = render(label);
        QCOMPARE(countColour(image, qRgb(0, 0, 255)), 0);
        // A disabled label is expected in the application's disabled text colour, not in the black
        // of its own palette, hence the extra check that no black remains.
        const QRgb textColour = (enabled ? QColor(Qt::black) : QGuiApplication::palette().color(QPalette::Disabled, QPalette::WindowText)).rgb();
        QVERIFY(countColour(image, textColour) > 100);
        if (!enabled)
            QCOMPARE(countColour(image, qRgb(0, 0, 0)), 0);
    }

    void transparentKeepsTheBackground()
    {
        GlowLabel label;
        setUpLabel(label, "x");
        label.setTransparent(true);
        const QImage image = render(label);
        QCOMPARE(image.pixel(image.width() - 1, image.height() - 1), qRgb(255, 0, 255));
        label.setTransparent(false);
        QCOMPARE(render(label).pixel(image.width() - 1, image.height() - 1), kWhite);
    }

    void captionStopsAfter255Characters()
    {
        QString caption;
        // The 255th character, at index 254, is a letter: 254 % 10 is 4 and 254 % 26 is 20, giving
        // U. A space there could vanish without changing the picture, and the comparison with 254
        // characters would prove nothing.
        for (int i = 0; i < 300; ++i)
            caption += i % 10 == 9 ? QChar(' ') : QChar('A' + i % 26); // words, so it wraps
        GlowLabel whole, first255, first254;
        setUpLabel(whole, caption);
        setUpLabel(first255, caption.left(255));
        setUpLabel(first254, caption.left(254));
        for (GlowLabel *l : {&whole, &first255, &first254})
            l->resize(1200, 600);
        QCOMPARE(render(whole), render(first255));
        QVERIFY(render(whole) != render(first254));
    }

    void ampersandByShowAccelChar()
    {
        auto draw = [](const QString &caption, bool accel) {
            GlowLabel label;
            setUpLabel(label, caption);
            label.setShowAccelChar(accel);
            return render(label);
        };
        QCOMPARE(draw("&&", true), draw("&", false));
        QVERIFY(draw("A&B", false) != draw("AB", false)); // the & itself shows
        // As an accelerator it draws "AB" with the B underlined: more ink, same letters.
        const QImage accel = draw("A&B", true), plain = draw("AB", false);
        QVERIFY(accel != plain);
        QVERIFY(countColour(accel, qRgb(0, 0, 0)) > countColour(plain, qRgb(0, 0, 0)));
    }

    void mouseGlow_data()
    {
        QTest::addColumn<bool>("mouseGlow");
        QTest::addColumn<bool>("glowOn");
        QTest::addColumn<bool>("afterLeave");
        QTest::addColumn<bool>("afterEnter");
        QTest::addRow("follows the mouse") << true << false << false << true;
        QTest::addRow("on from the start, then follows") << true << true << false << true;
        QTest::addRow("ignores the mouse") << false << true << true << true;
        QTest::addRow("ignores the mouse, off") << false << false << false << false;
    }

    void mouseGlow()
    {
        QFETCH(bool, mouseGlow);
        QFETCH(bool, glowOn);
        QFETCH(bool, afterLeave);
        QFETCH(bool, afterEnter);
        GlowLabel label;
        label.setMouseGlow(mouseGlow);
        label.setGlowOn(glowOn);
        QCOMPARE(label.glowing(), glowOn);
        // Leave is sent before enter so that the row that starts with the glow on can show it
        // going out. sendEvent delivers before it returns, so the state can be read straight away.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&label, &leave);
        QCOMPARE(label.glowing(), afterLeave);
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(&label, &enter);
        QCOMPARE(label.glowing(), afterEnter);
    }

    void repaints()
    {
        // Returning false passes each event on, so the label still paints while it is being
        // counted. The counter is declared before the label and therefore outlives it.
        struct Counter : QObject {
            int paints = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                paints += e->type() == QEvent::Paint;
                return false;
            }
        } counter;
        GlowLabel label;
        setUpLabel(label, "Tamsorin Systems");
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        // Lets paints left over from showing the window arrive before the counting starts.
        QTest::qWait(20);
        label.installEventFilter(&counter);

        // Neither call may cause a paint: the colour is the one already set, and the size changes
        // nothing visible while the glow is off. The wait gives a scheduled paint time to show up.
        label.setGlowColor(label.glowColor());
        label.setGlowSize(5);
        QTest::qWait(50);
        QCOMPARE(counter.paints, 0);

        label.setGlowOn(true); // painted before it returns
        QCOMPARE(counter.paints, 1);

        label.setGlowColor(QColor(Qt::red));
        // This paint may come later through the event loop, so the comparison is retried until it
        // holds or times out.
        QTRY_COMPARE(counter.paints, 2);
    }
};

QTEST_MAIN(TestGlowLabel)
#include "test_glow_label.moc"
