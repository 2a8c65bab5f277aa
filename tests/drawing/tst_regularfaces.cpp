// A family's regular faces as fontconfig lists them: upright, of regular weight and width,
// each named by family and style, an optically sized one with the size it is drawn for.

#include <QTest>

#include "FontCatalogue.h"
#include "Typeface.h"
#include "TestSupport.h"

using namespace Qt::StringLiterals;

// Asks Drawing::regularFaces() for a family and compares the answer with a written list: sizes,
// names and order alike. A row that expects faces is skipped where FontCatalogue does not know the
// family, so the test also runs on a machine without the test fonts; the row that expects none
// runs everywhere.
class TestRegularFaces : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void regularFaces_data();
    void regularFaces();
};

void TestRegularFaces::regularFaces_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<Formats::Faces>("faces");

    QTest::addRow("optical sizes")
        << u"Latin Modern Roman"_s
        << Formats::Faces{
               {5, u"Latin Modern Roman 5 Regular"_s},   {6, u"Latin Modern Roman 6 Regular"_s},
               {7, u"Latin Modern Roman 7 Regular"_s},   {8, u"Latin Modern Roman 8 Regular"_s},
               {9, u"Latin Modern Roman 9 Regular"_s},   {10, u"Latin Modern Roman 10 Regular"_s},
               {12, u"Latin Modern Roman 12 Regular"_s}, {17, u"Latin Modern Roman 17 Regular"_s}};
    // Size 0 marks a face that is not tied to one size.
    QTest::addRow("one face for every size")
        << u"TeX Gyre Pagella"_s << Formats::Faces{{0, u"TeX Gyre Pagella Regular"_s}};
    // The name comes back in the family's own spelling, not as it was asked for.
    QTest::addRow("the family named in another case")
        << u"tex gyre pagella"_s << Formats::Faces{{0, u"TeX Gyre Pagella Regular"_s}};
    QTest::addRow("not installed") << u"Keine Solche Schrift"_s << Formats::Faces{};
}

void TestRegularFaces::regularFaces()
{
    QFETCH(QString, family);
    QFETCH(Formats::Faces, faces);

    if (!faces.empty() && Drawing::FontCatalogue().family(family).isEmpty())
        QSKIP("The family is not installed: ./dev installs the test fonts");
    const Formats::Faces listed = Drawing::regularFaces(family);
    // The lengths are compared first, since the loop reads listed at the positions of faces.
    QCOMPARE(listed.size(), faces.size());
    for (std::size_t i = 0; i < faces.size(); ++i) {
        QCOMPARE(double(listed[i].first), double(faces[i].first));
        QCOMPARE(listed[i].second, faces[i].second);
    }
}

PAGINOR_TEST_MAIN_CORE(TestRegularFaces)
#include "tst_regularfaces.moc"
