// Starts the real program on an X server of the test's own, waits for the main window to
// be mapped, checks its caption, client size and window class (what task bars and desktop
// entries match it by), then closes it as a window manager would and expects a clean exit
// with nothing said on the way. Where the build installs the program into a scratch root,
// the installed copy is started too.

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <functional>

using namespace Qt::StringLiterals;

static const char kCaption[] =
    "Paginor [Satzspiegelberechnung n. Paginor de Lunvercott und Dravenholt]";
// Only a failing run waits this long; a busy machine may take many seconds for each step.
constexpr int kPatience = 60000;

// Xvfb on the first display number free at the time: it takes the number itself and names
// it on standard output, so test runs side by side never reach for the same one.
class VirtualScreen
{
public:
    bool start(QString *error)
    {
        m_server.start(QStringLiteral(XVFB), {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s,
                                              u"1024x768x24"_s, u"-nolisten"_s, u"tcp"_s});
        QDeadlineTimer deadline(kPatience);
        while (!m_server.canReadLine() && m_server.state() != QProcess::NotRunning &&
               !deadline.hasExpired())
            m_server.waitForReadyRead(int(deadline.remainingTime()));
        if (m_server.canReadLine())
            m_name = u":"_s + QString::fromLatin1(m_server.readLine().trimmed());
        if (!m_name.isEmpty())
            m_display = XOpenDisplay(m_name.toLocal8Bit().constData());
        if (!m_display)
            *error = u"Xvfb did not start: "_s + m_server.errorString() + u'\n' +
                     QString::fromLocal8Bit(m_server.readAllStandardError());
        return m_display;
    }
    ~VirtualScreen()
    {
        if (m_display)
            XCloseDisplay(m_display);
        m_server.terminate();
        m_server.waitForFinished(kPatience);
    }

    Display *display() const { return m_display; }
    QString name() const { return m_name; }

private:
    QProcess m_server;
    QString m_name;
    Display *m_display = nullptr;
};

class TestRealWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void startsShowsAndEndsCleanly_data();
    void startsShowsAndEndsCleanly();

private:
    VirtualScreen m_screen;
    QTemporaryDir m_runtimeDirectory;
};

static QString nameOf(Display *display, Window window)
{
    XTextProperty property;
    if (!XGetWMName(display, window, &property) || !property.value)
        return {};
    const QString name =
        QString::fromUtf8(reinterpret_cast<const char *>(property.value), int(property.nitems));
    XFree(property.value);
    return name;
}

static Window findWindow(Display *display, Window root, const QString &caption)
{
    Window rootReturn, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i)
        found = nameOf(display, children[i]) == caption ? children[i]
                                                        : findWindow(display, children[i], caption);
    if (children)
        XFree(children);
    return found;
}

// WM_CLASS as "instance, class".
static QString classOf(Display *display, Window window)
{
    XClassHint hint{};
    if (!XGetClassHint(display, window, &hint))
        return {};
    const QString name =
        QString::fromLatin1(hint.res_name) + u", "_s + QString::fromLatin1(hint.res_class);
    XFree(hint.res_name);
    XFree(hint.res_class);
    return name;
}

void TestRealWindow::initTestCase()
{
    if (QStringLiteral(XVFB).isEmpty())
        QSKIP("Xvfb was not found when the build was configured");
    QString error;
    QVERIFY2(m_screen.start(&error), qPrintable(error));
    QVERIFY(m_runtimeDirectory.isValid());
}

void TestRealWindow::startsShowsAndEndsCleanly_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("session"); // a login session's runtime directory is set
    QTest::addColumn<QString>("windowClass");

    const QString built = QStringLiteral(PAGINOR_EXECUTABLE);
    QTest::addRow("built") << built << QStringList() << true << u"paginor, Paginor"_s;
    // Qt's notice about the missing runtime directory is of no use to the user.
    QTest::addRow("built, without a login session")
        << built << QStringList() << false << u"paginor, Paginor"_s;
    // Qt's own options pass the command line on to the window.
    QTest::addRow("built, with Qt's -name")
        << built << QStringList{u"-name"_s, u"satz"_s} << true << u"satz, Paginor"_s;
#ifdef PAGINOR_INSTALLED_EXECUTABLE
    QTest::addRow("installed") << QStringLiteral(PAGINOR_INSTALLED_EXECUTABLE) << QStringList()
                               << true << u"paginor, Paginor"_s;
#endif
}

void TestRealWindow::startsShowsAndEndsCleanly()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(bool, session);
    QFETCH(QString, windowClass);
    Display *display = m_screen.display();

    QProcess paginor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"WAYLAND_DISPLAY"_s);
    environment.insert(u"DISPLAY"_s, m_screen.name());
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    if (session)
        environment.insert(u"XDG_RUNTIME_DIR"_s, m_runtimeDirectory.path());
    else
        environment.remove(u"XDG_RUNTIME_DIR"_s);
    paginor.setProcessEnvironment(environment);
    paginor.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    paginor.start(program, arguments);
    QVERIFY(paginor.waitForStarted(kPatience));

    const QString caption = QString::fromUtf8(kCaption);
    Window window = 0;
    XWindowAttributes attributes{};
    QTRY_VERIFY_WITH_TIMEOUT((window = findWindow(display, DefaultRootWindow(display), caption)) &&
                                 XGetWindowAttributes(display, window, &attributes) &&
                                 attributes.map_state == IsViewable,
                             kPatience);
    QCOMPARE(QSize(attributes.width, attributes.height), QSize(626, 703));
    QCOMPARE(classOf(display, window), windowClass);

    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &close);
    XFlush(display);

    QVERIFY(paginor.waitForFinished(kPatience));
    QCOMPARE(paginor.exitStatus(), QProcess::NormalExit);
    QCOMPARE(paginor.exitCode(), 0);
    QCOMPARE(QString::fromLocal8Bit(paginor.readAllStandardError()), QString());
}

PAGINOR_TEST_MAIN_CORE(TestRealWindow)
#include "tst_realwindow.moc"
