#pragma once

// The export dialog's live picture of what it will write: the page as its file draws it, in
// pixels drawn by the drawing module off the dialog's thread, on a white sheet fitted to the
// widget or at a zoom of its true size; the side-by-side output as a monospaced table; or
// nothing. Until the first pixels come, and where the drawing module cannot be loaded, the
// page's drawing is painted by Qt. While a refusal stands, the last good picture stays, greyed.

#include <QImage>
#include <QString>
#include <QWidget>

#include "PageDrawing.h"
#include "PreviewRenderer.h"

#include <optional>

class QButtonGroup;
class QScrollArea;

namespace Drawing {

// Fit the widget; or the true size at the screen's logical resolution, times the factor.
enum class Zoom { Fit, Actual, Double };

class PagePreview : public QWidget
{
    Q_OBJECT

public:
    explicit PagePreview(QWidget *parent = nullptr);

    // `drawing` is the page's sheet as the request draws it, its text aside.
    void showPage(const PreviewRequest &request, const Geometry::PageDrawing &drawing);
    // Painted by Qt alone, scaled to fit, centred.
    void showDrawing(const Geometry::PageDrawing &drawing);
    void showTable(const QString &text);
    void showNothing();
    // The last good picture, greyed, until the next is shown.
    void showRefused();

    Zoom zoom() const { return m_zoom; }
    void setZoom(Zoom zoom);
    // The pixels shown, once drawn; null before.
    QImage image() const { return m_image; }
    bool greyed() const { return m_greyed; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The newest request's pixels arrived.
    void imageShown();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class Shown { Nothing, Drawing, Page, Table };

    void present(Shown shown, const Geometry::PageDrawing &drawing, const QString &table,
                 const QString &description);
    double logicalPixelsPerMillimetre(const QSizeF &sheet) const;
    QRectF placed(const QSizeF &sheet) const;
    void requestImage();
    void accept(const QImage &image, double pixelsPerMillimetre);
    void drawSheet(QPainter &painter) const;
    void drawImage(QPainter &painter) const;
    void drawTable(QPainter &painter) const;

    Shown m_shown = Shown::Nothing;
    Geometry::PageDrawing m_drawing;
    QString m_table;
    Zoom m_zoom = Zoom::Fit;
    PreviewRenderer *m_renderer = nullptr; // made when a page is first shown
    std::optional<PreviewRequest> m_request;
    double m_requested = 0; // device pixels per millimetre
    // The last pixels and the sheet they show, greyed while a refusal stands.
    QImage m_image;
    QSizeF m_imageSheet;
    bool m_greyed = false;
};

// The preview in a scroll area under its zoom's buttons, zoomed by Ctrl with plus, minus and 0
// anywhere in the window.
class PreviewPane : public QWidget
{
    Q_OBJECT

public:
    PreviewPane(PagePreview *preview, QWidget *parent = nullptr);

    // The preview's own, which a scroll area would cut to a few lines of text.
    QSize sizeHint() const override;

    QButtonGroup *zoomButtons;
    QScrollArea *scrollArea;

private:
    void zoomBy(int steps);

    PagePreview *m_preview;
};

} // namespace Drawing
