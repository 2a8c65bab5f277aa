#pragma once

// The export dialog's live picture of what it will write: a page's drawing (the one the SVG
// and the PDF draw) on a white sheet scaled to fit the widget, the side-by-side output as a
// monospaced table, or nothing while a setting is refused. Painted at the device's pixel
// ratio, each time from the description, never from a cached picture.

#include <QString>
#include <QWidget>

#include "PageDrawing.h"

namespace Drawing {

class PagePreview : public QWidget
{
    Q_OBJECT

public:
    explicit PagePreview(QWidget *parent = nullptr);

    // The sheet scaled to fit, centred.
    void showDrawing(const Geometry::PageDrawing &drawing);
    void showTable(const QString &text);
    void showNothing();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    enum class Shown { Nothing, Drawing, Table };

    void drawSheet(QPainter &painter) const;
    void drawTable(QPainter &painter) const;

    Shown m_shown = Shown::Nothing;
    Geometry::PageDrawing m_drawing;
    QString m_table;
};

} // namespace Drawing
