// The body font's family, which comes from outside, written as a string of the target
// syntax: a quote, a backslash or a control character never ends the string early; TeX,
// which has no such string, gets a name it would read as commands only in a comment.

#include <QTest>

#include "Format.h"
#include "TestSupport.h"

using namespace Qt::StringLiterals;

class TestFontFamily : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writtenAsAString_data();
    void writtenAsAString();
};

void TestFontFamily::writtenAsAString_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("line");

    const struct
    {
        const char *name;
        QString family, typst, css, tex;
    } rows[]{
        {"plain", u"Liberation Serif"_s, uR"(#set text(font: "Liberation Serif"))"_s,
         uR"(  font-family: "Liberation Serif";)"_s, uR"(\setmainfont{Liberation Serif})"_s},
        {"quotes", u"Libre \"Caslon\""_s, uR"(#set text(font: "Libre \"Caslon\""))"_s,
         uR"(  font-family: "Libre \22 Caslon\22 ";)"_s, uR"(\setmainfont{Libre "Caslon"})"_s},
        // TeX would read these as commands: the line is left as a comment.
        {"backslash", u"A\\B"_s, uR"(#set text(font: "A\\B"))"_s, uR"(  font-family: "A\5c B";)"_s,
         uR"(% \setmainfont{A?B})"_s},
        {"line break", u"A\nB"_s, uR"(#set text(font: "A\u{a}B"))"_s,
         uR"(  font-family: "A\a B";)"_s, uR"(% \setmainfont{A?B})"_s},
        {"umlaut", u"Schwabacher Ä"_s, uR"(#set text(font: "Schwabacher Ä"))"_s,
         uR"(  font-family: "Schwabacher Ä";)"_s, uR"(\setmainfont{Schwabacher Ä})"_s},
    };
    for (const auto &row : rows) {
        QTest::addRow("typst, %s", row.name) << u"typst"_s << row.family << row.typst;
        QTest::addRow("css, %s", row.name) << u"css"_s << row.family << row.css;
        QTest::addRow("latex, %s", row.name) << u"latex"_s << row.family << row.tex;
        QTest::addRow("koma, %s", row.name) << u"koma"_s << row.family << row.tex;
    }
    // A family of TeX Live is loaded by its package for pdfLaTeX.
    QTest::addRow("latex, TeX Live's family")
        << u"latex"_s << u"TeX Gyre Heros"_s << uR"(\usepackage{tgheros})"_s;
}

void TestFontFamily::writtenAsAString()
{
    QFETCH(QString, format);
    QFETCH(QString, family);
    QFETCH(QString, line);

    Geometry::PageCalculation c;
    c.shown = Geometry::TypeArea{210, 297, 33, 23.33L, 66, 46.67L, 140, 198};
    Formats::FormatOptions options;
    options.font = family;
    const QStringList lines =
        QString::fromUtf8(Formats::formatNamed(format)->write(c, options)).split(u'\n');
    QVERIFY2(lines.contains(line), qPrintable(lines.join(u'\n')));
}

PAGINOR_TEST_MAIN_CORE(TestFontFamily)
#include "tst_fontfamily.moc"
