// The Writer document, filled with numbered lines and turned into a PDF by LibreOffice
// itself (soffice --headless, a profile of its own for each run), then measured with
// pdftotext: the page size; on the right-hand first page the lines start at the inner
// margin and the right-aligned ones end at the outer margin, on the left-hand second page
// the other way round; the lines fill the type area from its top to its foot and no
// further, and both pages hold as many.

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "LayoutPrograms.h"
#include "TestSupport.h"

using namespace Qt::StringLiterals;
using namespace Testing;

namespace {

const QString kOffice = u"urn:oasis:names:tc:opendocument:xmlns:office:1.0"_s;
const QString kStyle = u"urn:oasis:names:tc:opendocument:xmlns:style:1.0"_s;
const QString kText = u"urn:oasis:names:tc:opendocument:xmlns:text:1.0"_s;
const QString kFo = u"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"_s;

// The document's empty paragraph replaced by `count` numbered lines in its style, every
// second one aligned right.
QByteArray withNumberedLines(const QByteArray &fodt, int count)
{
    QDomDocument document;
    if (!document.setContent(fodt, true))
        return {};
    QDomElement body = document.elementsByTagNameNS(kOffice, u"text"_s).item(0).toElement();
    const QDomElement empty = body.firstChildElement();
    const QString bodyStyle = empty.attributeNS(kText, u"style-name"_s);
    body.removeChild(empty);

    QDomElement aligned = document.createElementNS(kStyle, u"style:style"_s);
    aligned.setAttributeNS(kStyle, u"style:name"_s, u"Rechtsbuendig"_s);
    aligned.setAttributeNS(kStyle, u"style:family"_s, u"paragraph"_s);
    if (!bodyStyle.isEmpty())
        aligned.setAttributeNS(kStyle, u"style:parent-style-name"_s, bodyStyle);
    QDomElement properties = document.createElementNS(kStyle, u"style:paragraph-properties"_s);
    properties.setAttributeNS(kFo, u"fo:text-align"_s, u"end"_s);
    aligned.appendChild(properties);
    document.elementsByTagNameNS(kOffice, u"automatic-styles"_s).item(0).appendChild(aligned);

    for (int n = 1; n <= count; ++n) {
        QDomElement line = document.createElementNS(kText, u"text:p"_s);
        const QString style = n % 2 == 0 ? u"Rechtsbuendig"_s : bodyStyle;
        if (!style.isEmpty())
            line.setAttributeNS(kText, u"text:style-name"_s, style);
        line.appendChild(document.createTextNode(u"Zeile %1"_s.arg(n)));
        body.appendChild(line);
    }
    return document.toByteArray();
}

// pdftotext boxes a word by its font's advances, ascent and descent, which may stand a
// little off the margin or the line Writer sets the word against.
constexpr double kGlyphBox = 0.1; // mm
// Writer keeps lengths in twips, 1/1440 inch.
constexpr double kTwip = 25.4 / 1440;

} // namespace

class TestWriterDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void writerSetsTheBook_data();
    void writerSetsTheBook();

private:
    QString m_soffice;
};

void TestWriterDocument::initTestCase()
{
    m_soffice = QStandardPaths::findExecutable(u"soffice"_s);
    if (m_soffice.isEmpty())
        QSKIP("LibreOffice Writer is not installed (Debian package libreoffice-writer-nogui; "
              "./dev test installs it)");
}

void TestWriterDocument::writerSetsTheBook_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::addRow("golden section with binding correction")
        << QStringList{u"--width"_s, u"170"_s, u"--ratio"_s, u"golden"_s, u"--binding"_s, u"8"_s};
    QTest::addRow("A5 in construction A")
        << QStringList{u"--page"_s, u"A5"_s, u"--construction"_s, u"a"_s};
    QTest::addRow("landscape page") << QStringList{u"--width"_s, u"297"_s, u"--height"_s, u"210"_s};
}

void TestWriterDocument::writerSetsTheBook()
{
    QFETCH(QStringList, arguments);
    const JsonPage expected = jsonPage(arguments);

    const ProgramRun written = paginor(arguments + QStringList{u"--format"_s, u"odt"_s});
    QVERIFY2(written.exitCode == 0, qPrintable(written.standardError));
    // More lines than two pages hold at any size Writer might pick.
    const int count = int(2 * expected.typeAreaHeight / 3) + 10;
    const QByteArray filled = withNumberedLines(written.standardOutput.toUtf8(), count);
    QVERIFY(!filled.isEmpty());

    QTemporaryDir dir;
    QFile file(dir.filePath(u"zeilen.fodt"_s));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(filled) == filled.size());
    file.close();
    const ProgramRun soffice = runIn(
        dir.path(), m_soffice,
        {u"-env:UserInstallation="_s + QUrl::fromLocalFile(dir.filePath(u"profil"_s)).toString(),
         u"--headless"_s, u"--convert-to"_s, u"pdf"_s, u"--outdir"_s, dir.path(), file.fileName()});
    QVERIFY2(soffice.exitCode == 0, qPrintable(soffice.standardError));

    const QList<PdfPage> pages = pdfWords(dir.filePath(u"zeilen.pdf"_s));
    QVERIFY(pages.size() >= 2);
    const double margins[2][2] = {{expected.inner, expected.outer},
                                  {expected.outer, expected.inner}};
    QList<PdfLine> lines[2];
    for (int i = 0; i < 2; ++i) {
        const PdfPage &page = pages[i];
        QVERIFY2(qAbs(page.width - expected.width) <= kTwip,
                 qPrintable(QString::number(page.width)));
        QVERIFY2(qAbs(page.height - expected.height) <= kTwip,
                 qPrintable(QString::number(page.height)));

        lines[i] = pdfLines(page);
        QVERIFY(lines[i].size() > 2);
        double left = page.width, right = 0;
        for (const PdfLine &l : lines[i]) {
            left = qMin(left, l.left);
            right = qMax(right, l.right);
        }
        QVERIFY2(qAbs(left - margins[i][0]) < kGlyphBox,
                 qPrintable(u"page %1: left edge %2"_s.arg(i + 1).arg(left)));
        const double rightMargin = page.width - right;
        QVERIFY2(qAbs(rightMargin - margins[i][1]) < kGlyphBox,
                 qPrintable(u"page %1: right margin %2"_s.arg(i + 1).arg(rightMargin)));

        // The type area holds the lines, and no further line would fit below the last.
        const double pitch = lines[i][1].top - lines[i][0].top;
        const double foot = expected.height - expected.bottom;
        QVERIFY2(lines[i].first().top > expected.top - kGlyphBox &&
                     lines[i].first().top < expected.top + pitch,
                 qPrintable(u"page %1: first line at %2"_s.arg(i + 1).arg(lines[i].first().top)));
        QVERIFY2(
            lines[i].last().bottom < foot + kGlyphBox && lines[i].last().bottom > foot - pitch,
            qPrintable(u"page %1: last line ends at %2"_s.arg(i + 1).arg(lines[i].last().bottom)));
    }
    QCOMPARE(lines[0].first().text, u"Zeile 1"_s);
    QCOMPARE(lines[1].size(), lines[0].size());
}

PAGINOR_TEST_MAIN_CORE(TestWriterDocument)
#include "tst_writerdocument.moc"
