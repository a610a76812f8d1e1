#pragma once

#include "app/laser_check_panel.h"
#include "grating/preview_page.h"

#include <QDialog>
#include <QWidget>

class QLabel;
class QScrollArea;

// The sheet as it will print, at a zoom of the user's choosing.
class PagePreview : public QWidget
{
    Q_OBJECT

public:
    explicit PagePreview(const PreviewPage &page, QWidget *parent = nullptr);

    // Screen pixels per printer dot.
    qreal zoom() const { return m_zoom; }
    void setZoom(qreal zoom);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const PreviewPage &m_page;
    qreal m_zoom = 1;
};

class PreviewDialog : public QDialog
{
    Q_OBJECT

public:
    PreviewDialog(PreviewPage page, const QString &summary, QWidget *parent = nullptr);

    PagePreview *preview() const { return m_preview; }
    QScrollArea *view() const { return m_scroll; }
    // The zoom that shows the whole sheet, and the least there is.
    qreal fitZoom() const;
    void zoomToFit();
    // Zooms keeping the sheet's point at `anchor` (viewport pixels) where it is.
    void zoomBy(qreal factor, QPoint anchor);
    // Zooms around the printable corner, where the lines start.
    void zoomBy(qreal factor);
    // One screen pixel (of the device, at any scale) for each printer dot.
    void zoomToActualDots();
    // The Print button's words, which name the page it prints.
    void setPrintText(const QString &text);

    // Beside the sheet, what a laser should show through its gratings.
    LaserCheckPanel *showLaserCheck(const QList<LaserGrating> &gratings);

signals:
    // The Print button: print what is shown, as the window's Print does.
    void printRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void updateZoomWords();
    // Device pixels for each printer dot at the zoom shown.
    qreal devicePixelsPerDot() const;
    // How dark the ruled part of the sheet shows at the zoom shown, 0 to 1.
    qreal ruledDarkness() const;

    PreviewPage m_page;
    QLabel *m_zoomWords;
    class QPushButton *m_print;
    bool m_fitted = false;
    QScrollArea *m_scroll;
    PagePreview *m_preview;
    LaserCheckPanel *m_laserCheck = nullptr;
};
