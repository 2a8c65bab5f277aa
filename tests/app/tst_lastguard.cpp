// The last guard of the command line and of the modules' entries: whatever was thrown, one
// German line and exit status 1, never the C++ runtime's English.

#include <QTest>

#include "CommandLine.h"
#include "Failure.h"
#include "TestSupport.h"

#include <new>
#include <stdexcept>

using namespace Qt::StringLiterals;

// Throws one value per row and takes it in a catch-all handler, where
// CommandLine::failedWithCurrentException must turn it into a decision: a German line for standard
// error, nothing for standard output, exit status Failure. The number in each data row picks the
// throw in the test's switch, so a new row needs a new case there, or it falls to the default and
// throws an int.
class TestLastGuard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saysWhatWasThrownInGerman_data();
    void saysWhatWasThrownInGerman();
};

void TestLastGuard::saysWhatWasThrownInGerman_data()
{
    QTest::addColumn<int>("what");
    QTest::addColumn<QString>("standardError");
    QTest::addRow("arithmetic failure") << 0 << u"paginor: Gleitkommadivision durch Null.\n"_s;
    QTest::addRow("out of memory") << 1 << u"paginor: Zu wenig Arbeitsspeicher.\n"_s;
    QTest::addRow("runtime error in English") << 2 << u"paginor: Unbekannter Fehler.\n"_s;
    QTest::addRow("no exception class") << 3 << u"paginor: Unbekannter Fehler.\n"_s;
}

void TestLastGuard::saysWhatWasThrownInGerman()
{
    QFETCH(int, what);
    CommandLine::Decision decision;
    try {
        switch (what) {
        case 0:
            throw Geometry::ArithmeticFailure(Geometry::ArithmeticFailure::Kind::DivisionByZero);
        case 1:
            throw std::bad_alloc();
        case 2:
            throw std::length_error("basic_string::_M_create");
        default:
            throw 42;
        }
    } catch (...) {
        // The call must stay inside the handler: it takes no argument, so the exception reaches it
        // only as the one being handled.
        decision = CommandLine::failedWithCurrentException();
    }
    QTEST(decision.standardError, "standardError");
    QCOMPARE(decision.standardOutput, QByteArray());
    QCOMPARE(decision.exitStatus, CommandLine::ExitStatus::Failure);
}

PAGINOR_TEST_MAIN_CORE(TestLastGuard)
#include "tst_lastguard.moc"
