#pragma once

// Every construction and every DIV of the side-by-side table as a small page with its type area
// and its figures beneath, to be compared by eye. The one in force is marked; a click, or Return
// on the page the arrow keys reached, takes another.

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "CalculationOptions.h"

namespace Export {

class SideBySidePages : public QWidget
{
public:
    explicit SideBySidePages(QWidget *parent = nullptr);

    struct Page
    {
        Geometry::PageRequest request;
        QString label;                              // "Konstruktion A", "DIV 9"
        std::optional<Geometry::TypeArea> typeArea; // none where the construction fails
        QStringList figures;                        // or why it fails
    };
    // The pages of a prepared side-by-side calculation, in the table's order.
    static std::vector<Page> pagesOf(const CommandLine::PreparedCalculation &prepared);

    // `current` is the page in force, -1 for none.
    void showPages(std::vector<Page> pages, int current);
    const std::vector<Page> &pages() const { return m_pages; }
    int current() const { return m_current; }
    QRect pageRect(int index) const;

    // Called with the request of the page taken.
    std::function<void(const Geometry::PageRequest &)> chosen;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Grid
    {
        int columns = 1;
        QSize cell;
    };
    Grid grid() const;
    QRect cellRect(const Grid &g, int index) const;
    QSize smallestCell() const;
    QFont figureFont() const;
    void take(int index);
    void describeFocused();

    std::vector<Page> m_pages;
    int m_current = -1;
    int m_focused = 0;
};

} // namespace Export
