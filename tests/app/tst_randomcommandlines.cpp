// Random command lines from a grammar of the program's options, with plausible values and
// hostile ones (zero, huge, nan, control characters, 100,000 characters, bytes that are no
// text), each run as a child process the way a script runs the program. Whatever the
// arguments, a run ends with status 0, 1 or 2; a failure says one readable line in German on
// standard error (a usage error adds the help hint) and nothing on standard output; a success
// writes what its format's reader takes, with no NaN or infinity in it. Some lines draw pages
// of millions of millimetres; a small table of texts no proof meets every day (a word longer
// than any line, an endless pipe) is set once each. Every run stays within an address space,
// a wall-clock time, a peak of resident memory and a CPU time that only a runaway exceeds.
//
// The lines come from a fixed seed, so every run of the suite tries the same ones;
// PAGINOR_RANDOM_SEED tries others, PAGINOR_RANDOM_RUNS sets how many. A failure names the
// seed and the command line.

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QXmlStreamReader>

#include "ProgramRun.h"
#include "TestSupport.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kDefaultRuns = 2000;
constexpr quint32 kDefaultSeed = 1964;
constexpr int kMostShown = 20;

// The limits a run lives under. The sanitizers reserve terabytes of shadow memory, which no
// address-space limit leaves room for: there the sanitizer's own limit on resident memory
// stands in, and the slowdown is allowed for.
#ifdef __SANITIZE_ADDRESS__
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
constexpr rlim_t kAddressSpace = rlim_t(1) << 30;
constexpr int kWallSeconds = kSanitized ? 60 : 20;
constexpr long kMostResidentMegabytes = kSanitized ? 1200 : 400;
constexpr double kMostCpuSeconds = kSanitized ? 20 : 5;

const QString kHint = u"„paginor --help“ zeigt, was möglich ist."_s;
// No message quotes a value whole; the longest lists the options' choices.
constexpr qsizetype kLongestMessage = 400;

// One generated command line, and what a success would have written.
struct Line
{
    QStringList arguments;
    QByteArray bytes;    // an argument that is no text, given first, when not empty
    bool answer = false; // help or the version
};

QString shown(const QString &argument)
{
    QString s = argument.size() > 60 ? argument.left(40) + u"…(%1 Zeichen)"_s.arg(argument.size())
                                     : argument;
    s.replace(u'\\', u"\\\\"_s);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            const QString escaped = u"\\u%1"_s.arg(uint(c.unicode()), 4, 16, QChar(u'0'));
            s.replace(i, 1, escaped);
            i += escaped.size() - 1;
        }
    }
    return u"'"_s + s + u"'"_s;
}

QString shown(const Line &line)
{
    QStringList words;
    if (!line.bytes.isEmpty())
        words.append(u"$'"_s + QString::fromLatin1(line.bytes.toPercentEncoding()) + u"'"_s);
    for (const QString &a : line.arguments)
        words.append(shown(a));
    return words.join(u' ');
}

class Grammar
{
public:
    Grammar(quint32 seed, const QString &scratch) : m_random(seed), m_scratch(scratch) {}

    Line next(int index)
    {
        Line line;
        if (chance(3)) {
            line.bytes = randomBytes();
            return line;
        }
        if (chance(3)) {
            for (int i = below(4) + 1; i > 0; --i)
                line.arguments.append(chance(50) ? randomText() : hostile());
            return line;
        }
        if (chance(5)) {
            line.arguments = hugePage(index);
            return line;
        }
        QList<QStringList> groups;
        const auto add = [&](const QString &name, const QString &value) {
            groups.append(option(name, value));
        };
        switch (below(10)) {
        case 0:
        case 1:
        case 2:
        case 3:
            add(u"width"_s, side());
            add(u"height"_s, side());
            break;
        case 4:
        case 5:
            add(u"page"_s, pick(kPages));
            break;
        case 6:
        case 7:
            add(u"ratio"_s, pick(kRatios));
            add(chance(50) ? u"width"_s : u"height"_s, side());
            break;
        default: // any of them, or none
            for (const QString &name : {u"width"_s, u"height"_s, u"page"_s, u"ratio"_s})
                if (chance(40))
                    add(name, name == u"page"_s    ? pick(kPages)
                              : name == u"ratio"_s ? pick(kRatios)
                                                   : side());
        }
        if (chance(35))
            add(u"construction"_s, pick(kConstructions));
        if (chance(12))
            add(u"div"_s, pick(kDivs));
        if (chance(15))
            add(u"binding"_s, millimetresOrUnit(number()));
        if (chance(30)) {
            add(u"leading"_s, length());
            if (chance(40))
                add(u"font-size"_s, length());
        }
        if (chance(70))
            add(u"format"_s, pick(kFormats));
        if (chance(10))
            add(u"bleed"_s, millimetresOrUnit(number()));
        // A bare whole number counts leadings where a grid is given.
        for (const QString &name : {u"head"_s, u"foot"_s})
            if (chance(10))
                add(name, chance(40) ? pick(kLineCounts) : millimetresOrUnit(number()));
        if (chance(6))
            add(u"pages"_s, pick(kPageCounts));
        for (const QString &name : {u"spread"_s, u"marks"_s, u"landscape"_s})
            if (chance(12))
                groups.append({u"--"_s + name});
        if (chance(20))
            add(u"output"_s, outputFile(index));
        if (chance(4) && !groups.isEmpty())
            groups.append(pick(groups)); // an option given twice
        if (chance(4))
            groups.append({pick(kUnknownOptions)});
        if (chance(2)) {
            groups.append({pick(kAnswers)});
            line.answer = true;
        }
        if (chance(2))
            groups.append({u"--"_s, pick(kUnknownOptions)});

        line.arguments = shuffled(groups);
        if (chance(2) && !line.arguments.isEmpty())
            line.arguments.removeLast();
        return line;
    }

private:
    inline static const QStringList kPages = {u"A0"_s, u"A4"_s, u"A5"_s,  u"a7"_s,  u"A8"_s,
                                              u"B0"_s, u"B5"_s, u"b10"_s, u"B11"_s, u""_s};
    inline static const QStringList kRatios = {u"golden"_s, u"2:3"_s,     u"1:sqrt2"_s,
                                               u"9:16"_s,   u"ionisch"_s, u"zbr"_s,
                                               u"7:9"_s,    u"GOLDEN"_s,  u":"_s};
    inline static const QStringList kConstructions = {
        u"paginor"_s, u"a"_s, u"b"_s, u"all"_s, u"all"_s, u"all"_s, u"ALL"_s, u"B"_s, u"c"_s};
    inline static const QStringList kDivs = {u"4"_s,  u"9"_s, u"009"_s, u"0009"_s, u"12"_s,
                                             u"50"_s, u"3"_s, u"51"_s,  u"9.5"_s,  u"+9"_s,
                                             u"-9"_s, u"٩"_s, u"1e1"_s, u"calc"_s, u""_s};
    inline static const QStringList kLineCounts = {u"1"_s,   u"2"_s,  u"3"_s,     u"0"_s,
                                                   u"1,5"_s, u"-2"_s, u"10001"_s, u"99999"_s};
    inline static const QStringList kPageCounts = {u"1"_s,    u"2"_s,     u"3"_s, u"0"_s,
                                                   u"9999"_s, u"10000"_s, u"x"_s, u""_s};
    inline static const QStringList kFormats = {
        u"text"_s, u"json"_s,    u"latex"_s, u"koma"_s, u"typst"_s, u"css"_s, u"svg"_s,
        u"pdf"_s,  u"scribus"_s, u"odt"_s,   u"JSON"_s, u"docx"_s,  u""_s};
    inline static const QStringList kDrawn = {u"pdf"_s, u"svg"_s, u"proof"_s};
    inline static const QStringList kHugeSides = {
        u"1e6"_s,       u"2500000"_s,  u"9999999,5"_s, u"1e7"_s, u"4e6"_s,
        u"1000000mm"_s, u"300000cm"_s, u"50000in"_s,   u"1e8"_s, u"3e6pt"_s};
    inline static const QStringList kUnits = {u"mm"_s, u"cm"_s,  u"in"_s, u"pt"_s, u"texpt"_s,
                                              u"PT"_s, u" mm"_s, u"px"_s, u""_s};
    inline static const QStringList kUnknownOptions = {u"--bogus"_s, u"-x"_s, u"--widht"_s,
                                                       u"-hv"_s, u"stray"_s};
    inline static const QStringList kAnswers = {u"--help"_s, u"-h"_s, u"--help-all"_s,
                                                u"--version"_s, u"-v"_s};

    int below(int n) { return int(m_random.bounded(n)); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T> T pick(const QList<T> &list) { return list[below(int(list.size()))]; }

    // Options stand in any order.
    QStringList shuffled(QList<QStringList> groups)
    {
        for (qsizetype i = groups.size() - 1; i > 0; --i)
            groups.swapItemsAt(i, below(int(i) + 1));
        QStringList arguments;
        for (const QStringList &group : std::as_const(groups))
            arguments += group;
        return arguments;
    }

    // A page of millions of millimetres, drawn: whatever is drawn on it must stay bounded.
    QStringList hugePage(int index)
    {
        QList<QStringList> groups = {
            option(u"width"_s, pick(kHugeSides)),
            option(u"height"_s, chance(30) ? pick(kPlausible) : pick(kHugeSides)),
            option(u"format"_s, pick(kDrawn)),
        };
        if (chance(50))
            groups.append(option(u"div"_s, pick(kDivs)));
        for (const QString &name : {u"spread"_s, u"marks"_s})
            if (chance(40))
                groups.append({u"--"_s + name});
        if (chance(70))
            groups.append(option(u"output"_s, m_scratch + u"/huge%1"_s.arg(index)));
        return shuffled(groups);
    }

    QStringList option(const QString &name, const QString &value)
    {
        switch (below(10)) {
        case 0:
            return {u"-"_s + name, value}; // Qt's parser takes a single dash as well
        case 1:
        case 2:
            return {u"--"_s + name + u'=' + value};
        default:
            return {u"--"_s + name, value};
        }
    }

    // A page side: mostly one a page can have, in millimetres or in any unit.
    QString side() { return millimetresOrUnit(chance(60) ? pick(kPlausible) : number()); }

    // A length that reads a bare number as millimetres, now and then with a unit.
    QString millimetresOrUnit(const QString &number)
    {
        return chance(30) ? number + pick(kUnits) : number;
    }

    QString number()
    {
        switch (below(20)) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
            return pick(kPlausible);
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
            return pick(kEdges);
        case 12:
        case 13:
        case 14:
        case 15: {
            QString n = chance(20) ? u"-"_s : QString();
            n += QString::number(below(100000));
            if (chance(50))
                n += (chance(50) ? u","_s : u"."_s) + QString::number(below(1000));
            if (chance(50))
                n += u"e"_s + QString::number(below(10000) - 5000);
            return n;
        }
        default:
            return hostile();
        }
    }

    QString length() { return (chance(85) ? number() : pick(kGridLengths)) + pick(kUnits); }

    QString hostile()
    {
        if (chance(25))
            return randomText();
        return pick(kHostile);
    }

    QString randomText()
    {
        static const QList<char32_t> kOdd = {0x0,    0x1b,   0x7,    0x7f,    0x85,    0xa0,
                                             0xe4,   0x20ac, 0x200e, 0x202e,  0x2066,  0x2028,
                                             0x2029, 0xfeff, 0xfffd, 0x1f600, 0x10ffff};
        QString text;
        for (int i = below(30) + 1; i > 0; --i) {
            char32_t c = chance(60)   ? char32_t(0x20 + below(0x5f))
                         : chance(50) ? char32_t(below(0x20))
                                      : pick(kOdd);
            if (c == 0)
                c = u'0'; // no argument holds a NUL
            text += QString::fromUcs4(&c, 1);
        }
        return text;
    }

    QByteArray randomBytes()
    {
        QByteArray bytes;
        for (int i = below(24) + 1; i > 0; --i)
            bytes.append(char(1 + below(255)));
        return bytes;
    }

    QString outputFile(int index)
    {
        switch (below(12)) {
        case 0:
            return m_scratch + u'/' + QString(100000, u'x');
        case 1:
            return m_scratch + u"/missing/folder/out"_s;
        case 2:
            return m_scratch + u"/line\nbreak%1"_s.arg(index);
        case 3:
            return QString();
        default:
            return m_scratch + u"/out%1"_s.arg(index);
        }
    }

    inline static const QStringList kPlausible = {u"210"_s,  u"297"_s, u"148,5"_s, u"170"_s,
                                                  u"240"_s,  u"100"_s, u"150"_s,   u"12.75"_s,
                                                  u"1000"_s, u"0,5"_s, u"5000"_s,  u"20"_s};
    inline static const QStringList kEdges = {
        u"0"_s,       u"-0"_s,     u"-210"_s,  u"1e3000"_s, u"-1e3000"_s, u"1e4932"_s,
        u"1e-4950"_s, u"5e-324"_s, u"1e-15"_s, u"0,001"_s,  u"1e308"_s,   u"1.18e4932"_s,
        u"6000"_s,    u"1e8"_s,    u","_s,     u"."_s,      u"0,"_s,      u",5"_s,
        u"+3"_s,      u" 210 "_s,  u"1E2"_s,   u"1e2466"_s, u"2e2466"_s,  u"1e-2470"_s};
    inline static const QStringList kGridLengths = {u"0.005"_s, u"0,01"_s, u"1e-15"_s,
                                                    u"12"_s,    u"10"_s,   u"13,6"_s};
    inline static const QStringList kHostile = {u""_s,
                                                u" "_s,
                                                u"nan"_s,
                                                u"inf"_s,
                                                u"-inf"_s,
                                                u"NaN"_s,
                                                u"\n"_s,
                                                u"12\npt"_s,
                                                u"\x1b[2J"_s,
                                                u"\x1b]0;x\x07"_s,
                                                u"\u202e210"_s,
                                                u"\u2066x"_s,
                                                u"\u2028"_s,
                                                u"\u0085"_s,
                                                u"\t"_s,
                                                u"a,b"_s,
                                                u",,"_s,
                                                u"--width"_s,
                                                u"="_s,
                                                u"'"_s,
                                                u"„"_s,
                                                u"😀"_s,
                                                u"1,000.5"_s,
                                                u"0x1p3"_s,
                                                u"1e99999999999"_s,
                                                QString(100000, u'9'),
                                                QString(100000, u'x')};

    QRandomGenerator m_random;
    QString m_scratch;
};

bool namesNanOrInfinity(const QString &text)
{
    static const QRegularExpression word(u"\\b(nan|inf|infinity)\\b|∞"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    return word.match(text).hasMatch();
}

bool breaksTheLine(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

// What is wrong with a failing run's standard error, or nothing.
QString wrongMessage(const QString &standardError, int exitCode)
{
    QStringList lines = standardError.split(u'\n');
    if (lines.size() < 2 || !lines.last().isEmpty())
        return u"standard error is not whole lines"_s;
    lines.removeLast();
    if (exitCode == 2 && lines.size() == 2 && lines.last() == kHint)
        lines.removeLast();
    if (lines.size() != 1)
        return u"%1 lines on standard error"_s.arg(lines.size());
    const QString &message = lines.first();
    if (!message.startsWith(u"paginor: "_s))
        return u"the message does not start with the program's name"_s;
    if (message.size() > kLongestMessage)
        return u"a message of %1 characters"_s.arg(message.size());
    const QList<uint> characters = message.toUcs4();
    if (std::any_of(characters.begin(), characters.end(), breaksTheLine))
        return u"a control character in the message"_s;
    return {};
}

// The first key whose number is null, where Qt writes a number beyond a double's range; the
// inputs not given and a count of lines without a grid are null by right.
QString nullNumber(const QJsonObject &object)
{
    static const QStringList mayBeNull = {u"ratio"_s,        u"page"_s,         u"div"_s,
                                          u"leading"_s,      u"fontSize"_s,     u"head"_s,
                                          u"foot"_s,         u"lines"_s,        u"firstBaseline"_s,
                                          u"lastBaseline"_s, u"headBaseline"_s, u"footBaseline"_s};
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it->isNull() && !mayBeNull.contains(it.key()))
            return it.key();
        const QJsonArray rows = it->toArray();
        for (const QJsonValue &v : it->isObject() ? QJsonArray{it->toObject()} : rows)
            if (const QString key = nullNumber(v.toObject()); !key.isEmpty())
                return key;
    }
    return {};
}

bool wellFormedXml(const QByteArray &bytes)
{
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd())
        xml.readNext();
    return !xml.hasError();
}

// The value an option has in a command line that the program read, found as its parser
// finds it: "--name value", "--name=value", or with a single dash.
std::optional<QString> valueOf(const QStringList &arguments, const QString &name)
{
    static const QStringList takeValues = {
        u"width"_s,  u"height"_s,  u"ratio"_s,   u"page"_s,      u"construction"_s,
        u"div"_s,    u"binding"_s, u"leading"_s, u"font-size"_s, u"bleed"_s,
        u"format"_s, u"output"_s,  u"text"_s};
    std::optional<QString> value;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == u"--"_s)
            break;
        if (!a.startsWith(u'-'))
            continue;
        const QString spelled = a.mid(a.startsWith(u"--"_s) ? 2 : 1);
        const qsizetype equals = spelled.indexOf(u'=');
        const QString option = spelled.left(equals);
        if (!takeValues.contains(option))
            continue;
        const QString given = equals >= 0 ? spelled.mid(equals + 1) : arguments.value(++i);
        if (option == name)
            value = given;
    }
    return value;
}

// What is wrong with what a successful run wrote in this format, or nothing.
QString wrongOutput(const Line &line, const QString &format, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return u"nothing written"_s;
    if (line.answer)
        return {};
    if (format == u"pdf"_s || format == u"proof"_s) {
        if (!bytes.startsWith("%PDF-") || !bytes.trimmed().endsWith("%%EOF"))
            return u"no complete PDF"_s;
        return {};
    }
    const QString text = QString::fromUtf8(bytes);
    if (namesNanOrInfinity(text))
        return u"NaN or infinity in the output"_s;
    if (format == u"json"_s) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
        if (error.error != QJsonParseError::NoError)
            return u"JSON that does not parse: "_s + error.errorString();
        if (const QString key = nullNumber(document.object()); !key.isEmpty())
            return u"null for a number in JSON: "_s + key;
    }
    if ((format == u"svg"_s || format == u"scribus"_s || format == u"odt"_s) &&
        !wellFormedXml(bytes))
        return u"XML that is not well-formed"_s;
    return {};
}

// The program's command for a line. Bytes that are no text reach the program through the
// shell, as in a script; everything else is passed as it is.
QStringList commandOf(const Line &line)
{
    const QString program = QStringLiteral(PAGINOR_EXECUTABLE);
    if (line.bytes.isEmpty())
        return QStringList{program} + line.arguments;
    QString escaped;
    for (const char byte : std::as_const(line.bytes))
        escaped += u"\\%1"_s.arg(uint(uchar(byte)), 3, 8, QChar(u'0'));
    return QStringList{u"/bin/sh"_s, u"-c"_s,
                       u"a=$(printf \"$1\"); shift; exec \"$0\" \"$a\" \"$@\""_s, program,
                       escaped} +
           line.arguments;
}

// "NAME=value" for every variable a child gets; a sanitized child is held to its resident
// memory by the sanitizer, as the address space cannot hold it.
std::vector<QByteArray> childEnvironment()
{
    QProcessEnvironment environment = Testing::withoutDisplay();
    if (kSanitized) {
        QStringList options = {u"hard_rss_limit_mb=%1"_s.arg(kMostResidentMegabytes)};
        if (const QString given = environment.value(u"ASAN_OPTIONS"_s); !given.isEmpty())
            options.prepend(given);
        environment.insert(u"ASAN_OPTIONS"_s, options.join(u':'));
    }
    std::vector<QByteArray> variables;
    for (const QString &variable : environment.toStringList())
        variables.push_back(variable.toUtf8());
    return variables;
}

// A run as its own process under the limits, its output gathered while it runs.
struct Run
{
    Line line;
    pid_t pid = -1;
    int out = -1, err = -1; // read ends, -1 once closed
    QByteArray standardOutput, standardError;
    QElapsedTimer clock;
    bool killed = false; // at the wall-clock limit
    bool reaped = false;
    int waitStatus = 0;
    rusage usage = {};

    Run(Line l, const std::vector<QByteArray> &environment) : line(std::move(l))
    {
        // Everything the child needs is made before the fork: after it, only calls that are
        // safe in a copy of a threaded process.
        std::vector<QByteArray> words;
        for (const QString &word : commandOf(line))
            words.push_back(word.toUtf8());
        std::vector<char *> argv, envp;
        for (QByteArray &word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        for (const QByteArray &variable : environment)
            envp.push_back(const_cast<char *>(variable.constData()));
        envp.push_back(nullptr);
        int outPipe[2], errPipe[2];
        if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0)
            qFatal("no pipe for a child: %s", strerror(errno));
        const int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
        const rlimit addressSpace = {kAddressSpace, kAddressSpace};
        clock.start();
        pid = fork();
        if (pid == 0) {
            setpgid(0, 0); // killed at the limit with anything it starts
            if (!kSanitized)
                setrlimit(RLIMIT_AS, &addressSpace);
            dup2(nothing, STDIN_FILENO);
            dup2(outPipe[1], STDOUT_FILENO);
            dup2(errPipe[1], STDERR_FILENO);
            execve(argv.front(), argv.data(), envp.data());
            _exit(127);
        }
        if (pid < 0)
            qFatal("no fork for a child: %s", strerror(errno));
        ::close(outPipe[1]);
        ::close(errPipe[1]);
        ::close(nothing);
        out = outPipe[0];
        err = errPipe[0];
    }
};

// Appends what the descriptor has; closes it at its end.
void drain(int &descriptor, QByteArray &into)
{
    char buffer[65536];
    const ssize_t n = ::read(descriptor, buffer, sizeof buffer);
    if (n > 0) {
        into.append(buffer, n);
    } else if (n == 0 || errno != EINTR) {
        ::close(descriptor);
        descriptor = -1;
    }
}

// Waits for every run to end, killing each one that outlasts the wall-clock limit.
void finish(std::vector<Run> &runs)
{
    for (;;) {
        std::vector<pollfd> watched;
        std::vector<std::pair<int *, QByteArray *>> owners;
        bool running = false;
        for (Run &r : runs) {
            if (r.reaped)
                continue;
            running = true;
            if (!r.killed && r.clock.elapsed() > kWallSeconds * 1000) {
                kill(-r.pid, SIGKILL);
                kill(r.pid, SIGKILL);
                r.killed = true;
            }
            for (auto [descriptor, into] :
                 {std::pair{&r.out, &r.standardOutput}, std::pair{&r.err, &r.standardError}}) {
                if (*descriptor >= 0) {
                    watched.push_back({*descriptor, POLLIN, 0});
                    owners.emplace_back(descriptor, into);
                }
            }
            if (r.out < 0 && r.err < 0 && wait4(r.pid, &r.waitStatus, WNOHANG, &r.usage) == r.pid)
                r.reaped = true;
        }
        if (!running)
            return;
        if (poll(watched.data(), watched.size(), 20) <= 0)
            continue;
        for (size_t i = 0; i < watched.size(); ++i)
            if (watched[i].revents != 0)
                drain(*owners[i].first, *owners[i].second);
    }
}

double seconds(const timeval &t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

// What a finished run did wrong, or nothing.
QString broken(const Run &run)
{
    if (run.killed)
        return u"no end within %1 s: killed"_s.arg(kWallSeconds);
    if (WIFSIGNALED(run.waitStatus))
        return u"ended by signal %1"_s.arg(WTERMSIG(run.waitStatus));
    const int status = WEXITSTATUS(run.waitStatus);
    const QByteArray &out = run.standardOutput;
    const QString err = QString::fromUtf8(run.standardError);
    if (status != 0 && status != 1 && status != 2)
        return u"exit status %1"_s.arg(status);
    // Limits that catch a runaway; they time nothing.
    const auto beyond = [&](const QString &measure) {
        return u"%1, status %2: %3"_s.arg(measure).arg(status).arg(err.trimmed().left(500));
    };
    if (const long resident = run.usage.ru_maxrss / 1024; resident > kMostResidentMegabytes)
        return beyond(u"peak resident memory %1 MB"_s.arg(resident));
    if (const double cpu = seconds(run.usage.ru_utime) + seconds(run.usage.ru_stime);
        cpu > kMostCpuSeconds)
        return beyond(u"%1 s of CPU time"_s.arg(cpu, 0, 'f', 1));
    const QStringList &arguments = run.line.arguments;
    const QString format = valueOf(arguments, u"format"_s).value_or(u"text"_s).toLower();
    const std::optional<QString> outputFile = valueOf(arguments, u"output"_s);
    if (status != 0) {
        if (!out.isEmpty())
            return u"standard output on failure"_s;
        if (const QString wrong = wrongMessage(err, status); !wrong.isEmpty())
            return wrong + u": "_s + err.left(500);
        return {};
    }
    if (!err.isEmpty())
        return u"standard error on success: "_s + err.left(500);
    if (!outputFile || run.line.answer)
        return wrongOutput(run.line, format, out);
    if (!out.isEmpty())
        return u"standard output beside --output"_s;
    QFile file(*outputFile);
    if (!file.open(QIODevice::ReadOnly))
        return u"no output file"_s;
    return wrongOutput(run.line, format, file.readAll());
}

// Texts a proof must set or refuse within the limits, written once into the scratch folder;
// one without bytes is a fifo that never ends.
struct PathologicalText
{
    const char *name;
    QByteArray (*bytes)();
};

QByteArray controlCharacters()
{
    QString text;
    for (char16_t c = 0; c < 0x20; ++c)
        text += QChar(c);
    for (char16_t c = 0x7f; c < 0xa0; ++c)
        text += QChar(c);
    text += u" Wort\u202e\u2066\u2028\u2029\ufeff Ende\n\n"_s;
    return text.toUtf8().repeated(20);
}

const PathologicalText kPathologicalTexts[] = {
    {"a word of 8000 letters", [] { return QByteArray("Satzspiegelberechnung").repeated(381); }},
    {"100000 hyphens", [] { return QByteArray(100000, '-'); }},
    {"8 KB of soft hyphens",
     [] { return u"Silben\u00adtrennung\u00ad"_s.toUtf8().repeated(8192 / 18 + 1); }},
    {"16000 CJK characters", [] { return QString(16000, QChar(u'日')).toUtf8(); }},
    {"control characters", controlCharacters},
    {"a last sequence cut off", [] { return QByteArray("Ein Absatz mit ä und \xe6\x97"); }},
    {"a paragraph of 20 MB",
     [] { return QByteArray("Satzspiegel ").repeated(20 * 1024 * 1024 / 12); }},
    {"an endless pipe", nullptr},
};

// Feeds a fifo without end: whoever opens it to read gets text until it stops reading.
class EndlessWriter
{
public:
    explicit EndlessWriter(const QString &fifo)
        : m_thread([this, path = QFile::encodeName(fifo)] { feed(path); })
    {
    }
    ~EndlessWriter()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    void feed(const QByteArray &path)
    {
        // A reader that goes away answers with EPIPE here, not with a signal to the test.
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        const QByteArray chunk = QByteArray("Satzspiegel und Seitenrand ").repeated(2400);
        while (!m_stop) {
            // Not blocking while no reader has it open, so that the end is seen.
            const int fifo = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fifo < 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            fcntl(fifo, F_SETFL, 0);
            while (!m_stop && ::write(fifo, chunk.constData(), size_t(chunk.size())) > 0) {
            }
            ::close(fifo);
        }
    }

    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

} // namespace

class TestRandomCommandLines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyRunEndsAsPromised();
    void pathologicalTextsEndAsPromised_data();
    void pathologicalTextsEndAsPromised();

private:
    QTemporaryDir m_texts;
    std::vector<QByteArray> m_environment = childEnvironment();
};

void TestRandomCommandLines::initTestCase()
{
    QVERIFY(m_texts.isValid());
    for (const PathologicalText &text : kPathologicalTexts) {
        const QString path = m_texts.filePath(QString::fromUtf8(text.name));
        if (!text.bytes) {
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            continue;
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray bytes = text.bytes();
        QCOMPARE(file.write(bytes), bytes.size());
    }
}

void TestRandomCommandLines::everyRunEndsAsPromised()
{
    bool given = false;
    const quint32 seed = quint32(qEnvironmentVariableIntValue("PAGINOR_RANDOM_SEED", &given));
    const int runsAsked = qEnvironmentVariableIntValue("PAGINOR_RANDOM_RUNS");
    const int runs = runsAsked > 0 ? runsAsked : kDefaultRuns;
    const quint32 used = given ? seed : kDefaultSeed;
    qInfo("%d command lines from seed %u", runs, used);

    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    Grammar grammar(used, scratch.path());
    // A few at a time: most of a run is the program's start.
    const int together = std::max(2, QThread::idealThreadCount());
    int failed = 0;
    for (int first = 0; first < runs; first += together) {
        std::vector<Run> batch;
        for (int i = first; i < std::min(runs, first + together); ++i)
            batch.emplace_back(grammar.next(i), m_environment);
        finish(batch);
        for (qsizetype i = 0; i < qsizetype(batch.size()); ++i) {
            const QString wrong = broken(batch[i]);
            if (wrong.isEmpty())
                continue;
            // QTest cuts a long failure message; each broken promise is said on its own.
            if (++failed <= kMostShown)
                qWarning().noquote() << u"line %1: %2\n    paginor %3"_s.arg(first + i + 1)
                                            .arg(wrong, shown(batch[i].line));
        }
    }
    QVERIFY2(failed == 0,
             qPrintable(
                 u"%1 of %2 command lines from seed %3 broke a promise"_s.arg(failed).arg(runs).arg(
                     used)));
}

void TestRandomCommandLines::pathologicalTextsEndAsPromised_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("endless");
    for (const PathologicalText &text : kPathologicalTexts)
        QTest::addRow("%s", text.name)
            << m_texts.filePath(QString::fromUtf8(text.name)) << (text.bytes == nullptr);
}

void TestRandomCommandLines::pathologicalTextsEndAsPromised()
{
    QFETCH(QString, text);
    QFETCH(bool, endless);

    std::optional<EndlessWriter> writer;
    if (endless)
        writer.emplace(text);
    Line line;
    line.arguments = {u"--width"_s, u"120"_s,    u"--height"_s, u"190"_s,      u"--format"_s,
                      u"proof"_s,   u"--text"_s, text,          u"--output"_s, text + u".pdf"_s};
    std::vector<Run> runs;
    runs.emplace_back(line, m_environment);
    finish(runs);
    const Run &run = runs.front();
    qInfo("%.1f s, %.1f s of CPU time, %ld MB at most", double(run.clock.elapsed()) / 1000,
          seconds(run.usage.ru_utime) + seconds(run.usage.ru_stime), run.usage.ru_maxrss / 1024);
    const QString wrong = broken(run);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong + u"\n    paginor "_s + shown(line)));
}

PAGINOR_TEST_MAIN_CORE(TestRandomCommandLines)
#include "tst_randomcommandlines.moc"
