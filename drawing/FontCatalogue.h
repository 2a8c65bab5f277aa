#pragma once

// The fonts installed on the system, as fontconfig lists them: a run that names a font
// family asks the catalogue whether it is there, rather than letting fontconfig's matching
// put another family in its place.

#include <QString>
#include <QStringList>

namespace Drawing {

class FontCatalogue
{
public:
    // Reads fontconfig's list once; throws std::bad_alloc when memory runs out.
    FontCatalogue();

    // The family as fontconfig spells it, found without regard to case as fontconfig compares
    // family names; empty where no installed font has it.
    QString family(const QString &name) const;
    // Every name of every family, once, sorted without regard to case.
    QStringList families() const;

private:
    QStringList m_families;
};

} // namespace Drawing
