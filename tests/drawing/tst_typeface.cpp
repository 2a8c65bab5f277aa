// Text in a family's face, with the characters it lacks shaped in the face fontconfig chooses
// for them: runs by face, their glyphs tied to the whole text's bytes, the width their sum.

#include <QTest>

#include "FontCatalogue.h"
#include "TestSupport.h"
#include "Typeface.h"

#include <cmath>

using namespace Qt::StringLiterals;

class TestTypeface : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runsByFace_data();
    void runsByFace();
};

void TestTypeface::runsByFace_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("faces");     // a run's: F the family's, O another
    QTest::addColumn<QList<int>>("starts"); // a run's first byte

    QTest::addRow("the family's own letters")
        << u"Liberation Serif"_s << u"Straße"_s << u"F"_s << QList<int>{0};
    QTest::addRow("capital sharp s between letters")
        << u"TeX Gyre Pagella"_s << u"aẞb"_s << u"FOF"_s << QList<int>{0, 1, 4};
    QTest::addRow("a mark stays with the letter before it")
        << u"TeX Gyre Pagella"_s << u"ẞ\u0301a"_s << u"OF"_s << QList<int>{0, 5};
    QTest::addRow("an emoji with its variation selector")
        << u"Liberation Serif"_s << u"x😀\ufe0fy"_s << u"FOF"_s << QList<int>{0, 1, 8};
    QTest::addRow("a character no face has stays in the family's")
        << u"Liberation Serif"_s << u"a\U0010fffdb"_s << u"F"_s << QList<int>{0};
}

void TestTypeface::runsByFace()
{
    QFETCH(QString, family);
    QFETCH(QString, text);
    QFETCH(QString, faces);
    QFETCH(QList<int>, starts);

    if (Drawing::FontCatalogue().family(family).isEmpty())
        QSKIP("The family is not installed: ./dev installs the test fonts");
    const long double size = 3.5L;
    const Drawing::Typeface face(family, size);
    const Drawing::ShapedText shaped = face.shape(text);
    QCOMPARE(shaped.utf8, text.toUtf8());
    QCOMPARE(shaped.runs.size(), faces.size());
    long double width = 0;
    for (qsizetype r = 0; r < shaped.runs.size(); ++r) {
        const Drawing::ShapedRun &run = shaped.runs[r];
        QCOMPARE(run.byte, starts[r]);
        const bool own = run.face.path == face.file().path && run.face.index == face.file().index;
        QCOMPARE(own, faces[r] == u'F');
        const qsizetype glyphEnd =
            r + 1 < shaped.runs.size() ? shaped.runs[r + 1].glyph : shaped.glyphs.size();
        const qsizetype byteEnd =
            r + 1 < shaped.runs.size() ? shaped.runs[r + 1].byte : shaped.utf8.size();
        QVERIFY(glyphEnd > run.glyph);
        for (qsizetype g = run.glyph; g < glyphEnd; ++g) {
            const Drawing::ShapedGlyph &glyph = shaped.glyphs[g];
            QVERIFY(qsizetype(glyph.cluster) >= run.byte && qsizetype(glyph.cluster) < byteEnd);
            // Another face is taken only where it has the glyph.
            QVERIFY(own || glyph.index != 0);
            width += glyph.advance;
        }
    }
    QVERIFY(std::abs(double(shaped.width - width)) < 1e-12);
}

PAGINOR_TEST_MAIN_CORE(TestTypeface)

#include "tst_typeface.moc"
