// The proof where it ends up: pdffonts finds the body font embedded, pdftotext reads the words
// back with their boxes. From the boxes and the font's ascent and descent in the file follow
// the baselines, which must lie on the grid the JSON output gives, and the line ends, which must
// meet the type area's edges; the characters of the full lines must agree with the measure the
// drawing module gives for the type area.

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <fontconfig/fontconfig.h>

#include "Failure.h"
#include "ProgramRun.h"
#include "TestSupport.h"
#include "TextSetter.h"
#include "Typeface.h"
#include "Units.h"

#include <algorithm>
#include <cmath>
#include <map>

using namespace Qt::StringLiterals;
using Testing::ProgramRun;

namespace {

constexpr double kPointsPerMillimetre = 72 / 25.4;
constexpr double kSlug = 10;

// The proof's grid where the run names none.
constexpr double kDefaultLeading = 12 / kPointsPerMillimetre;
constexpr double kDefaultFontSize = 10 / kPointsPerMillimetre;

struct Page
{
    double width, top, inner, areaWidth, areaHeight; // millimetres
    qint64 lines;
    double leading, fontSize;
};

Page pageOf(const QStringList &arguments)
{
    const QJsonObject o =
        QJsonDocument::fromJson(Testing::paginor(arguments + QStringList{u"--format"_s, u"json"_s})
                                    .standardOutput.toUtf8())
            .object();
    const QJsonObject in = o[u"input"_s].toObject(), out = o[u"result"_s].toObject();
    const QJsonObject area = out[u"typeArea"_s].toObject();
    Page p{in[u"width"_s].toDouble(),   out[u"top"_s].toDouble(),     out[u"inner"_s].toDouble(),
           area[u"width"_s].toDouble(), area[u"height"_s].toDouble(), out[u"lines"_s].toInteger(),
           in[u"leading"_s].toDouble(), in[u"fontSize"_s].toDouble()};
    if (p.lines == 0) {
        p.leading = kDefaultLeading;
        p.fontSize = kDefaultFontSize;
        p.lines = qint64(std::floor((p.areaHeight - p.fontSize) / p.leading + 1e-9)) + 1;
    }
    return p;
}

struct Word
{
    QString text;
    QRectF box; // millimetres on the sheet
};

QList<Word> wordsOf(const QString &bboxLayout)
{
    QList<Word> words;
    QXmlStreamReader xml(bboxLayout);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"word")
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const auto mm = [&a](const QString &name) {
            return a.value(name).toDouble() / kPointsPerMillimetre;
        };
        const QPointF from(mm(u"xMin"_s), mm(u"yMin"_s)), to(mm(u"xMax"_s), mm(u"yMax"_s));
        // Ligatures come back as one character; counted as the letters they join.
        words.append(
            {xml.readElementText().normalized(QString::NormalizationForm_KC), QRectF(from, to)});
    }
    return words;
}

// A face's ascent and descent in ems, as the file's font descriptor gives them to pdftotext.
struct Metrics
{
    double ascent = 0, descent = 0;
};

Metrics metricsOf(const QByteArray &pdf, const QString &postScriptName)
{
    static const QRegularExpression descriptor(u"<<([^<>]*/Type /FontDescriptor[^<>]*)>>"_s);
    const QRegularExpression name(u"/FontName /[A-Z]{6}\\+"_s +
                                  QRegularExpression::escape(postScriptName) + u"[\\s/]"_s);
    static const QRegularExpression ascent(u"/Ascent (-?[0-9.]+)"_s);
    static const QRegularExpression descent(u"/Descent (-?[0-9.]+)"_s);
    for (const QRegularExpressionMatch &m : descriptor.globalMatch(QString::fromLatin1(pdf))) {
        const QString dict = m.captured(1);
        if (name.match(dict).hasMatch())
            return {ascent.match(dict).captured(1).toDouble() / 1000,
                    descent.match(dict).captured(1).toDouble() / 1000};
    }
    return {};
}

// A line of the proof as pdftotext finds it.
struct Line
{
    int page = 0; // 0 left, 1 right
    double baseline = 0;
    QList<Word> words;

    QString text() const
    {
        QStringList texts;
        for (const Word &w : words)
            texts.append(w.text);
        return texts.join(u' ');
    }
};

// The body text's lines in reading order: the words set at the body's size (the margins'
// labels and the caption are set in another face and size), grouped by page and baseline.
QList<Line> bodyLines(const QList<Word> &words, const Metrics &metrics, const Page &p)
{
    const double height = (metrics.ascent - metrics.descent) * p.fontSize;
    std::map<std::pair<int, qint64>, Line> lines;
    for (const Word &w : words) {
        if (std::abs(w.box.height() - height) > 0.01)
            continue;
        const int page = w.box.center().x() < kSlug + p.width ? 0 : 1;
        const double baseline = w.box.bottom() + metrics.descent * p.fontSize;
        Line &line = lines[{page, std::llround(baseline * 10)}];
        line.page = page;
        line.baseline = baseline;
        line.words.append(w);
    }
    QList<Line> ordered;
    for (auto &[key, line] : lines) {
        std::sort(line.words.begin(), line.words.end(),
                  [](const Word &a, const Word &b) { return a.box.left() < b.box.left(); });
        ordered.append(line);
    }
    return ordered;
}

double areaLeft(const Page &p, int page)
{
    return page == 0 ? kSlug + p.width - p.inner - p.areaWidth : kSlug + p.width + p.inner;
}

// The text of lines read back as it was written: a word broken with a hyphen joined again.
QStringList wordsRead(const QList<Line> &lines)
{
    QStringList words;
    bool broken = false;
    for (const Line &line : lines)
        for (qsizetype i = 0; i < line.words.size(); ++i) {
            const QString &text = line.words[i].text;
            if (broken)
                words.back() = words.back().chopped(1) + text;
            else
                words.append(text);
            broken = i + 1 == line.words.size() && text.endsWith(u'-');
        }
    return words;
}

const QString kFixture = u"Erste Zeile des ersten Absatzes,\n"
                         u"zweite Zeile desselben Absatzes mit Größe und Maß.\n"
                         u"\n  \n"
                         u"Der zweite Absatz beginnt eingezogen.\n"_s;

// How loose the full lines of a setting are: their spaces against the face's.
struct Looseness
{
    int lines = 0, over15 = 0;
    long double widest = 0;

    void add(long double space)
    {
        ++lines;
        over15 += space > 1.5L + 1e-9L;
        widest = std::max(widest, space);
    }
};

// The reference text for pdflatex: the hyphenation points the proof's setter finds given as
// discretionary hyphens, TeX's own patterns switched off, a break allowed after a dash or slash.
QString texParagraph(const QString &paragraph, const Drawing::Hyphenator &hyphenator)
{
    static const std::map<QChar, QString> escaped{
        {u'%', u"\\%"_s}, {u'&', u"\\&"_s}, {u'#', u"\\#"_s}, {u'$', u"\\$"_s},
        {u'_', u"\\_"_s}, {u'{', u"\\{"_s}, {u'}', u"\\}"_s}};
    QStringList words;
    for (const QString &word : paragraph.split(u' ')) {
        const auto breaks = Drawing::wordBreaks(word, {}, hyphenator);
        QString tex;
        auto b = breaks.cbegin();
        for (qsizetype at = 0; at < word.size(); ++at) {
            for (; b != breaks.cend() && b->first == at; ++b)
                if (b->second == Drawing::BreakKind::Hyphenation)
                    tex += u"\\-"_s;
                else if (b->second == Drawing::BreakKind::Plain)
                    tex += u"\\allowbreak{}"_s;
            const auto e = escaped.find(word[at]);
            tex += e == escaped.end() ? QString(word[at]) : e->second;
        }
        words.append(tex);
    }
    return words.join(u' ');
}

// The PostScript names of the fonts the file embeds as a subset with a Unicode map, as
// pdffonts lists them, each once.
QStringList embeddedFonts(const QString &pdf)
{
    const ProgramRun fonts = Testing::runTool(QStringLiteral(PDFFONTS), {pdf}, {});
    static const QRegularExpression embedded(u"\\+(\\S+)\\s.*\\byes\\s+yes\\s+yes\\b"_s);
    QStringList names;
    for (const QString &row : fonts.standardOutput.split(u'\n'))
        if (const QRegularExpressionMatch m = embedded.match(row); m.hasMatch())
            names.append(m.captured(1));
    names.removeDuplicates();
    return names;
}

} // namespace

class TestProof : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void setOnTheGrid_data();
    void setOnTheGrid();
    void sameBytesEveryRun();
    void ownTextReadBack();
    void textRefused_data();
    void textRefused();
    void missingGlyphsFromFallback_data();
    void missingGlyphsFromFallback();
    void spacesNoLooserThanTex();

private:
    QTemporaryDir m_folder;
};

void TestProof::setOnTheGrid_data()
{
    QTest::addColumn<QStringList>("page");
    QTest::addColumn<QString>("family");     // empty: the proof's own
    QTest::addColumn<QString>("postScript"); // the embedded font's name
    QTest::addColumn<bool>("narrow");        // a measure that needs hyphenation

    const auto pagella10On13 = [](const QString &width, const QString &height) {
        return QStringList{u"--width"_s,     width,     u"--height"_s,  height,
                           u"--font-size"_s, u"10pt"_s, u"--leading"_s, u"13pt"_s};
    };
    QTest::addRow("120 x 190, TeX Gyre Pagella 10 on 13 pt")
        << pagella10On13(u"120"_s, u"190"_s) << u"TeX Gyre Pagella"_s << u"TeXGyrePagella-Regular"_s
        << false;
    // Set as they would be, a paragraph's first line would stand alone at the left page's foot
    // of the first, and a last line alone at the right page's head of the second.
    QTest::addRow("120 x 170, TeX Gyre Pagella 10 on 13 pt, lines kept together")
        << pagella10On13(u"120"_s, u"170"_s) << u"TeX Gyre Pagella"_s << u"TeXGyrePagella-Regular"_s
        << false;
    QTest::addRow("A4 wide, 290 high, TeX Gyre Pagella 10 on 13 pt, lines kept together")
        << pagella10On13(u"210"_s, u"290"_s) << u"TeX Gyre Pagella"_s << u"TeXGyrePagella-Regular"_s
        << false;
    QTest::addRow("A5 construction a, Liberation Serif on the default grid")
        << QStringList{u"--page"_s, u"A5"_s, u"--construction"_s, u"a"_s} << QString()
        << u"LiberationSerif"_s << false;
    QTest::addRow("A4 DIV 12 with binding, Liberation Serif 11 on 13.6 pt")
        << QStringList{u"--page"_s, u"A4"_s,          u"--div"_s, u"12"_s,        u"--binding"_s,
                       u"8"_s,      u"--font-size"_s, u"11pt"_s,  u"--leading"_s, u"13.6pt"_s}
        << u"Liberation Serif"_s << u"LiberationSerif"_s << false;
    // The design for 12 pt, as LaTeX takes it at 11 pt and as the measure does.
    QTest::addRow("A4 DIV calc, Latin Modern Roman 11 on 13.6 pt")
        << QStringList{u"--page"_s,      u"A4"_s,   u"--div"_s,     u"calc"_s,
                       u"--font-size"_s, u"11pt"_s, u"--leading"_s, u"13.6pt"_s}
        << u"Latin Modern Roman"_s << u"LMRoman12-Regular"_s << false;
    QTest::addRow("60 mm type area, TeX Gyre Pagella 9 on 11 pt")
        << QStringList{u"--width"_s,     u"90"_s,  u"--height"_s,  u"140"_s,
                       u"--font-size"_s, u"9pt"_s, u"--leading"_s, u"11pt"_s}
        << u"TeX Gyre Pagella"_s << u"TeXGyrePagella-Regular"_s << true;
}

void TestProof::setOnTheGrid()
{
    QFETCH(QStringList, page);
    QFETCH(QString, family);
    QFETCH(QString, postScript);
    QFETCH(bool, narrow);

    if (!family.isEmpty())
        page += {u"--font"_s, family};
    const Page p = pageOf(page);
    QVERIFY(p.areaWidth > 0);
    const QString pdf = m_folder.filePath(QString::fromUtf8(QTest::currentDataTag()) + u".pdf"_s);
    const ProgramRun run =
        Testing::paginor(page + QStringList{u"--format"_s, u"proof"_s, u"--output"_s, pdf});
    QCOMPARE(run.standardError, QString());
    QCOMPARE(run.exitCode, 0);

    const QStringList fonts = embeddedFonts(pdf);
    QVERIFY2(fonts.contains(postScript), qPrintable(fonts.join(u", "_s)));

    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const Metrics metrics = metricsOf(file.readAll(), postScript);
    QVERIFY(metrics.ascent > 0 && metrics.descent < 0);
    const ProgramRun text = Testing::runTool(QStringLiteral(PDFTOTEXT),
                                             {u"-bbox-layout"_s, pdf, u"-"_s}, m_folder.path());
    QCOMPARE(text.exitCode, 0);
    const QList<Word> words = wordsOf(text.standardOutput);
    const QList<Line> lines = bodyLines(words, metrics, p);

    // What a line's last character hangs into the right margin.
    const Drawing::Typeface face(family.isEmpty() ? u"Liberation Serif"_s : family, p.fontSize);
    const auto hang = [&](const Line &line, Drawing::LineEdge edge) {
        const QChar c = edge == Drawing::LineEdge::Start ? line.words.front().text.front()
                                                         : line.words.back().text.back();
        return double(Drawing::hangingShare(c, edge) * face.shape(QString(c)).width) * p.fontSize;
    };

    // Both pages full, every line on the grid and within the type area and what hangs.
    QCOMPARE(lines.size(), 2 * p.lines);
    QVERIFY(lines.front().text().startsWith(u"Wer ein Buch"_s));
    const double top = kSlug + p.top + p.fontSize;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line &line = lines[i];
        const qint64 row = i % p.lines;
        QCOMPARE(line.page, int(i / p.lines));
        const double expected = top + row * p.leading;
        QVERIFY2(
            std::abs(line.baseline - expected) < 0.05,
            qPrintable(
                u"line %1 at %2 mm, the grid at %3 mm"_s.arg(i).arg(line.baseline).arg(expected)));
        const double left = areaLeft(p, line.page);
        QVERIFY2(line.words.front().box.left() >
                         left - hang(line, Drawing::LineEdge::Start) - 0.3 &&
                     line.words.back().box.right() <
                         left + p.areaWidth + hang(line, Drawing::LineEdge::End) + 0.3,
                 qPrintable(line.text()));
    }

    // A full line runs from edge to edge, its last character hanging; a paragraph's first line
    // stands one em in, and only the line before it may end short.
    const double em = p.fontSize;
    const auto indented = [&](qsizetype i) {
        return std::abs(lines[i].words.front().box.left() - areaLeft(p, lines[i].page) - em) < 0.3;
    };
    qsizetype fullLines = 0, characters = 0, hyphenated = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line &line = lines[i];
        const double left = areaLeft(p, line.page);
        const double start = line.words.front().box.left() - left;
        QVERIFY2(indented(i) || std::abs(start + hang(line, Drawing::LineEdge::Start)) < 0.3,
                 qPrintable(line.text()));
        QVERIFY(i > 0 || !indented(i));
        // No paragraph's first line alone at a page's foot, nor its last alone at the head of
        // the right page.
        const bool lastOfParagraph = i + 1 < lines.size() && indented(i + 1);
        QVERIFY2(i % p.lines != p.lines - 1 || !indented(i) || lastOfParagraph,
                 qPrintable(u"first line at the foot: "_s + line.text()));
        QVERIFY2(i != p.lines || indented(i) || !lastOfParagraph,
                 qPrintable(u"last line at the head: "_s + line.text()));
        if (i + 1 == lines.size())
            break;
        if (lastOfParagraph)
            continue;
        QVERIFY2(std::abs(line.words.back().box.right() -
                          (left + p.areaWidth + hang(line, Drawing::LineEdge::End))) < 0.3,
                 qPrintable(line.text()));
        ++fullLines;
        characters += line.text().toUcs4().size();
        hyphenated += line.text().endsWith(u'-') ? 1 : 0;
    }
    QVERIFY(fullLines > p.lines);
    QVERIFY(!narrow || hyphenated > 0);

    const long double estimate = Drawing::charactersPerLine(
        family.isEmpty() ? u"Liberation Serif"_s : family, p.fontSize, p.areaWidth);
    const double measured = double(characters) / double(fullLines);
    QVERIFY2(std::abs(measured / double(estimate) - 1) < 0.03,
             qPrintable(u"%1 characters per full line, the measure says %2"_s.arg(measured).arg(
                 double(estimate))));
    QString all;
    for (const Word &w : words)
        all += w.text + u' ';
    QVERIFY2(all.contains(u"≈ %1 Zeichen je Zeile"_s.arg(qRound64(double(estimate)))),
             qPrintable(all.right(200)));
}

void TestProof::sameBytesEveryRun()
{
    const QStringList arguments{u"--width"_s,  u"120"_s,   u"--height"_s, u"190"_s,
                                u"--format"_s, u"proof"_s, u"--font"_s,   u"TeX Gyre Pagella"_s};
    const ProgramRun first =
        Testing::paginor(arguments + QStringList{u"--output"_s, m_folder.filePath(u"1.pdf"_s)});
    const ProgramRun second =
        Testing::paginor(arguments + QStringList{u"--output"_s, m_folder.filePath(u"2.pdf"_s)});
    QCOMPARE(first.exitCode, 0);
    QCOMPARE(second.exitCode, 0);
    QFile a(m_folder.filePath(u"1.pdf"_s)), b(m_folder.filePath(u"2.pdf"_s));
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    const QByteArray bytes = a.readAll();
    QVERIFY(bytes.startsWith("%PDF-"));
    QVERIFY(bytes == b.readAll());
}

// The user's paragraphs, and nothing else: a blank line parts them, a line feed within one is a
// space, and the second begins one em in.
void TestProof::ownTextReadBack()
{
    const QString fixture = m_folder.filePath(u"eigener-text.txt"_s);
    QFile file(fixture);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kFixture.toUtf8());
    file.close();
    const QStringList page{u"--page"_s, u"A5"_s};
    const Page p = pageOf(page);
    const QString pdf = m_folder.filePath(u"eigener-text.pdf"_s);
    const ProgramRun run = Testing::paginor(
        page + QStringList{u"--format"_s, u"proof"_s, u"--text"_s, fixture, u"--output"_s, pdf});
    QCOMPARE(run.standardError, QString());
    QCOMPARE(run.exitCode, 0);

    QFile written(pdf);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const Metrics metrics = metricsOf(written.readAll(), u"LiberationSerif"_s);
    const ProgramRun text = Testing::runTool(QStringLiteral(PDFTOTEXT),
                                             {u"-bbox-layout"_s, pdf, u"-"_s}, m_folder.path());
    const QList<Line> lines = bodyLines(wordsOf(text.standardOutput), metrics, p);
    QCOMPARE(wordsRead(lines), kFixture.simplified().split(u' '));
    const auto second = std::find_if(
        lines.begin(), lines.end(), [](const Line &l) { return l.words.front().text == u"Der"_s; });
    QVERIFY(second != lines.end());
    QVERIFY(std::abs(second->words.front().box.left() - areaLeft(p, 0) - p.fontSize) < 0.3);
}

void TestProof::missingGlyphsFromFallback_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lacking"); // not in the family; the rest of the text is

    QTest::addRow("emoji with its variation selector, Liberation Serif")
        << u"Liberation Serif"_s << u"Ein 😀\ufe0f lacht"_s << u"😀"_s;
    QTest::addRow("capital sharp s, TeX Gyre Pagella")
        << u"TeX Gyre Pagella"_s << u"GROẞE STRAẞE"_s << u"ẞ"_s;
    QTest::addRow("Chinese, Liberation Serif")
        << u"Liberation Serif"_s << u"Ein 中 Wort"_s << u"中"_s;
}

// The character is drawn from a face that has it, which the file embeds beside the family's,
// and read back from it.
void TestProof::missingGlyphsFromFallback()
{
    QFETCH(QString, family);
    QFETCH(QString, text);
    QFETCH(QString, lacking);

    const char32_t character = lacking.toUcs4().front();
    const auto facesWith = [](const QString &name, char32_t c) {
        FcPattern *pattern = FcPatternCreate();
        FcCharSet *set = FcCharSetCreate();
        FcCharSetAddChar(set, c);
        FcPatternAddCharSet(pattern, FC_CHARSET, set);
        if (!name.isEmpty())
            FcPatternAddString(pattern, FC_POSTSCRIPT_NAME,
                               reinterpret_cast<const FcChar8 *>(name.toUtf8().constData()));
        FcObjectSet *properties = FcObjectSetBuild(FC_FILE, nullptr);
        FcFontSet *fonts = FcFontList(nullptr, pattern, properties);
        const int count = fonts ? fonts->nfont : 0;
        FcFontSetDestroy(fonts);
        FcObjectSetDestroy(properties);
        FcCharSetDestroy(set);
        FcPatternDestroy(pattern);
        return count;
    };
    if (facesWith({}, character) == 0)
        QSKIP("No installed face has the character.");

    // The fonts embedded for the text, and for the same text without the character.
    const auto embeddedFor = [&](const QString &body, const QString &name) {
        const QString path = m_folder.filePath(name + u".txt"_s);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(body.toUtf8()) < 0)
            return QStringList{u"unwritten"_s};
        file.close();
        const QString pdf = m_folder.filePath(name + u".pdf"_s);
        const ProgramRun run =
            Testing::paginor({u"--page"_s, u"A5"_s, u"--format"_s, u"proof"_s, u"--font"_s, family,
                              u"--text"_s, path, u"--output"_s, pdf});
        if (run.exitCode != 0 || !run.standardError.isEmpty())
            return QStringList{run.standardError};
        return embeddedFonts(pdf);
    };
    QString without = text;
    without.remove(lacking);
    const QStringList plain = embeddedFor(without, u"without"_s);
    QStringList added = embeddedFor(text, u"with"_s);
    for (const QString &name : plain)
        added.removeAll(name);
    QCOMPARE(added.size(), 1);
    QVERIFY2(facesWith(added.front(), character) > 0, qPrintable(added.front()));

    const ProgramRun read = Testing::runTool(
        QStringLiteral(PDFTOTEXT), {m_folder.filePath(u"with.pdf"_s), u"-"_s}, m_folder.path());
    QVERIFY2(read.standardOutput.contains(lacking), qPrintable(read.standardOutput));
}

void TestProof::textRefused_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no such file
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message"); // %1: the file

    QTest::addRow("no such file") << QByteArray() << u"proof"_s << 1
                                  << u"Datei %1 kann nicht gelesen werden."_s;
    QTest::addRow("latin-1, not UTF-8") << QByteArray("Gr\xf6\xdf"
                                                      "e und Ma\xdf\n")
                                        << u"proof"_s << 1 << u"Datei %1 ist kein UTF-8-Text."_s;
    QTest::addRow("last character cut off")
        << QByteArray("Gr\xc3\xb6\xc3\x9f"
                      "e und Ma\xc3")
        << u"proof"_s << 1 << u"Datei %1 ist kein UTF-8-Text."_s;
    QTest::addRow("longer than a proof reads")
        << QByteArray(16 * 1024 * 1024 + 1, 'a') << u"proof"_s << 1
        << u"Datei %1 ist größer als 16 MiB."_s;
    QTest::addRow("blank lines only")
        << QByteArray(" \n\n\t\n") << u"proof"_s << 1 << u"Datei %1 enthält keinen Text."_s;
    // A private-use character no face here has, and a code point not assigned, beside one the
    // family has and a joiner that needs no glyph.
    QTest::addRow("characters no installed face has")
        << QByteArray("Ein \xf4\x8f\xbf\xbd und \xcd\xb8, zwei\xe2\x80\x8dmal Stra\xc3\x9f"
                      "e\n")
        << u"proof"_s << 1
        << u"Die Schrift Liberation Serif hat keine Zeichen für „\U0010fffd“, „\u0378“."_s;
    QTest::addRow("arabic, right to left")
        << QByteArray("Das Wort \xd9\x83\xd8\xaa\xd8\xa7\xd8\xa8\n") << u"proof"_s << 1
        << u"Die Satzprobe setzt nur Text von links nach rechts; der Text enthält arabische Schrift."_s;
    QTest::addRow("hebrew, right to left")
        << QByteArray("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d\n") << u"proof"_s << 1
        << u"Die Satzprobe setzt nur Text von links nach rechts; der Text enthält hebräische Schrift."_s;
    QTest::addRow("taken by the proof alone")
        << QByteArray("Text\n") << u"pdf"_s << 2 << u"--text gilt nur für --format proof."_s;
}

void TestProof::textRefused()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, format);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    const QString path =
        m_folder.filePath(QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'-'));
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const ProgramRun run =
        Testing::paginor({u"--page"_s, u"A5"_s, u"--format"_s, format, u"--text"_s, path,
                          u"--output"_s, m_folder.filePath(u"refused.pdf"_s)});
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.standardOutput, QString());
    if (message.contains(u"%1"_s))
        message = message.arg(Geometry::quotedValue(path));
    QCOMPARE(run.standardError, u"paginor: "_s + message + u'\n');
    QVERIFY(!QFile::exists(m_folder.filePath(u"refused.pdf"_s)));
}

// The reference text set by the proof and by pdflatex at TeX's greatest tolerance with the same
// breaks, font, size and measure, 80 mm and an A4 page's: every full line of the proof meeting
// the measure and what hangs into the margin, no more than two hyphens in a row, no line looser
// than TeX's loosest and no more lines than TeX's with spaces beyond half again their width,
// although TeX ends three or four lines in a row with a hyphen. TeX's lines come from \showbox:
// each line's glue set is its ratio, the stretch a half and the shrink a third of the space, as
// the font's metrics have them.
void TestProof::spacesNoLooserThanTex()
{
    const QString family = u"TeX Gyre Pagella"_s;
    const long double size = Geometry::millimetresFromTexPoints(10);
    const QStringList &paragraphs = Drawing::referenceParagraphs();
    const Drawing::Hyphenator hyphenator(paragraphs);
    const long double measures[] = {80, 140};
    QString source = u"\\documentclass{article}\n\\usepackage[T1]{fontenc}\n"
                     u"\\usepackage[utf8]{inputenc}\n\\usepackage{tgpagella}\n"
                     u"\\begin{document}\n\\fontsize{10}{13}\\selectfont\\frenchspacing\n"
                     u"\\tolerance=9999 \\lefthyphenmin=62 \\righthyphenmin=62 "
                     u"\\showboxdepth=1 \\showboxbreadth=100000 \\parindent=1em\n"_s;
    for (const long double measure : measures)
        for (qsizetype k = 0; k < paragraphs.size(); ++k)
            source += u"\\setbox0\\vbox{\\hsize=%1mm %2%3\\par}\\showbox0\n"_s.arg(double(measure))
                          .arg(k == 0 ? u"\\noindent "_s : QString(),
                               texParagraph(paragraphs[k], hyphenator));
    source += u"\\end{document}\n"_s;
    QFile file(m_folder.filePath(u"reference.tex"_s));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(source.toUtf8()) > 0);
    file.close();
    Testing::runTool(u"pdflatex"_s, {u"-interaction=batchmode"_s, u"reference.tex"_s},
                     m_folder.path());
    QFile log(m_folder.filePath(u"reference.log"_s));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QStringList boxes = QString::fromUtf8(log.readAll()).split(u"> \\box0="_s).mid(1);
    QCOMPARE(boxes.size(), paragraphs.size() * qsizetype(std::size(measures)));

    static const QRegularExpression line(
        uR"(^\.\\hbox\([^)]*\)x[0-9.]+(, glue set (- )?([0-9.]+)(fil)?)?)"_s,
        QRegularExpression::MultilineOption);
    const long double space = Drawing::Typeface(family, size).shape(u" ").width * size;
    for (std::size_t m = 0; m < std::size(measures); ++m) {
        Looseness tex, proof;
        for (qsizetype k = 0; k < paragraphs.size(); ++k)
            for (auto i = line.globalMatch(boxes[qsizetype(m) * paragraphs.size() + k]);
                 i.hasNext();) {
                const QRegularExpressionMatch match = i.next();
                if (!match.captured(4).isEmpty())
                    continue; // the last line, its glue natural
                const long double ratio = match.captured(3).toDouble();
                tex.add(match.captured(2).isEmpty() ? 1 + ratio / 2 : 1 - ratio / 3);
            }
        const long double measure = measures[m];
        int inARow = 0;
        for (const Drawing::SetLine &l :
             Drawing::referenceTextSetter(family, size, measure).setText(paragraphs)) {
            inARow = l.words.back().text.endsWith(u'-') && !l.lastOfParagraph ? inARow + 1 : 0;
            QVERIFY2(inARow <= 2, qPrintable(l.words.back().text));
            if (l.lastOfParagraph || l.words.size() < 2)
                continue;
            QVERIFY(std::abs(l.width() - measure - l.protrusion - l.hangsAtStart) < 1e-9L);
            proof.add(l.space / space);
        }
        qInfo("%.0Lf mm: the proof %d full lines, %d over 1.5x, widest %.2Lfx; "
              "TeX %d, %d, %.2Lfx",
              measure, proof.lines, proof.over15, proof.widest, tex.lines, tex.over15, tex.widest);
        QVERIFY(tex.lines > 100);
        QVERIFY(proof.widest <= tex.widest);
        QVERIFY(proof.over15 <= tex.over15);
    }
}

PAGINOR_TEST_MAIN_CORE(TestProof)

#include "tst_proof.moc"
