// Which page set-ups a format refuses before writing anything: a length that is not positive
// as written, one too large for the plain decimal form or for TeX, a bleed too large to write,
// and a line grid Writer's line boxes cannot hold. Each refusal beside the case just inside it.

#include <QTest>

#include "Format.h"
#include "TestSupport.h"

using namespace Qt::StringLiterals;
using Geometry::TypeArea;

namespace {

// The message a format refuses the page with; empty when it takes it.
QString refusal(const QString &format, const Geometry::PageCalculation &c,
                const Formats::FormatOptions &options = {})
{
    try {
        Formats::requireSettable(*Formats::formatNamed(format), c, options);
        return {};
    } catch (const Formats::UnsettablePage &e) {
        return e.message();
    }
}

// An A4 page whose numbers every format takes.
Geometry::PageCalculation a4()
{
    Geometry::PageCalculation c;
    c.shown = TypeArea{210, 297, 33, 23.33L, 66, 46.67L, 140, 198};
    return c;
}

long double TypeArea::*lengthNamed(const QString &name)
{
    const std::pair<QString, long double TypeArea::*> lengths[] = {
        {u"die Seitenbreite"_s, &TypeArea::seitenbreite},
        {u"die Seitenhöhe"_s, &TypeArea::seitenhoehe},
        {u"der obere Rand"_s, &TypeArea::oben},
        {u"der innere Rand"_s, &TypeArea::innen},
        {u"der untere Rand"_s, &TypeArea::unten},
        {u"der äußere Rand"_s, &TypeArea::aussen},
        {u"die Satzspiegelbreite"_s, &TypeArea::satzspiegelbreite},
        {u"die Satzspiegelhöhe"_s, &TypeArea::satzspiegelhoehe},
    };
    for (const auto &[n, member] : lengths)
        if (n == name)
            return member;
    return nullptr;
}

const QString kNoPage = u"Aus diesen Maßen lässt sich keine Seite setzen: "_s;

} // namespace

class TestSettablePage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lengths_data();
    void lengths();
    void bleed_data();
    void bleed();
    void lineBoxes_data();
    void lineBoxes();
};

void TestSettablePage::lengths_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("refused"); // the message, empty when the format takes the page

    for (const QString &length : {u"die Seitenbreite"_s, u"die Seitenhöhe"_s, u"der obere Rand"_s,
                                  u"der innere Rand"_s, u"der untere Rand"_s, u"der äußere Rand"_s,
                                  u"die Satzspiegelbreite"_s, u"die Satzspiegelhöhe"_s})
        QTest::addRow("%s zero", qPrintable(length))
            << u"css"_s << length << u"0"_s << kNoPage + length + u" ist 0,00 mm."_s;

    // Positive as the format writes it, to the hundredth.
    QTest::addRow("rounds to 0.01")
        << u"typst"_s << u"der innere Rand"_s << u"0.0051"_s << QString();
    QTest::addRow("rounds to 0.00") << u"typst"_s << u"der innere Rand"_s << u"0.0049"_s
                                    << kNoPage + u"der innere Rand ist 0,00 mm."_s;
    QTest::addRow("negative") << u"svg"_s << u"der untere Rand"_s << u"-3"_s
                              << kNoPage + u"der untere Rand ist -3,00 mm."_s;

    // Eight digits before the point, as the plain decimal form holds them.
    QTest::addRow("largest plain number")
        << u"scribus"_s << u"die Seitenbreite"_s << u"99999999.49"_s << QString();
    QTest::addRow("rounds to an exponent")
        << u"scribus"_s << u"die Seitenbreite"_s << u"99999999.5"_s
        << kNoPage + u"die Seitenbreite ist mit 1E8 mm zu groß."_s;

    // TeX's largest dimension, for LaTeX alone.
    QTest::addRow("latex at TeX's largest")
        << u"latex"_s << u"die Seitenhöhe"_s << u"5758.494"_s << QString();
    QTest::addRow("latex beyond TeX's largest")
        << u"latex"_s << u"die Seitenhöhe"_s << u"5758.496"_s
        << kNoPage + u"die Seitenhöhe ist mit 5758,50 mm zu groß."_s;
    QTest::addRow("typst beyond TeX's largest")
        << u"typst"_s << u"die Seitenhöhe"_s << u"5758.496"_s << QString();

    // Formats that set up no page report no page that is none, but take numbers of any size.
    QTest::addRow("text, zero width") << u"text"_s << u"die Seitenbreite"_s << u"0"_s
                                      << kNoPage + u"die Seitenbreite ist 0,00 mm."_s;
    QTest::addRow("json, negative margin") << u"json"_s << u"der obere Rand"_s << u"-13.33"_s
                                           << kNoPage + u"der obere Rand ist -13,33 mm."_s;
    QTest::addRow("json, exponent") << u"json"_s << u"die Seitenbreite"_s << u"1e9"_s << QString();
}

void TestSettablePage::lengths()
{
    QFETCH(QString, format);
    QFETCH(QString, length);
    QFETCH(QString, value);
    QFETCH(QString, refused);

    Geometry::PageCalculation c = a4();
    c.shown.*lengthNamed(length) = Testing::ld(qPrintable(value));
    QCOMPARE(refusal(format, c), refused);
}

void TestSettablePage::bleed_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("bleed");
    QTest::addColumn<QString>("refused");

    QTest::addRow("scribus, 3 mm") << u"scribus"_s << u"3"_s << QString();
    QTest::addRow("scribus, largest plain number") << u"scribus"_s << u"99999999.49"_s << QString();
    QTest::addRow("scribus, exponent")
        << u"scribus"_s << u"1e9"_s << kNoPage + u"der Beschnitt ist mit 1E9 mm zu groß."_s;
    QTest::addRow("odt takes no bleed") << u"odt"_s << u"1e9"_s << QString();
}

void TestSettablePage::bleed()
{
    QFETCH(QString, format);
    QFETCH(QString, bleed);
    QFETCH(QString, refused);

    Formats::FormatOptions options;
    options.bleed = Testing::ld(qPrintable(bleed));
    QCOMPARE(refusal(format, a4(), options), refused);
}

void TestSettablePage::lineBoxes_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("refused");

    // 52 lines of 5 mm, which Writer sets in whole twips (4.9918 mm), leave 0.056 mm of the
    // 259.63 mm below the top: room enough for its rounding. 0.01 mm less is not.
    QTest::addRow("odt, just room") << u"odt"_s << u"37.37"_s << QString();
    QTest::addRow("odt, 0.01 mm short")
        << u"odt"_s << u"37.38"_s
        << kNoPage + u"für 52 Zeilen zu 5,00 mm braucht Writer mehr als die 259,62 mm unter dem "
                     "oberen Rand."_s;
    QTest::addRow("typst, 0.01 mm short") << u"typst"_s << u"37.38"_s << QString();
}

void TestSettablePage::lineBoxes()
{
    QFETCH(QString, format);
    QFETCH(QString, top);
    QFETCH(QString, refused);

    Geometry::PageCalculation c = a4();
    c.shown.oben = Testing::ld(qPrintable(top));
    c.request.grid = Geometry::LineGrid{5, 5 / 1.2L};
    c.lines = 52;
    QCOMPARE(refusal(format, c), refused);
}

PAGINOR_TEST_MAIN_CORE(TestSettablePage)
#include "tst_settablepage.moc"
