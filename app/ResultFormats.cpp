#include "ResultFormats.h"

#include "CommandLine.h"
#include "MillimetreText.h"

using namespace Geometry;
using namespace Qt::StringLiterals;

namespace CommandLine {

namespace {

// A number as the window rounds it, with a decimal point.
QString number(long double value)
{
    return millimetreText(value, u'.');
}

QString length(long double value)
{
    return number(value) + u"mm"_s;
}

QString text(const Calculation &c)
{
    return BuildResultText(c.fields, c.shown).replace(u'\r', u'\n') + u'\n';
}

QString jsonStringOrNull(const QString &name)
{
    // The names come from the fixed lists (2:3, A4, …) and need no escaping.
    return name.isEmpty() ? u"null"_s : u'"' + name + u'"';
}

QString json(const Calculation &c)
{
    const TypeArea &t = c.shown;
    return uR"({
  "unit": "mm",
  "input": {
    "width": %1,
    "height": %2,
    "ratio": %3,
    "page": %4,
    "construction": "%5",
    "binding": %6
  },
  "result": {
    "top": %7,
    "inner": %8,
    "bottom": %9,
    "outer": %10,
    "typeArea": {"width": %11, "height": %12}
  }
}
)"_s.arg(number(t.seitenbreite), number(t.seitenhoehe), jsonStringOrNull(c.ratio),
         jsonStringOrNull(c.page), c.construction, number(c.binding), number(t.oben),
         number(t.innen), number(t.unten))
        .arg(number(t.aussen), number(t.satzspiegelbreite), number(t.satzspiegelhoehe));
}

QString latex(const TypeArea &t)
{
    return u"\\usepackage[paperwidth=%1,paperheight=%2,top=%3,bottom=%4,inner=%5,outer=%6,"
           u"twoside]{geometry}\n"_s.arg(length(t.seitenbreite), length(t.seitenhoehe),
                                         length(t.oben), length(t.unten), length(t.innen),
                                         length(t.aussen));
}

QString typst(const TypeArea &t)
{
    return u"#set page(width: %1, height: %2, margin: (top: %3, bottom: %4, inside: %5, "
           u"outside: %6))\n"_s.arg(length(t.seitenbreite), length(t.seitenhoehe),
                                    length(t.oben), length(t.unten), length(t.innen),
                                    length(t.aussen));
}

// A right-hand page has its inner margin on the left, a left-hand page on the right.
QString css(const TypeArea &t)
{
    return uR"(@page {
  size: %1 %2;
  margin-top: %3;
  margin-bottom: %4;
}
@page :left {
  margin-left: %5;
  margin-right: %6;
}
@page :right {
  margin-left: %6;
  margin-right: %5;
}
)"_s.arg(length(t.seitenbreite), length(t.seitenhoehe), length(t.oben), length(t.unten),
         length(t.aussen), length(t.innen));
}

// TeX's largest dimension, 16383.99999 pt, in millimetres.
constexpr long double kLargestTexLength = 5758.49L;

// Every length a page set-up writes must be positive, and writable in the plain decimal
// form these systems read (TeX's also below its largest dimension).
void requireSettable(const TypeArea &t, OutputFormat format)
{
    const std::pair<QString, long double> lengths[] = {
        {u"die Seitenbreite"_s, t.seitenbreite},
        {u"die Seitenhöhe"_s, t.seitenhoehe},
        {u"der obere Rand"_s, t.oben},
        {u"der innere Rand"_s, t.innen},
        {u"der untere Rand"_s, t.unten},
        {u"der äußere Rand"_s, t.aussen},
        {u"die Satzspiegelbreite"_s, t.satzspiegelbreite},
        {u"die Satzspiegelhöhe"_s, t.satzspiegelhoehe},
    };
    for (const auto &[name, value] : lengths) {
        const QString written = number(value);
        const long double shown = parseMillimetre(written, u'.');
        // The message is German text: its number takes the locale's separator.
        const QString said = millimetreText(value, localeDecimalSeparator());
        if (!(shown > 0))
            throw Refusal{u"Aus diesen Maßen lässt sich keine Seite setzen: %1 ist %2 mm."_s.arg(
                              name, said),
                          Failure};
        if (written.contains(u'E') || (format == OutputFormat::Latex && shown > kLargestTexLength))
            throw Refusal{u"Aus diesen Maßen lässt sich keine Seite setzen: %1 ist mit %2 mm zu "
                          u"groß."_s.arg(name, said),
                          Failure};
    }
}

} // namespace

QString formatCalculation(const Calculation &c)
{
    switch (c.format) {
    case OutputFormat::Text:
        return text(c);
    case OutputFormat::Json:
        return json(c);
    case OutputFormat::Latex:
        requireSettable(c.shown, c.format);
        return latex(c.shown);
    case OutputFormat::Typst:
        requireSettable(c.shown, c.format);
        return typst(c.shown);
    case OutputFormat::Css:
        requireSettable(c.shown, c.format);
        return css(c.shown);
    }
    return {};
}

} // namespace CommandLine
