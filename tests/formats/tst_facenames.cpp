// Scribus knows a font by family and style, and of an optically sized family by the face drawn
// for a size: the document and each paragraph style name the face fontconfig lists nearest the
// size of their text, and a family whose faces are not listed by its own name and "Regular".

#include <QRegularExpression>
#include <QTest>

#include "Format.h"
#include "TestSupport.h"
#include "Units.h"

using namespace Qt::StringLiterals;

namespace {

const Formats::Faces kLatinModern{{5, u"Latin Modern Roman 5 Regular"_s},
                                  {10, u"Latin Modern Roman 10 Regular"_s},
                                  {12, u"Latin Modern Roman 12 Regular"_s},
                                  {17, u"Latin Modern Roman 17 Regular"_s}};

// The value of an attribute of the first element that matches the pattern before it.
QString attribute(const QString &document, const QString &element, const QString &name)
{
    const QRegularExpression re(element + u"[^>]*\\b"_s + name + u"=\"([^\"]*)\""_s);
    return re.match(document).captured(1);
}

} // namespace

class TestFaceNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scribusNamesTheFaceForTheSize_data();
    void scribusNamesTheFaceForTheSize();
};

void TestFaceNames::scribusNamesTheFaceForTheSize_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<Formats::Faces>("faces");
    QTest::addColumn<double>("fontSize"); // pt
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("chapter");  // its text 1.44 times the body's
    QTest::addColumn<QString>("footnote"); // 0.8 times

    QTest::addRow("optical sizes, 10 pt")
        << u"Latin Modern Roman"_s << kLatinModern << 10.0 << u"Latin Modern Roman 10 Regular"_s
        << u"Latin Modern Roman 12 Regular"_s << u"Latin Modern Roman 10 Regular"_s;
    QTest::addRow("optical sizes, 12 pt")
        << u"Latin Modern Roman"_s << kLatinModern << 12.0 << u"Latin Modern Roman 12 Regular"_s
        << u"Latin Modern Roman 17 Regular"_s << u"Latin Modern Roman 10 Regular"_s;
    QTest::addRow("optical sizes, smaller than the smallest")
        << u"Latin Modern Roman"_s << kLatinModern << 3.0 << u"Latin Modern Roman 5 Regular"_s
        << u"Latin Modern Roman 5 Regular"_s << u"Latin Modern Roman 5 Regular"_s;
    QTest::addRow("one face for every size")
        << u"TeX Gyre Pagella"_s << Formats::Faces{{0, u"TeX Gyre Pagella Regular"_s}} << 10.0
        << u"TeX Gyre Pagella Regular"_s << u"TeX Gyre Pagella Regular"_s
        << u"TeX Gyre Pagella Regular"_s;
    QTest::addRow("faces not listed")
        << u"Liberation Serif"_s << Formats::Faces{} << 10.0 << u"Liberation Serif Regular"_s
        << u"Liberation Serif Regular"_s << u"Liberation Serif Regular"_s;
}

void TestFaceNames::scribusNamesTheFaceForTheSize()
{
    QFETCH(QString, family);
    QFETCH(Formats::Faces, faces);
    QFETCH(double, fontSize);
    QFETCH(QString, body);
    QFETCH(QString, chapter);
    QFETCH(QString, footnote);

    Geometry::PageCalculation c;
    c.shown = Geometry::TypeArea{148, 210, 20, 13.33L, 40, 26.67L, 108, 150};
    const long double size = Geometry::millimetresOfPoints(fontSize);
    c.request.grid = Geometry::LineGrid{size * 1.2L, size};
    c.lines = 20;
    Formats::FormatOptions options;
    options.font = family;
    options.faces = faces;
    const QString sla = QString::fromUtf8(Formats::formatNamed(u"scribus")->write(c, options));
    QCOMPARE(attribute(sla, u"<DOCUMENT"_s, u"DFONT"_s), body);
    QCOMPARE(attribute(sla, u"<STYLE NAME=\"Default Paragraph Style\""_s, u"FONT"_s), body);
    QCOMPARE(attribute(sla, u"<STYLE NAME=\"Kapitel\""_s, u"FONT"_s), chapter);
    QCOMPARE(attribute(sla, u"<STYLE NAME=\"Fußnote\""_s, u"FONT"_s), footnote);
}

PAGINOR_TEST_MAIN_CORE(TestFaceNames)
#include "tst_facenames.moc"
