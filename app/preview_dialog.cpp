#include "preview_dialog.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Sixteen screen pixels a dot shows every line and every gap plainly.
constexpr qreal kMostZoom = 16;
constexpr qreal kZoomStep = 2;
constexpr QSize kStartSize(640, 720);
// Room left on the screen for the window's frame and a desktop panel.
constexpr QSize kFrameRoom(16, 64);

} // namespace

PagePreview::PagePreview(const PreviewPage &page, QWidget *parent)
    : QWidget(parent)
    , m_page(page)
{
    setBackgroundRole(QPalette::Dark);
    setAutoFillBackground(true);
}

void PagePreview::setZoom(qreal zoom)
{
    zoom = std::clamp(zoom, 1e-4, kMostZoom);
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    resize(sizeHint());
    update();
}

QSize PagePreview::sizeHint() const
{
    return (QSizeF(m_page.paper.size()) * m_zoom).toSize().expandedTo(QSize(1, 1));
}

void PagePreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Lines far narrower than a pixel show as the grey they make to the eye.
    painter.setRenderHint(QPainter::Antialiasing, m_zoom < 1);
    painter.translate(-QPointF(m_page.paper.topLeft()) * m_zoom);
    m_page.render(painter, m_zoom);
}

PreviewDialog::PreviewDialog(PreviewPage page, const QString &summary, QWidget *parent)
    : QDialog(parent)
    , m_page(std::move(page))
    , m_zoomWords(new QLabel(this))
    , m_scroll(new QScrollArea(this))
    , m_preview(new PagePreview(m_page))
{
    setWindowTitle(tr("Preview Grating"));
    auto *words = new QLabel(summary, this);
    words->setObjectName(QStringLiteral("SummaryLabel"));
    words->setWordWrap(true);
    words->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_scroll->setWidget(m_preview);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->viewport()->installEventFilter(this);
    m_scroll->setAccessibleName(tr("Sheet"));
    m_scroll->setAccessibleDescription(tr("The sheet as it will print; the arrow keys scroll it"));

    m_print = new QPushButton(tr("&Print"), this);
    m_print->setObjectName(QStringLiteral("PreviewPrintBtn"));
    m_print->setToolTip(tr("Print the sheet shown (%1)").arg(QKeySequence(QKeySequence::Print).toString(QKeySequence::NativeText)));
    connect(m_print, &QPushButton::clicked, this, &PreviewDialog::printRequested);
    connect(new QShortcut(QKeySequence::Print, this), &QShortcut::activated, m_print, &QPushButton::animateClick);
    auto *fit = new QPushButton(tr("&Fit Page"), this);
    auto *dots = new QPushButton(tr("&Actual Dots"), this);
    auto *zoomIn = new QPushButton(tr("Zoom &In"), this);
    auto *zoomOut = new QPushButton(tr("Zoom &Out"), this);
    zoomIn->setObjectName(QStringLiteral("ZoomInBtn"));
    fit->setToolTip(tr("Show the whole sheet"));
    dots->setToolTip(tr("One screen pixel for each printer dot"));
    dots->setObjectName(QStringLiteral("ActualDotsBtn"));
    // Beside the underlined letters, which a button's own shortcut would replace.
    // Ctrl and "+", and Ctrl and the key that holds "+" unshifted on most
    // keyboards: one shortcut, so that neither is ambiguous with the other.
    auto *zoomInKeys = new QShortcut(this);
    zoomInKeys->setKeys(QKeySequence::keyBindings(QKeySequence::ZoomIn) << QKeySequence(Qt::CTRL | Qt::Key_Equal));
    connect(zoomInKeys, &QShortcut::activated, zoomIn, &QPushButton::animateClick);
    connect(new QShortcut(QKeySequence::ZoomOut, this), &QShortcut::activated, zoomOut, &QPushButton::animateClick);
    zoomIn->setToolTip(tr("Zoom in (%1, or Ctrl and the mouse wheel)").arg(QKeySequence(QKeySequence::ZoomIn).toString()));
    zoomOut->setToolTip(tr("Zoom out (%1)").arg(QKeySequence(QKeySequence::ZoomOut).toString()));
    connect(fit, &QPushButton::clicked, this, &PreviewDialog::zoomToFit);
    connect(dots, &QPushButton::clicked, this, &PreviewDialog::zoomToActualDots);
    connect(zoomIn, &QPushButton::clicked, this, [this] { zoomBy(kZoomStep); });
    connect(zoomOut, &QPushButton::clicked, this, [this] { zoomBy(1 / kZoomStep); });

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *zoomRow = new QHBoxLayout;
    for (QPushButton *b : {fit, dots, zoomIn, zoomOut}) {
        b->setAutoDefault(false);
        zoomRow->addWidget(b);
    }
    zoomRow->addStretch();
    m_print->setAutoDefault(false);
    zoomRow->addWidget(m_print);
    zoomRow->addWidget(buttons);

    m_zoomWords->setObjectName(QStringLiteral("ZoomWordsLabel"));
    m_zoomWords->setWordWrap(true);
    m_zoomWords->setMinimumHeight(2 * m_zoomWords->fontMetrics().lineSpacing());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(words);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_zoomWords);
    layout->addLayout(zoomRow);
    zoomIn->setFocus();

    // Its final size before it is shown, so that it is placed by that size,
    // and within the screen it opens on.
    updateZoomWords();
    layout->activate();
    const QScreen *screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    QSize size = kStartSize.expandedTo(minimumSizeHint());
    if (screen)
        size = size.boundedTo(screen->availableGeometry().size() - kFrameRoom);
    resize(size);
}

void PreviewDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only now does the view know its size.
    if (!m_fitted) {
        m_fitted = true;
        zoomToFit();
    }
}

qreal PreviewDialog::fitZoom() const
{
    // The view without scroll bars: the whole sheet needs none.
    const QSize room = m_scroll->maximumViewportSize();
    const QSizeF paper = m_page.paper.size();
    if (paper.isEmpty() || room.isEmpty())
        return m_preview->zoom();
    return std::min(room.width() / paper.width(), room.height() / paper.height());
}

void PreviewDialog::zoomToFit()
{
    // The words under the view change with the zoom and may take another
    // line from the view: fit again once they are in place.
    for (int round = 0; round < 3 && m_preview->zoom() != fitZoom(); ++round) {
        m_preview->setZoom(fitZoom());
        updateZoomWords();
        if (layout())
            layout()->activate();
    }
    updateZoomWords();
}

void PreviewDialog::zoomBy(qreal factor, QPoint anchor)
{
    QWidget *viewport = m_scroll->viewport();
    const qreal before = m_preview->zoom();
    // The sheet's point under the anchor, in dots from the sheet's corner.
    const QPointF dots = QPointF(m_preview->mapFrom(viewport, anchor)) / before;
    // Smaller than the whole sheet in view shows nothing more.
    m_preview->setZoom(std::max(before * factor, std::min(before, fitZoom())));
    // Resizing the sheet has updated the scroll bars; put the point back.
    const QPointF there = dots * m_preview->zoom();
    m_scroll->horizontalScrollBar()->setValue(qRound(there.x() - anchor.x()));
    m_scroll->verticalScrollBar()->setValue(qRound(there.y() - anchor.y()));
    updateZoomWords();
}

void PreviewDialog::zoomBy(qreal factor)
{
    // The lines start at the printable corner: keep it where it shows, or
    // bring it to the middle of the view.
    QWidget *viewport = m_scroll->viewport();
    const QPointF corner = -QPointF(m_page.paper.topLeft()) * m_preview->zoom();
    QPoint anchor = m_preview->mapTo(viewport, corner.toPoint());
    if (!viewport->rect().contains(anchor))
        anchor = viewport->rect().center();
    zoomBy(factor, anchor);
}

LaserCheckPanel *PreviewDialog::showLaserCheck(const QList<LaserGrating> &gratings)
{
    if (!m_laserCheck) {
        // To the right of the sheet, which keeps the height it has.
        auto *box = qobject_cast<QBoxLayout *>(layout());
        const int at = box->indexOf(m_scroll);
        box->removeWidget(m_scroll);
        auto *beside = new QHBoxLayout;
        beside->addWidget(m_scroll, 1);
        m_laserCheck = new LaserCheckPanel(this);
        beside->addWidget(m_laserCheck, 0, Qt::AlignTop);
        box->insertLayout(at, beside, 1);
        QWidget::setTabOrder(m_scroll, m_laserCheck);
        // Wider by the panel, within the screen it opens on.
        QSize wanted = size() + QSize(m_laserCheck->sizeHint().width() + beside->spacing(), 0);
        if (const QScreen *shown = screen())
            wanted = wanted.boundedTo(shown->availableGeometry().size() - kFrameRoom);
        resize(wanted.expandedTo(minimumSizeHint()));
    }
    m_laserCheck->setGratings(gratings);
    return m_laserCheck;
}

void PreviewDialog::setPrintText(const QString &text)
{
    m_print->setText(text);
}

void PreviewDialog::zoomToActualDots()
{
    zoomBy(1 / devicePixelsPerDot());
}

qreal PreviewDialog::devicePixelsPerDot() const
{
    return m_preview->zoom() * m_preview->devicePixelRatioF();
}

qreal PreviewDialog::ruledDarkness() const
{
    // The middle of the ruled part, drawn as the view draws it.
    const QRect ruled = m_page.ruled();
    if (ruled.isEmpty())
        return 1;
    const qreal zoom = m_preview->zoom();
    QImage patch(8, 8, QImage::Format_RGB32);
    patch.fill(Qt::white);
    QPainter painter(&patch);
    painter.setRenderHint(QPainter::Antialiasing, zoom < 1);
    painter.translate(-QPointF(ruled.center()) * zoom);
    m_page.render(painter, zoom);
    painter.end();
    int darkest = 255;
    for (int y = 0; y < patch.height(); ++y)
        for (int x = 0; x < patch.width(); ++x)
            darkest = std::min(darkest, qGray(patch.pixel(x, y)));
    return 1 - darkest / 255.0;
}

void PreviewDialog::updateZoomWords()
{
    // In the screen's own pixels, so that 100 % is a pixel a dot on a
    // screen of any scale.
    const qreal zoom = devicePixelsPerDot();
    const QString percent = QLocale().toString(zoom * 100, 'f', zoom < 0.1 ? 1 : 0);
    // Too faint to see at all: a sheet that looks blank says where the lines are.
    const qreal darkness = zoom < 1 ? ruledDarkness() : 1;
    m_zoomWords->setText(zoom < 1 && darkness < 0.05
                  ? tr("Zoom %1%: the lines are too fine to show at this zoom; together they make a grey of %2% "
                       "that looks like blank paper. Zoom in to see them one by one.")
                        .arg(percent)
                        .arg(QLocale().toString(darkness * 100, 'f', 0))
                  : zoom < 1 ? tr("Zoom %1%: the lines are finer than the screen's pixels and show as the grey "
                                       "they make together. Zoom in to see them one by one.")
                                        .arg(percent)
                  : qFuzzyCompare(zoom, qreal(qRound(zoom)))
                  ? tr("Zoom %1%: each printer dot is %n screen pixels wide.", nullptr, qRound(zoom)).arg(percent)
                  : tr("Zoom %1%: each printer dot is %2 screen pixels wide.")
                        .arg(percent)
                        .arg(QLocale().toString(zoom, 'f', 1)));
}

void PreviewDialog::keyPressEvent(QKeyEvent *event)
{
    // Home and End, where the control with the focus has no use for them
    // (a list keeps its own): to the top and the bottom of the sheet.
    if (event->modifiers() == Qt::NoModifier && (event->key() == Qt::Key_Home || event->key() == Qt::Key_End)) {
        const bool home = event->key() == Qt::Key_Home;
        for (QScrollBar *bar : {m_scroll->verticalScrollBar(), m_scroll->horizontalScrollBar()})
            bar->setValue(home ? bar->minimum() : bar->maximum());
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool PreviewDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            zoomBy(wheel->angleDelta().y() > 0 ? kZoomStep : 1 / kZoomStep, wheel->position().toPoint());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
