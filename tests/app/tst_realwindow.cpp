// Starts the real program on the X display this test runs on (its own Xvfb, see
// CMakeLists.txt), waits for the main window to be mapped, checks its caption, client size
// and window class (what task bars and desktop entries match it by), then closes it as a
// window manager would and expects a clean exit. Where the build installs the program into
// a scratch root, the installed copy is started too.

#include <QProcess>
#include <QTest>

#include "TestSupport.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <functional>

using namespace Qt::StringLiterals;

class TestRealWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsShowsAndEndsCleanly_data();
    void startsShowsAndEndsCleanly();
};

static const char kCaption[] = "Paginor [Satzspiegelberechnung n. Paginor de Lunvercott und Dravenholt]";

static QString nameOf(Display *display, Window window)
{
    XTextProperty property;
    if (!XGetWMName(display, window, &property) || !property.value)
        return {};
    const QString name = QString::fromUtf8(reinterpret_cast<const char *>(property.value),
                                           int(property.nitems));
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

void TestRealWindow::startsShowsAndEndsCleanly_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("windowClass");

    const QString built = QStringLiteral(PAGINOR_EXECUTABLE);
    QTest::addRow("built") << built << QStringList() << u"paginor, Paginor"_s;
    // Qt's own options pass the command line on to the window.
    QTest::addRow("built, with Qt's -name")
        << built << QStringList{u"-name"_s, u"satz"_s} << u"satz, Paginor"_s;
#ifdef PAGINOR_INSTALLED_EXECUTABLE
    QTest::addRow("installed") << QStringLiteral(PAGINOR_INSTALLED_EXECUTABLE) << QStringList()
                               << u"paginor, Paginor"_s;
#endif
}

void TestRealWindow::startsShowsAndEndsCleanly()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, windowClass);

    Display *display = XOpenDisplay(nullptr);
    if (!display)
        QSKIP("no X display; run through the CMake test, which starts Xvfb");

    QProcess paginor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    paginor.setProcessEnvironment(environment);
    paginor.setProcessChannelMode(QProcess::ForwardedChannels);
    paginor.start(program, arguments);
    QVERIFY(paginor.waitForStarted());

    const QString caption = QString::fromUtf8(kCaption);
    Window window = 0;
    XWindowAttributes attributes{};
    QTRY_VERIFY_WITH_TIMEOUT((window = findWindow(display, DefaultRootWindow(display), caption)) &&
                                 XGetWindowAttributes(display, window, &attributes) &&
                                 attributes.map_state == IsViewable,
                             20000);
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

    QVERIFY(paginor.waitForFinished(20000));
    QCOMPARE(paginor.exitStatus(), QProcess::NormalExit);
    QCOMPARE(paginor.exitCode(), 0);
    XCloseDisplay(display);
}

PAGINOR_TEST_MAIN_CORE(TestRealWindow)
#include "tst_realwindow.moc"
