#pragma once

// The margin constructions by name. The command line's word, the construction list's label
// and the explanation under the diagram stand here once; the window, the command line and
// every output read them from this table.

#include <QString>
#include <QStringView>

#include <span>

namespace Geometry {

// In the order of the construction list.
enum class Construction { Paginor, A, B };

struct ConstructionName
{
    Construction construction;
    const char16_t *name;        // on the command line
    const char16_t *label;       // in the construction list
    const char16_t *explanation; // under the diagram
};

std::span<const ConstructionName, 3> ConstructionNames();
const ConstructionName &NameOf(Construction construction);
// Case-insensitive; nullptr for a name no construction has.
const ConstructionName *ConstructionNamed(QStringView name);

// The construction list's row: -1 (none selected) counts as the first construction.
Construction constructionForListRow(int row);

} // namespace Geometry
