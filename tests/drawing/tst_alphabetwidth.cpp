// The alphabets are measured in the face a typesetter sets at the size: of a family cut for
// several optical sizes, the design nearest the size; of a family of one design, that design.

#include <QTest>

#include "AlphabetWidth.h"
#include "FontCatalogue.h"
#include "TestSupport.h"

using namespace Qt::StringLiterals;

namespace {

// A TeX point is 1/72.27 inch, not the 1/72 inch of a PDF point: 10 of them make 3.5146 mm, where
// 10 PDF points would make 3.5278 mm.
long double millimetresFromTexPoints(double points)
{
    return points * 25.4L / 72.27L;
}

} // namespace

class TestAlphabetWidth : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void measuresTheDesignForTheSize_data();
    void measuresTheDesignForTheSize();
};

void TestAlphabetWidth::initTestCase()
{
    // A skip in initTestCase skips the rows too, so a machine without the family reports no failed
    // comparisons.
    if (Drawing::FontCatalogue().family(u"Latin Modern Roman"_s).isEmpty())
        QSKIP("Latin Modern Roman is missing: ./dev installs fonts-lmodern");
}

void TestAlphabetWidth::measuresTheDesignForTheSize_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("size");  // TeX points
    QTest::addColumn<QString>("face"); // a family of that one face

    const auto row = [](const char *name, const QString &family, double size, const char *face) {
        QTest::addRow("%s", name) << family << size << QString::fromLatin1(face);
    };
    const QString latinModern = u"Latin Modern Roman"_s;
    // Designs at 9 and 10 meet at 9.5, and a size exactly halfway goes to the larger one; 9.4
    // stays below.
    row("LM at 9.4 pt: the 9", latinModern, 9.4, "LM Roman 9");
    row("LM at 9.5 pt, halfway: the 10", latinModern, 9.5, "LM Roman 10");
    row("LM at 10 pt: the 10", latinModern, 10, "LM Roman 10");
    row("LM at KOMA-Script's 11 pt, 10.95 pt: the 10", latinModern, 10.95, "LM Roman 10");
    row("LM at 11 pt, halfway: the 12", latinModern, 11, "LM Roman 12");
    // Between 12 and 17 the halfway point is 14.5, so 14.4, 2.4 from the one and 2.6 from the
    // other, still takes the 12.
    row("LM at 14.4 pt: the 12", latinModern, 14.4, "LM Roman 12");
    row("LM at 16 pt: the 17", latinModern, 16, "LM Roman 17");
    row("LM in capitals", u"LATIN MODERN ROMAN"_s, 12, "LM Roman 12");
    // At 12 pt the family would give LM Roman 12; naming a single design must switch that choice
    // off.
    row("one optical size named: that one at any size", u"LM Roman 10"_s, 12, "LM Roman 10");
}

void TestAlphabetWidth::measuresTheDesignForTheSize()
{
    QFETCH(QString, family);
    QFETCH(double, size);
    QFETCH(QString, face);

    // Both measurements use this one size, so a difference can come only from the face chosen, and
    // no expected widths need to be written down.
    const long double fontSize = millimetresFromTexPoints(size);
    const Drawing::AlphabetWidths ofFamily = Drawing::alphabetWidths(family, fontSize);
    const Drawing::AlphabetWidths ofFace = Drawing::alphabetWidths(face, fontSize);
    QCOMPARE(double(ofFamily.lowercase), double(ofFace.lowercase));
    QCOMPARE(double(ofFamily.uppercase), double(ofFace.uppercase));
}

PAGINOR_TEST_MAIN_CORE(TestAlphabetWidth)
#include "tst_alphabetwidth.moc"
