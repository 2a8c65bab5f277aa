// The installed files as a desktop and a package manager see them: the layout under a
// scratch root, the freedesktop validators, the one application id and the one licence in
// every file, the installed program answering without a display, and the Debian package
// holding exactly the installation with the dependencies it needs, with nothing lintian
// faults. What needs a tool the build did not find is skipped.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString root = QStringLiteral(PAGINOR_DESTDIR);
const QString appId = QStringLiteral(PAGINOR_APP_ID);
const QList<int> iconSizes = {16, 24, 32, 48, 64, 128, 256};
// Absolute: where `cmake --install --prefix /usr` puts them.
const QString coreLibrary = QStringLiteral(PAGINOR_LIBDIR) + u"/paginor/libpaginor-core.so"_s;
const QString platformLibrary =
    QStringLiteral(PAGINOR_LIBDIR) + u"/paginor/libpaginor-platform.so"_s;
const QString windowModule = QStringLiteral(PAGINOR_LIBDIR) + u"/paginor/paginor-window.so"_s;
const QString drawingModule = QStringLiteral(PAGINOR_LIBDIR) + u"/paginor/paginor-drawing.so"_s;
const QString exportModule = QStringLiteral(PAGINOR_LIBDIR) + u"/paginor/paginor-export.so"_s;

QString installed(const QString &path)
{
    return root + u"/usr/"_s + path;
}

QString iconPath(int size)
{
    return u"share/icons/hicolor/%1x%1/apps/%2.png"_s.arg(size).arg(appId);
}

struct Run
{
    int exitCode = -1;
    QString output;
};

enum class Output { Both, ErrorsOnly };

Run run(const QString &program, const QStringList &arguments, Output kept = Output::Both)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
        environment.remove(name);
    process.setProcessEnvironment(environment);
    if (kept == Output::Both)
        process.setProcessChannelMode(QProcess::MergedChannels);
    else
        process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    Run result;
    if (process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    result.output = QString::fromUtf8(kept == Output::Both ? process.readAll()
                                                           : process.readAllStandardError());
    return result;
}

QStringList filesUnder(const QString &directory)
{
    QStringList files;
    for (QDirIterator it(directory, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files.append(QDir(directory).relativeFilePath(it.next()));
    files.sort();
    return files;
}

// The value of `key` in a "Key: value" or "Key=value" listing.
QString field(const QString &text, const QString &key, QChar separator)
{
    const QRegularExpression line(u"^\\s*"_s + QRegularExpression::escape(key) + u"\\s*"_s +
                                      QRegularExpression::escape(QString(separator)) +
                                      u"\\s*(.*)$"_s,
                                  QRegularExpression::MultilineOption);
    return line.match(text).captured(1).trimmed();
}

QString contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString uncompressed(const QString &path)
{
    const Run r = run(QStringLiteral(GZIP), {u"-dc"_s, path});
    return r.exitCode == 0 ? r.output : QString();
}

} // namespace

class TestInstallation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void filesLandWherePackagersExpectThem();
    void validatorsFindNothingToSay_data();
    void validatorsFindNothingToSay();
    void everyFileNamesTheSameApplication();
    void everyFileNamesTheSameLicence_data();
    void everyFileNamesTheSameLicence();
    void installedProgramAnswersWithoutADisplay();
    void onlyTheModulesLoadTheirLibraries_data();
    void onlyTheModulesLoadTheirLibraries();
    void packageHoldsTheInstallationAndItsDependencies();
    void lintianFindsNoFault();

private:
    QTemporaryDir m_scratch;
    QString m_package;     // the .deb, once built
    QString m_cpackOutput; // what CPack said, shown where no package came out
};

// The package, built once from this build tree as `./dev package` builds it from its own.
void TestInstallation::initTestCase()
{
    if (!CAN_PACKAGE)
        return;
    QVERIFY(m_scratch.isValid());
    const Run cpack =
        run(QStringLiteral(CPACK),
            {u"--config"_s, QStringLiteral(PAGINOR_BUILD_DIR) + u"/CPackConfig.cmake"_s, u"-B"_s,
             m_scratch.path()});
    m_cpackOutput = cpack.output;
    const Run architecture = run(u"dpkg"_s, {u"--print-architecture"_s});
    const QString package = m_scratch.filePath(u"paginor_%1_%2.deb"_s.arg(
        QStringLiteral(PAGINOR_PACKAGE_VERSION), architecture.output.trimmed()));
    if (cpack.exitCode == 0 && QFileInfo::exists(package))
        m_package = package;
}

void TestInstallation::filesLandWherePackagersExpectThem()
{
    QStringList expected = {
        u"usr/bin/paginor"_s,
        coreLibrary.mid(1),
        platformLibrary.mid(1),
        windowModule.mid(1),
        drawingModule.mid(1),
        exportModule.mid(1),
        u"usr/share/applications/%1.desktop"_s.arg(appId),
        u"usr/share/metainfo/%1.metainfo.xml"_s.arg(appId),
        u"usr/share/man/man1/paginor.1.gz"_s,
        u"usr/share/man/de/man1/paginor.1.gz"_s,
        u"usr/share/doc/paginor/copyright"_s,
        u"usr/share/doc/paginor/changelog.Debian.gz"_s,
        u"usr/share/lintian/overrides/paginor"_s,
    };
    for (const int size : iconSizes)
        expected.append(u"usr/"_s + iconPath(size));
    expected.sort();
    QCOMPARE(filesUnder(root), expected);

    QVERIFY(QFileInfo(installed(u"bin/paginor"_s)).isExecutable());
    for (const int size : iconSizes)
        QCOMPARE(QImage(installed(iconPath(size))).size(), QSize(size, size));
}

void TestInstallation::validatorsFindNothingToSay_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("silent");   // says nothing at all when content
    QTest::addColumn<bool>("document"); // writes its document to standard output

    const QString desktop = installed(u"share/applications/%1.desktop"_s.arg(appId));
    const QString metainfo = installed(u"share/metainfo/%1.metainfo.xml"_s.arg(appId));
    QTest::addRow("desktop entry")
        << QStringLiteral(DESKTOP_FILE_VALIDATE) << QStringList{desktop} << true << false;
    QTest::addRow("AppStream file")
        << QStringLiteral(APPSTREAMCLI) << QStringList{u"validate"_s, u"--no-net"_s, metainfo}
        << false << false;
    // The whole tree: the launchable's desktop entry and the icons must be there too.
    QTest::addRow("AppStream tree")
        << QStringLiteral(APPSTREAMCLI) << QStringList{u"validate-tree"_s, u"--no-net"_s, root}
        << false << false;
    for (const QString &page : {u"man1/paginor.1.gz"_s, u"de/man1/paginor.1.gz"_s})
        QTest::addRow("manual page %s", qPrintable(page))
            << QStringLiteral(MAN)
            << QStringList{u"--warnings"_s, u"-l"_s, installed(u"share/man/"_s + page)} << true
            << true;
}

// AppStream's infos pass (the developer tag is newer than Debian 12's validator); its
// errors and warnings fail, as does any word from the other two.
void TestInstallation::validatorsFindNothingToSay()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(bool, silent);
    QFETCH(bool, document);
    if (program.isEmpty())
        QSKIP("this validator was not found when the build was configured");

    const Run r = run(program, arguments, document ? Output::ErrorsOnly : Output::Both);
    QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    if (silent)
        QCOMPARE(r.output, QString());
    else
        QVERIFY2(!QRegularExpression(u"^[EW]: "_s, QRegularExpression::MultilineOption)
                      .match(r.output)
                      .hasMatch(),
                 qPrintable(r.output));
}

void TestInstallation::everyFileNamesTheSameApplication()
{
    const QString desktop = contents(installed(u"share/applications/%1.desktop"_s.arg(appId)));
    QCOMPARE(field(desktop, u"Name"_s, u'='), u"Paginor"_s);
    QCOMPARE(field(desktop, u"Exec"_s, u'='), u"paginor"_s);
    QCOMPARE(field(desktop, u"Icon"_s, u'='), appId);
    QCOMPARE(field(desktop, u"StartupWMClass"_s, u'='), u"Paginor"_s);

    const QString metainfo = contents(installed(u"share/metainfo/%1.metainfo.xml"_s.arg(appId)));
    QVERIFY(metainfo.contains(u"<id>%1</id>"_s.arg(appId)));
    QVERIFY(
        metainfo.contains(u"<launchable type=\"desktop-id\">%1.desktop</launchable>"_s.arg(appId)));
    QVERIFY(metainfo.contains(u"<binary>paginor</binary>"_s));
    QVERIFY(metainfo.contains(u"<release version=\"%1\""_s.arg(QStringLiteral(PAGINOR_VERSION))));

    for (const QString &page : {u"man1/paginor.1.gz"_s, u"de/man1/paginor.1.gz"_s}) {
        const QString manual = uncompressed(installed(u"share/man/"_s + page));
        QVERIFY2(manual.contains(u"\"Paginor %1\""_s.arg(QStringLiteral(PAGINOR_VERSION))),
                 qPrintable(page));
    }
    const QString changelog = uncompressed(installed(u"share/doc/paginor/changelog.Debian.gz"_s));
    QVERIFY2(changelog.startsWith(u"paginor (%1) "_s.arg(QStringLiteral(PAGINOR_PACKAGE_VERSION))),
             qPrintable(changelog));
}

void TestInstallation::everyFileNamesTheSameLicence_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("naming"); // how the file names the licence, %1 for its id
    QTest::addColumn<bool>("pointsToText");

    QTest::addRow("LICENSE in the sources") << QStringLiteral(PAGINOR_SOURCE_DIR) + u"/LICENSE"_s
                                            << u"SPDX-License-Identifier: %1\n"_s << true;
    QTest::addRow("Debian copyright file")
        << installed(u"share/doc/paginor/copyright"_s) << u"\nLicense: %1\n"_s << true;
    QTest::addRow("AppStream file") << installed(u"share/metainfo/%1.metainfo.xml"_s.arg(appId))
                                    << u"<project_license>%1</project_license>"_s << false;
}

void TestInstallation::everyFileNamesTheSameLicence()
{
    QFETCH(QString, file);
    QFETCH(QString, naming);
    QFETCH(bool, pointsToText);

    const QString text = contents(file);
    QVERIFY2(text.contains(naming.arg(u"GPL-3.0-or-later"_s)), qPrintable(text));
    // The licence text is on every Debian system; no file carries a copy.
    QCOMPARE(text.contains(u"/usr/share/common-licenses/GPL-3"_s), pointsToText);
}

void TestInstallation::installedProgramAnswersWithoutADisplay()
{
    const Run r = run(installed(u"bin/paginor"_s), {u"--version"_s});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.output, u"Paginor "_s + QStringLiteral(PAGINOR_VERSION) + u'\n');
}

void TestInstallation::onlyTheModulesLoadTheirLibraries_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("moduleLibraries");

    QTest::addRow("program") << installed(u"bin/paginor"_s) << QStringList();
    QTest::addRow("core library") << root + coreLibrary << QStringList();
    QTest::addRow("platform library")
        << root + platformLibrary << QStringList{u"libQt6Gui.so.6"_s, u"libQt6Widgets.so.6"_s};
    QTest::addRow("window module")
        << root + windowModule
        << QStringList{u"libQt6Gui.so.6"_s, u"libQt6Widgets.so.6"_s, u"libQt6PrintSupport.so.6"_s};
    QTest::addRow("drawing module")
        << root + drawingModule << QStringList{u"libcairo.so.2"_s, u"libqpdf.so.29"_s};
    // The export dialog never prints.
    QTest::addRow("export module")
        << root + exportModule << QStringList{u"libQt6Gui.so.6"_s, u"libQt6Widgets.so.6"_s};
}

// A run that only prints must not pay for loading Qt's GUI, nor one without a PDF for cairo
// and qpdf: the program itself and the core library it links use Qt Core alone; the program
// loads the window module when a start asks for the window, the drawing module (cairo and
// qpdf, no Qt Gui) when a run asks for a PDF.
void TestInstallation::onlyTheModulesLoadTheirLibraries()
{
    QFETCH(QString, file);
    QFETCH(QStringList, moduleLibraries);

    const Run r = run(QStringLiteral(READELF), {u"--dynamic"_s, file});
    QCOMPARE(r.exitCode, 0);
    QStringList needed;
    static const QRegularExpression neededEntry(u"\\(NEEDED\\).*\\[(.*)\\]"_s);
    for (auto it = neededEntry.globalMatch(r.output); it.hasNext();)
        needed.append(it.next().captured(1));
    QVERIFY2(needed.contains(u"libQt6Core.so.6"_s), qPrintable(needed.join(u' ')));
    for (const QString &library :
         {u"libQt6Gui.so.6"_s, u"libQt6Widgets.so.6"_s, u"libQt6PrintSupport.so.6"_s,
          u"libcairo.so.2"_s, u"libqpdf.so.29"_s})
        QVERIFY2(needed.contains(library) == moduleLibraries.contains(library),
                 qPrintable(needed.join(u' ')));
}

void TestInstallation::packageHoldsTheInstallationAndItsDependencies()
{
    if (!CAN_PACKAGE)
        QSKIP("dpkg-shlibdeps or file was not found when the build was configured");
    QVERIFY2(!m_package.isEmpty(), qPrintable(m_cpackOutput));

    const Run info = run(QStringLiteral(DPKG_DEB), {u"--info"_s, m_package});
    QCOMPARE(info.exitCode, 0);
    QCOMPARE(field(info.output, u"Package"_s, u':'), u"paginor"_s);
    QCOMPARE(field(info.output, u"Version"_s, u':'), QStringLiteral(PAGINOR_PACKAGE_VERSION));
    QCOMPARE(field(info.output, u"Section"_s, u':'), u"graphics"_s);
    QCOMPARE(field(info.output, u"Recommends"_s, u':'), u"qt6-translations-l10n"_s);
    QVERIFY(field(info.output, u"Maintainer"_s, u':').contains(u'@'));
    QVERIFY(!field(info.output, u"Description"_s, u':').isEmpty());
    const QStringList depends = field(info.output, u"Depends"_s, u':').split(u", "_s);
    QVERIFY2(depends.contains(u"fonts-liberation2"_s), qPrintable(info.output));
    // Found in the binary by dpkg-shlibdeps, with the versions it needs.
    for (const QString &library :
         {u"libqt6widgets6"_s, u"libqt6printsupport6"_s, u"libjpeg62-turbo"_s, u"libcairo2"_s,
          u"libqpdf29"_s, u"libacl1"_s, u"libc6"_s}) {
        const bool found = std::any_of(depends.begin(), depends.end(), [&](const QString &d) {
            return d.startsWith(library + u" (>"_s); // >= or >>
        });
        QVERIFY2(found, qPrintable(library + u" missing from: "_s + depends.join(u", "_s)));
    }

    const Run listing = run(QStringLiteral(DPKG_DEB), {u"--contents"_s, m_package});
    QCOMPARE(listing.exitCode, 0);
    QStringList packaged;
    for (const QString &line : listing.output.split(u'\n', Qt::SkipEmptyParts))
        if (line.startsWith(u'-'))
            packaged.append(line.section(u' ', -1).mid(2)); // "./usr/…" without "./"
    packaged.sort();
    QCOMPARE(packaged, filesUnder(root));
}

// Errors and warnings fail; informational tags (this build is not hardened as the package
// preset's is, the compiler's .comment section) pass and go to the test's log.
void TestInstallation::lintianFindsNoFault()
{
    if (QStringLiteral(LINTIAN).isEmpty())
        QSKIP("lintian was not found when the build was configured");
    if (!CAN_PACKAGE)
        QSKIP("dpkg-shlibdeps or file was not found when the build was configured");
    QVERIFY2(!m_package.isEmpty(), qPrintable(m_cpackOutput));

    const Run lintian = run(QStringLiteral(LINTIAN),
                            {u"--fail-on"_s, u"error,warning"_s, u"--display-info"_s, m_package});
    QVERIFY2(lintian.exitCode == 0, qPrintable(lintian.output));
    qInfo("%s", qPrintable(lintian.output.trimmed()));
}

PAGINOR_TEST_MAIN_CORE(TestInstallation)
#include "tst_installation.moc"
