#pragma once

// The margin constructions by name. The command line's word, the construction list's label,
// the explanation under the diagram, what the diagram shows for people who do not see it,
// its captions and the page proportion the construction presupposes stand here once; the
// window, the command line and every output read them from this table.

#include <QString>
#include <QStringView>

#include <span>

namespace Geometry {

// In the order of the construction list.
enum class Construction { Paginor, A, B };

// The margins of the diagram's left page in the construction's own units, and a caption
// across the middle of its type area.
struct DiagramCaptions
{
    const char16_t *top, *inner, *bottom, *outer, *middle;
};

struct ConstructionName
{
    Construction construction;
    const char16_t *name;        // on the command line
    const char16_t *label;       // in the construction list
    const char16_t *explanation; // under the diagram
    const char16_t *diagram;     // what the diagram shows, for a screen reader
    DiagramCaptions captions;
    // The row of the proportion list it presupposes; the free row where it takes any page.
    int proportionRow;
};

std::span<const ConstructionName, 3> constructionNames();
const ConstructionName &nameOf(Construction construction);
// Case-insensitive; nullptr for a name no construction has.
const ConstructionName *constructionNamed(QStringView name);

// The construction list's row: -1 (none selected) counts as the first construction.
Construction constructionForListRow(int row);

} // namespace Geometry
