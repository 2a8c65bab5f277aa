#include "FontCatalogue.h"

#include <fontconfig/fontconfig.h>

#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>

namespace Drawing {

namespace {

using Pattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
using ObjectSet = std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)>;
using FontSet = std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)>;

// The first of the names a font gives for a property, as applications show it.
QString firstName(FcPattern *font, const char *property)
{
    FcChar8 *name = nullptr;
    return FcPatternGetString(font, property, 0, &name) == FcResultMatch
               ? QString::fromUtf8(reinterpret_cast<const char *>(name))
               : QString();
}

} // namespace

FontCatalogue::FontCatalogue()
{
    // FcFontMatch would always answer with some font; the list holds only what is installed.
    Pattern all(FcPatternCreate(), FcPatternDestroy);
    ObjectSet family(FcObjectSetBuild(FC_FAMILY, nullptr), FcObjectSetDestroy);
    if (!all || !family)
        throw std::bad_alloc();
    FontSet fonts(FcFontList(nullptr, all.get(), family.get()), FcFontSetDestroy);
    if (!fonts)
        throw std::bad_alloc();
    for (int i = 0; i < fonts->nfont; ++i) {
        // A font may carry its family's name in several languages.
        FcChar8 *name = nullptr;
        for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &name) == FcResultMatch;
             ++n)
            m_families.append(QString::fromUtf8(reinterpret_cast<const char *>(name)));
    }
}

QString FontCatalogue::family(const QString &name) const
{
    for (const QString &family : m_families)
        if (family.compare(name, Qt::CaseInsensitive) == 0)
            return family;
    return {};
}

Formats::Faces regularFaces(const QString &family)
{
    Pattern pattern(FcPatternCreate(), FcPatternDestroy);
    ObjectSet properties(FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT, nullptr),
                         FcObjectSetDestroy);
    const QByteArray name = family.toUtf8();
    if (!pattern || !properties ||
        !FcPatternAddString(pattern.get(), FC_FAMILY,
                            reinterpret_cast<const FcChar8 *>(name.constData())))
        throw std::bad_alloc();
    FontSet fonts(FcFontList(nullptr, pattern.get(), properties.get()), FcFontSetDestroy);
    if (!fonts)
        throw std::bad_alloc();
    // The weight nearest the regular one: some families call it Book or Medium.
    struct Face
    {
        int weight;
        QString name, style;
    };
    std::vector<Face> upright;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcPattern *font = fonts->fonts[i];
        int weight = 0, slant = 0;
        if (FcPatternGetInteger(font, FC_WEIGHT, 0, &weight) != FcResultMatch ||
            FcPatternGetInteger(font, FC_SLANT, 0, &slant) != FcResultMatch ||
            slant != FC_SLANT_ROMAN)
            continue;
        const QString style = firstName(font, FC_STYLE);
        upright.push_back({weight, firstName(font, FC_FAMILY) + u' ' + style, style});
    }
    int nearest = -1;
    for (const Face &face : upright)
        if (nearest < 0 ||
            std::abs(face.weight - FC_WEIGHT_REGULAR) < std::abs(nearest - FC_WEIGHT_REGULAR))
            nearest = face.weight;
    // An optically sized family names each face by the size it is drawn for: "10 Regular".
    static const QRegularExpression opticalSize(QStringLiteral("^(\\d+(?:\\.\\d+)?) "));
    Formats::Faces faces;
    for (const Face &face : upright)
        if (face.weight == nearest) {
            const QRegularExpressionMatch size = opticalSize.match(face.style);
            faces.emplace_back(size.hasMatch() ? size.captured(1).toDouble() : 0, face.name);
        }
    std::sort(faces.begin(), faces.end());
    return faces;
}

} // namespace Drawing
