// A short book set through each set-up as a designer sets one: the set-up the command line
// writes, the fixture's chapters, sections, quotes and footnotes filled in with the usual
// means of that world, compiled by the real program, and every page measured by poppler. The
// body lines stand on the grid the JSON output gives (first baseline + k × leading) on every
// page, full pages end on the last baseline, the running head and the folio stand at their
// distances (the head absent on chapter openings), the font is embedded, and a set-up with
// bleed and marks gives the printer's boxes.
//
// Each output is one row of `outputs()`: the format and the function that fills the book into
// its set-up and returns the PDF it compiles to.

#include <QDir>
#include <QStandardPaths>
#include <QUrl>
#include <QJsonArray>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "BookFixture.h"
#include "LayoutPrograms.h"

#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;
using namespace Testing;

namespace {

// Where the command line puts the grid, in millimetres from the trimmed page's top.
struct Grid
{
    double firstBaseline, lastBaseline, headBaseline, footBaseline, leading, fontSize;
    double width, height;
    int lines;
};

Grid gridOf(const QStringList &arguments)
{
    const ProgramRun r = paginor(arguments + QStringList{u"--format"_s, u"json"_s}, u"C.UTF-8"_s);
    const QJsonObject o = QJsonDocument::fromJson(r.standardOutput.toUtf8()).object();
    const QJsonObject in = o[u"input"_s].toObject(), out = o[u"result"_s].toObject();
    return {out[u"firstBaseline"_s].toDouble(),
            out[u"lastBaseline"_s].toDouble(),
            out[u"headBaseline"_s].toDouble(),
            out[u"footBaseline"_s].toDouble(),
            in[u"leading"_s].toDouble(),
            in[u"fontSize"_s].toDouble(),
            in[u"width"_s].toDouble(),
            in[u"height"_s].toDouble(),
            out[u"lines"_s].toInt()};
}

// Fills the book into the set-up `setUp` (the command line's output for the row's format) in
// `directory` and returns the path of the PDF it compiles to; empty, with `why`, where it
// could not.
using Typeset = std::function<QString(const QString &setUp, const QList<Book::Block> &book,
                                      const QString &directory, QString &why)>;

struct Output
{
    QString format;
    Typeset typeset;
    QStringList refuses;   // options of a book's command line the format does not take
    bool writesPrintBoxes; // TrimBox and BleedBox; otherwise the sheet alone shows the bleed
    // Lines a page the chapter goes on from may end short of the last baseline, where the
    // program keeps two lines of a paragraph together at a break and takes a line whose
    // footnote does not fit to the next page with the line before it, and offers no way out.
    int keepsLinesTogether = 0;
    bool marksOutsideBleed = true; // otherwise the sheet ends with the bleed, the marks in it
    // How far the program's own raster of lengths may add to a line's distance from its place,
    // in millimetres: Writer keeps lengths and line distances in whole twips.
    double raster = 0;
};

bool writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

// How an output's markup wraps each kind of block, and a paragraph's footnote at its end.
struct Markup
{
    using Around = std::pair<QString, QString>;
    Around chapter, section, quote, paragraph, footnote;
};

QString marked(const QList<Book::Block> &book, const Markup &markup)
{
    QString text;
    for (const Book::Block &b : book) {
        const Markup::Around &around = b.kind == Book::Kind::Chapter   ? markup.chapter
                                       : b.kind == Book::Kind::Section ? markup.section
                                       : b.kind == Book::Kind::Quote   ? markup.quote
                                                                       : markup.paragraph;
        text += around.first + b.text;
        if (!b.footnote.isEmpty())
            text += markup.footnote.first + b.footnote + markup.footnote.second;
        text += around.second;
    }
    return text;
}

// ---- Typst ------------------------------------------------------------------------------------
// The book in Typst's own markup after the set-up, compiled with the font folder the set-up's
// comment names, found as it says: where fontconfig has the family.
QString typesetTypst(const QString &setUp, const QList<Book::Block> &book, const QString &directory,
                     QString &why)
{
    const QString typst = QStringLiteral(PAGINOR_TYPST);
    if (typst.isEmpty()) {
        why = u"skip: Typst is missing: ./dev test installs it into build/tools"_s;
        return {};
    }
    const Markup markup{.chapter = {u"= "_s, u"\n\n"_s},
                        .section = {u"== "_s, u"\n\n"_s},
                        .quote = {u"#quote(block: true)["_s, u"]\n\n"_s},
                        .paragraph = {QString(), u"\n\n"_s},
                        .footnote = {u"#footnote["_s, u"]"_s}};
    if (!writeFile(directory + u"/buch.typ"_s, setUp + marked(book, markup))) {
        why = u"buch.typ not written"_s;
        return {};
    }
    static const QRegularExpression fontPath(u"fc-match -f '%\\{file\\}' '([^']+)'"_s);
    const QRegularExpressionMatch family = fontPath.match(setUp);
    if (!family.hasMatch()) {
        why = u"the set-up names no font folder"_s;
        return {};
    }
    const ProgramRun file =
        runIn(directory, u"fc-match"_s, {u"-f"_s, u"%{file}"_s, family.captured(1)});
    const ProgramRun compile =
        runIn(directory, typst,
              {u"compile"_s, u"--font-path"_s, QFileInfo(file.standardOutput).path(), u"buch.typ"_s,
               u"buch.pdf"_s});
    if (compile.exitCode != 0 || !compile.standardError.isEmpty()) {
        why = compile.standardError;
        return {};
    }
    return directory + u"/buch.pdf"_s;
}

// ---- CSS --------------------------------------------------------------------------------------
// The book as HTML with the set-up as its style sheet: h1 and h2, a blockquote, each footnote a
// span of the class the style sheet floats into the footnote area; set by WeasyPrint.
QString typesetCss(const QString &setUp, const QList<Book::Block> &book, const QString &directory,
                   QString &why)
{
    const Markup markup{.chapter = {u"<h1>"_s, u"</h1>\n"_s},
                        .section = {u"<h2>"_s, u"</h2>\n"_s},
                        .quote = {u"<blockquote><p>"_s, u"</p></blockquote>\n"_s},
                        .paragraph = {u"<p>"_s, u"</p>\n"_s},
                        .footnote = {u"<span class=\"footnote\">"_s, u"</span>"_s}};
    const QString html = u"<!DOCTYPE html>\n<html lang=\"de\"><head><meta charset=\"utf-8\">"
                         u"<style>\n"_s +
                         setUp + u"</style></head><body>\n"_s + marked(book, markup) +
                         u"</body></html>\n"_s;
    if (!writeFile(directory + u"/buch.html"_s, html)) {
        why = u"buch.html not written"_s;
        return {};
    }
    const ProgramRun weasyprint =
        runIn(directory, u"weasyprint"_s, {u"buch.html"_s, u"buch.pdf"_s});
    if (weasyprint.exitCode != 0 || !weasyprint.standardError.isEmpty()) {
        why = weasyprint.standardError;
        return {};
    }
    return directory + u"/buch.pdf"_s;
}

// ---- LaTeX and KOMA-Script: book with fancyhdr, scrbook with scrlayer-scrpage ----

// The book as LaTeX source in a class, the set-up pasted into its preamble before the page
// style's package, compiled by pdfLaTeX, or by LuaLaTeX where the set-up asks for fontspec.
// A header package's warning about \headheight fails the row.
QString typesetTex(const QString &documentClass, const QString &pageStyle, const QString &setUp,
                   const QList<Book::Block> &book, const QString &directory, QString &why)
{
    const Markup markup{.chapter = {u"\\chapter{"_s, u"}\n"_s},
                        .section = {u"\\section{"_s, u"}\n"_s},
                        .quote = {u"\\begin{quote}\n"_s, u"\n\\end{quote}\n"_s},
                        .paragraph = {QString(), u"\n\n"_s},
                        .footnote = {u"\\footnote{"_s, u"}"_s}};
    if (!writeFile(directory + u"/book.tex"_s, u"\\documentclass{%1}\n"_s.arg(documentClass) +
                                                   setUp + pageStyle + u"\\begin{document}\n"_s +
                                                   marked(book, markup) + u"\\end{document}\n"_s))
        return why = u"cannot write book.tex"_s, QString();
    const QString engine = setUp.contains(u"{fontspec}"_s) ? u"lualatex"_s : u"pdflatex"_s;
    const ProgramRun run = runIn(
        directory, engine, {u"-interaction=nonstopmode"_s, u"-halt-on-error"_s, u"book.tex"_s});
    if (run.exitCode != 0)
        return why = run.standardOutput.right(2000), QString();
    static const QRegularExpression headHeight(u"headheight[^\\n]*(small|low)|small head height"_s,
                                               QRegularExpression::CaseInsensitiveOption);
    QFile log(directory + u"/book.log"_s);
    if (log.open(QIODevice::ReadOnly)) {
        const QString text = QString::fromUtf8(log.readAll());
        if (const QRegularExpressionMatch m = headHeight.match(text); m.hasMatch())
            return why = u"the header package warns: "_s + text.mid(m.capturedStart(), 200),
                   QString();
    }
    return directory + u"/book.pdf"_s;
}

// A TeX output in the class and with the header package a designer of that world uses.
Output texOutput(const QString &format, const QString &documentClass, const QString &pageStyle)
{
    return {format,
            [=](const QString &setUp, const QList<Book::Block> &book, const QString &directory,
                QString &why) {
                return typesetTex(documentClass, pageStyle, setUp, book, directory, why);
            },
            {},
            true};
}

// The path of a layout program; empty, with the reason to skip its rows, where it is missing.
QString installed(const QString &program, const QString &name, QString &why)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        why = u"skip: %1 is not installed"_s.arg(name);
    return path;
}

// ---- Writer (odt) ----------------------------------------------------------------------------
// The book in Writer's own paragraph styles, "Heading 1" and "Heading 2" as outline headings,
// "Quotations" and footnotes as Writer's notes in "Footnote", put in place of the set-up's one
// empty paragraph; LibreOffice turns it into a PDF, with a profile of its own.

QString typesetWithWriter(const QString &setUp, const QList<Book::Block> &book,
                          const QString &directory, QString &why)
{
    const QString soffice = installed(u"soffice"_s, u"LibreOffice"_s, why);
    if (soffice.isEmpty())
        return {};
    const QString empty = u"<text:p text:style-name=\"Text_20_body\"/>"_s;
    if (!setUp.contains(empty)) {
        why = u"no empty paragraph of the body text in the set-up"_s;
        return {};
    }
    QString body;
    int notes = 0;
    for (const Book::Block &b : book) {
        const QString text = b.text.toHtmlEscaped();
        switch (b.kind) {
        case Book::Kind::Chapter:
        case Book::Kind::Section: {
            const int level = b.kind == Book::Kind::Chapter ? 1 : 2;
            body += u"<text:h text:style-name=\"Heading_20_%1\" text:outline-level=\"%1\">%2"
                    u"</text:h>\n"_s.arg(level)
                        .arg(text);
            break;
        }
        case Book::Kind::Quote:
            body += u"<text:p text:style-name=\"Quotations\">%1</text:p>\n"_s.arg(text);
            break;
        case Book::Kind::Paragraph: {
            QString note;
            if (!b.footnote.isEmpty()) {
                ++notes;
                note = u"<text:note text:id=\"ftn%1\" text:note-class=\"footnote\">"
                       u"<text:note-citation>%1</text:note-citation><text:note-body>"
                       u"<text:p text:style-name=\"Footnote\">%2</text:p>"
                       u"</text:note-body></text:note>"_s.arg(notes)
                           .arg(b.footnote.toHtmlEscaped());
            }
            body += u"<text:p text:style-name=\"Text_20_body\">%1%2</text:p>\n"_s.arg(text, note);
            break;
        }
        }
    }
    QFile file(QDir(directory).filePath(u"buch.fodt"_s));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QString(setUp).replace(empty, body).toUtf8()) < 0) {
        why = u"cannot write "_s + file.fileName();
        return {};
    }
    file.close();
    const ProgramRun r = runIn(
        directory, soffice,
        {u"-env:UserInstallation="_s +
             QUrl::fromLocalFile(QDir(directory).filePath(u"profil"_s)).toString(),
         u"--headless"_s, u"--convert-to"_s, u"pdf"_s, u"--outdir"_s, directory, file.fileName()});
    const QString pdf = QDir(directory).filePath(u"buch.pdf"_s);
    if (r.exitCode != 0 || !QFile::exists(pdf)) {
        why = u"LibreOffice: "_s + r.standardError.right(2000);
        return {};
    }
    return pdf;
}

// ---- Scribus ---------------------------------------------------------------------------------
// The book poured into the first text frame by Scribus's scripter, each paragraph in the
// document's style for it: a chapter after a frame break, each footnote as a paragraph of its
// own after the one it annotates (Scribus 1.5 has no notes). Pages with a frame linked to the
// last are added while the text overflows; the pages a chapter opens on get the master page
// without the running head. Scribus exports the PDF, with the document's bleed.

const QString kScribusScript = uR"(document, book_file = sys.argv[1:3]
scribus.openDoc(document)
with open(book_file, encoding='utf-8') as f:
    book = json.load(f)

def frame_on(n):
    scribus.gotoPage(n)
    return [name for (name, kind, _) in scribus.getPageItems()
            if kind == scribus.ITEMTYPE_TEXTFRAME][0]

# Where the frames stand on a right-hand and a left-hand page.
places = {}
for n in (1, 2):
    name = frame_on(n)
    scribus.gotoPage(n)
    places[n % 2] = scribus.getPosition(name) + scribus.getSize(name)
first = frame_on(1)
paragraphs = []
for i, (style, text) in enumerate(book):
    if style == 'Kapitel' and i > 0:
        text = '\x1b' + text
    paragraphs.append((style, text))
scribus.insertText('\r'.join(t for _, t in paragraphs), 0, first)
start = 0
for style, text in paragraphs:
    if style:
        scribus.selectText(start, len(text), first)
        scribus.setParagraphStyle(style, first)
    start += len(text) + 1
last = frame_on(scribus.pageCount())
scribus.layoutTextChain(first)
while scribus.textOverflows(last) and scribus.pageCount() < 80:
    n = scribus.pageCount() + 1
    scribus.newPage(-1, 'Normal Right' if n % 2 else 'Normal Left')
    scribus.gotoPage(n)
    x, y, w, h = places[n % 2]
    frame = scribus.createText(x, y, w, h)
    scribus.linkTextFrames(last, frame)
    last = frame
    scribus.layoutTextChain(first)
found['pages'] = scribus.pageCount()
titles = [t for s, t in book if s == 'Kapitel']
found['openings'] = []
for n in range(1, scribus.pageCount() + 1):
    text = scribus.getFrameText(frame_on(n)).lstrip('\x1b\r')
    if any(text.startswith(t) for t in titles):
        found['openings'].append(n)
        scribus.applyMasterPage('Kapitelanfang rechts' if n % 2 else 'Kapitelanfang links', n)
)"_s;

QString typesetWithScribus(const QString &setUp, const QList<Book::Block> &book,
                           const QString &directory, QString &why)
{
    const QString scribus = installed(u"scribus"_s, u"Scribus"_s, why);
    if (scribus.isEmpty())
        return {};
    QJsonArray paragraphs;
    const auto add = [&](const QString &style, const QString &text) {
        paragraphs.append(QJsonArray{style, text});
    };
    for (const Book::Block &b : book) {
        switch (b.kind) {
        case Book::Kind::Chapter:
            add(u"Kapitel"_s, b.text);
            break;
        case Book::Kind::Section:
            add(u"Abschnitt"_s, b.text);
            break;
        case Book::Kind::Quote:
            add(u"Zitat"_s, b.text);
            break;
        case Book::Kind::Paragraph:
            add(QString(), b.text);
            if (!b.footnote.isEmpty())
                add(u"Fußnote"_s, b.footnote);
            break;
        }
    }
    const QDir dir(directory);
    QFile document(dir.filePath(u"buch.sla"_s)), paragraphsFile(dir.filePath(u"buch.json"_s));
    for (const auto &[file, bytes] :
         {std::pair{&document, setUp.toUtf8()},
          std::pair{&paragraphsFile, QJsonDocument(paragraphs).toJson()}}) {
        if (!file->open(QIODevice::WriteOnly) || file->write(bytes) != bytes.size()) {
            why = u"cannot write "_s + file->fileName();
            return {};
        }
        file->close();
    }
    const QString pdf = dir.filePath(u"buch.pdf"_s);
    const ProgramRun r = runScribusScript(scribus, directory, kScribusScript,
                                          {document.fileName(), paragraphsFile.fileName()}, pdf,
                                          dir.filePath(u"bericht.json"_s));
    QFile report(dir.filePath(u"bericht.json"_s));
    const QJsonObject found = report.open(QIODevice::ReadOnly)
                                  ? QJsonDocument::fromJson(report.readAll()).object()
                                  : QJsonObject();
    if (found.isEmpty() || found.contains(u"error"_s) || !QFile::exists(pdf)) {
        why = u"Scribus: "_s + found[u"error"_s].toString() + r.standardError.right(2000);
        return {};
    }
    return pdf;
}

// Why a full page of this book in this output is known to end above the last baseline;
// nullptr where none does. TeX and Writer keep a footnote's call on the page of its note: where
// the call falls on a page's last line, that page cannot also take the rule and a line of the
// note, so the line goes to the next page and the page ends a line short; the grid holds.
const char *pageEndsShort(const QString &format, const QString &setting)
{
    static const QStringList rows{u"novel/koma"_s, u"nonfiction/latex"_s, u"nonfiction/koma"_s,
                                  u"novel/odt"_s, u"nonfiction/odt"_s};
    return rows.contains(setting + u'/' + format)
               ? "a footnote's call on the last line of a page moves to the next page"
               : nullptr;
}

// One entry per output; each fills the book in as a designer of that world would.
QList<Output> outputs()
{
    return {texOutput(u"latex"_s, u"book"_s,
                      u"\\usepackage{fancyhdr}\n\\pagestyle{fancy}\n\\fancyhf{}\n"
                      u"\\fancyhead[C]{\\leftmark}\n\\fancyfoot[C]{\\thepage}\n"_s),
            texOutput(u"koma"_s, u"scrbook"_s,
                      u"\\usepackage{scrlayer-scrpage}\n\\clearpairofpagestyles\n"
                      u"\\chead{\\headmark}\n\\cfoot*{\\pagemark}\n\\pagestyle{scrheadings}\n"_s),
            {.format = u"typst"_s,
             .typeset = typesetTypst,
             .refuses = {},
             .writesPrintBoxes = false,
             .keepsLinesTogether = 3},
            {.format = u"css"_s,
             .typeset = typesetCss,
             .refuses = {},
             .writesPrintBoxes = true,
             .marksOutsideBleed = false},
            // Writer takes neither a bleed nor crop marks.
            {.format = u"odt"_s,
             .typeset = typesetWithWriter,
             .refuses = {u"--bleed"_s, u"--marks"_s},
             .writesPrintBoxes = false,
             .raster = 25.4 / 1440},
            {.format = u"scribus"_s,
             .typeset = typesetWithScribus,
             .refuses = {},
             .writesPrintBoxes = true}};
}

QStringList without(const QStringList &arguments, const QStringList &options)
{
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (!options.contains(arguments[i])) {
            kept.append(arguments[i]);
        } else if (arguments[i] != u"--marks") {
            ++i; // its value
        }
    }
    return kept;
}

// A line of a page, its baseline estimated from pdftotext's box: a word's bottom lies the
// font's descent below the baseline, which scales with the line's height.
struct Line
{
    double baseline, height;
    QString text;
};

struct MeasuredPage
{
    QList<Line> head, body, other, foot; // other: headings and footnotes
    bool opensChapter = false;
};

QString textOf(const PdfLine &line)
{
    QStringList words;
    for (const PdfWord &w : line.words)
        words.append(w.text);
    return words.join(u' ');
}

// The body's line height is the commonest one; its descent is what lies between its lines'
// bottoms and the grid.
struct BodyFace
{
    double height, descent;
};

BodyFace bodyFace(const QList<PdfPage> &pages, const Grid &grid, double offset)
{
    QMap<long, int> heights;
    for (const PdfPage &p : pages)
        for (const PdfLine &l : p.lines)
            ++heights[std::lround((l.bottom - l.top) * 100)];
    long common = 0;
    for (auto i = heights.cbegin(); i != heights.cend(); ++i)
        if (i.value() > heights.value(common))
            common = i.key();
    const double height = common / 100.0;
    QList<double> descents;
    for (const PdfPage &p : pages)
        for (const PdfLine &l : p.lines)
            if (qAbs(l.bottom - l.top - height) < 0.02) {
                const double fromFirst = l.bottom - offset - grid.firstBaseline;
                descents.append(fromFirst - std::floor(fromFirst / grid.leading) * grid.leading);
            }
    std::sort(descents.begin(), descents.end());
    return {height, descents.value(descents.size() / 2)};
}

QList<MeasuredPage> measure(const QList<PdfPage> &pages, const Grid &grid, double offset,
                            const BodyFace &face)
{
    QList<MeasuredPage> measured;
    for (const PdfPage &p : pages) {
        MeasuredPage m;
        for (const PdfLine &l : p.lines) {
            const double height = l.bottom - l.top;
            const Line line{l.bottom - offset - face.descent * height / face.height, height,
                            textOf(l)};
            if (line.baseline < grid.firstBaseline - grid.leading / 2)
                m.head.append(line);
            else if (line.baseline > grid.lastBaseline + grid.leading / 2)
                m.foot.append(line);
            else if (qAbs(height - face.height) < 0.02)
                m.body.append(line);
            else
                m.other.append(line);
        }
        // A chapter's title, larger than the body, in the type area (the running head names
        // it too).
        // A title may break over lines.
        QStringList others;
        for (const Line &line : m.other)
            others.append(line.text);
        for (const QString &title : Book::chapterTitles())
            m.opensChapter = m.opensChapter || others.join(u' ').contains(title);
        measured.append(m);
    }
    return measured;
}

QString described(const Line &line)
{
    return u"\"%1\" at %2 mm"_s.arg(line.text.left(40)).arg(line.baseline, 0, 'f', 3);
}

} // namespace

class TestBookSetting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyPageStandsOnTheGrid_data();
    void everyPageStandsOnTheGrid();
};

void TestBookSetting::everyPageStandsOnTheGrid_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<int>("output");
    const QList<Output> all = outputs();
    if (all.isEmpty())
        QTest::newRow("no output yet") << -1 << -1;
    for (qsizetype s = 0; s < Book::settings().size(); ++s)
        for (qsizetype o = 0; o < all.size(); ++o)
            QTest::addRow("%s/%s", Book::settings()[s].name, qPrintable(all[o].format))
                << int(s) << int(o);
}

void TestBookSetting::everyPageStandsOnTheGrid()
{
    QFETCH(int, setting);
    QFETCH(int, output);
    if (output < 0)
        QSKIP("no output fills the book in yet");
    const Book::Setting &book = Book::settings()[setting];
    const QList<Output> all = outputs();
    const Output &out = all[output];
    const QStringList arguments = without(book.arguments, out.refuses);
    const bool printersSheet = !out.refuses.contains(u"--bleed"_s) && book.bleed > 0;

    const ProgramRun setUp =
        paginor(arguments + QStringList{u"--format"_s, out.format}, u"C.UTF-8"_s);
    QVERIFY2(setUp.exitCode == 0, qPrintable(setUp.standardError));
    QTemporaryDir dir;
    QString why;
    const QString pdf = out.typeset(setUp.standardOutput, Book::blocks(), dir.path(), why);
    if (pdf.isEmpty() && why.startsWith(u"skip: "_s))
        QSKIP(qPrintable(why));
    QVERIFY2(!pdf.isEmpty(), qPrintable(why));

    // The JSON output takes no bleed and no marks; the grid is the same without them.
    const Grid grid = gridOf(without(arguments, {u"--bleed"_s, u"--marks"_s}));
    const QList<PdfPage> pages = pdfPages(pdf);
    QVERIFY(pages.size() >= 4);
    // The sheet is the page, or the page centred in its bleed and slug.
    const double offset = (pages[0].height - grid.height) / 2;
    QVERIFY(printersSheet ? offset >= book.bleed - 0.01 : qAbs(offset) < 0.01);
    const BodyFace face = bodyFace(pages, grid, offset);
    QVERIFY2(face.descent > 0.05 * grid.fontSize && face.descent < 0.4 * grid.fontSize,
             qPrintable(u"body lines %1 mm below the grid"_s.arg(face.descent)));
    const QList<MeasuredPage> measured = measure(pages, grid, offset, face);
    const double tolerance = 0.05 + out.raster;

    QStringList shortPages; // full pages whose last line is not on the last baseline
    for (qsizetype i = 0; i < measured.size(); ++i) {
        const MeasuredPage &page = measured[i];
        if (page.body.isEmpty())
            continue; // a blank page before a chapter
        const QString where = u"page %1: "_s.arg(i + 1);
        for (const Line &line : page.body) {
            const double k = (line.baseline - grid.firstBaseline) / grid.leading;
            QVERIFY2(qAbs(k - std::round(k)) * grid.leading < tolerance,
                     qPrintable(where + u"off the grid: "_s + described(line)));
        }
        // A page the chapter goes on from is full: its last line, body or footnote, stands on
        // the last baseline.
        const bool full = i + 1 < measured.size() && !measured[i + 1].opensChapter &&
                          !measured[i + 1].body.isEmpty();
        if (full) {
            const Line &last =
                page.other.isEmpty() || page.other.last().baseline < page.body.last().baseline
                    ? page.body.last()
                    : page.other.last();
            // A program that keeps lines together at a break without a way out may end a
            // page that many lines early; any other miss is a short page.
            const double early = (grid.lastBaseline - last.baseline) / grid.leading;
            const double lines = std::round(early);
            if (qAbs(early - lines) * grid.leading >= tolerance || lines < 0 ||
                lines > out.keepsLinesTogether)
                shortPages.append(where + u"ends at "_s + described(last) +
                                  u", not %1 mm"_s.arg(grid.lastBaseline));
        }
        QVERIFY2(page.opensChapter ? page.head.isEmpty() : page.head.size() == 1,
                 qPrintable(where + u"%1 running heads"_s.arg(page.head.size())));
        for (const Line &head : page.head)
            QVERIFY2(qAbs(head.baseline - grid.headBaseline) < tolerance,
                     qPrintable(where + u"head "_s + described(head)));
        QVERIFY2(page.foot.size() == 1,
                 qPrintable(where + u"%1 lines below the type area"_s.arg(page.foot.size())));
        QVERIFY2(qAbs(page.foot.first().baseline - grid.footBaseline) < tolerance,
                 qPrintable(where + u"folio "_s + described(page.foot.first())));
    }

    if (const char *cause = pageEndsShort(out.format, QString::fromLatin1(book.name)))
        QEXPECT_FAIL("", cause, Continue);
    QVERIFY2(shortPages.isEmpty(), qPrintable(shortPages.join(u"; "_s)));

    // A face of the family, under the PostScript name fontconfig has for it (Latin Modern
    // Roman's are LMRoman10-Regular, LMRoman12-Regular and their kin) or under the family's
    // own, its words run together or joined by hyphens.
    const ProgramRun fonts = runIn(dir.path(), u"pdffonts"_s, {pdf});
    const ProgramRun faces = runIn(dir.path(), u"fc-list"_s, {book.family, u"postscriptname"_s});
    static const QRegularExpression postScriptName(u"postscriptname=(\\S+)"_s);
    static const QRegularExpression punctuation(u"[^A-Za-z0-9]"_s);
    QStringList names{QString(book.family).remove(punctuation)};
    for (const QRegularExpressionMatch &m : postScriptName.globalMatch(faces.standardOutput))
        names.append(m.captured(1).remove(punctuation));
    bool embedded = false;
    for (const QString &line : fonts.standardOutput.split(u'\n')) {
        const QString font = line.section(u' ', 0, 0).section(u'+', -1).remove(punctuation);
        for (const QString &name : names)
            embedded = embedded || font.startsWith(name, Qt::CaseInsensitive);
    }
    QVERIFY2(embedded, qPrintable(fonts.standardOutput));

    if (printersSheet && out.writesPrintBoxes) {
        const ProgramRun boxes = runIn(dir.path(), u"pdfinfo"_s, {u"-box"_s, pdf});
        static const QRegularExpression box(
            u"(\\w+Box):\\s+(-?[\\d.]+)\\s+(-?[\\d.]+)\\s+(-?[\\d.]+)\\s+(-?[\\d.]+)"_s);
        QMap<QString, QRectF> found;
        for (const QRegularExpressionMatch &m : box.globalMatch(boxes.standardOutput))
            found[m.captured(1)] =
                QRectF(QPointF(m.captured(2).toDouble(), m.captured(3).toDouble()),
                       QPointF(m.captured(4).toDouble(), m.captured(5).toDouble()));
        const auto mm = [](double points) { return points / kPointsPerMillimetre; };
        QVERIFY2(qAbs(mm(found[u"TrimBox"_s].width()) - grid.width) < 0.01 &&
                     qAbs(mm(found[u"TrimBox"_s].height()) - grid.height) < 0.01,
                 qPrintable(boxes.standardOutput));
        QVERIFY2(qAbs(mm(found[u"BleedBox"_s].width()) - grid.width - 2 * book.bleed) < 0.01 &&
                     qAbs(mm(found[u"BleedBox"_s].height()) - grid.height - 2 * book.bleed) < 0.01,
                 qPrintable(boxes.standardOutput));
        if (book.marks && out.marksOutsideBleed)
            QVERIFY2(found[u"MediaBox"_s].width() > found[u"BleedBox"_s].width(),
                     qPrintable(boxes.standardOutput));
    }
}

QTEST_GUILESS_MAIN(TestBookSetting)
#include "tst_booksetting.moc"
