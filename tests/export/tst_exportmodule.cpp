// The window loads the export module only when its menu item is chosen: not at start-up, not
// with a calculation. Chosen, the item opens the dialog on the window's page.

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "Application.h"
#include "ExportModule.h"
#include "FormFixture.h"
#include "TestSupport.h"

using namespace Qt::StringLiterals;

namespace {

bool exportModuleMapped()
{
    QFile maps(u"/proc/self/maps"_s);
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("paginor-export.so");
}

} // namespace

class TestExportModule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadedWhenTheItemIsChosen();
};

void TestExportModule::loadedWhenTheItemIsChosen()
{
    Testing::FormFixture f;
    f.form->exportOpener = [](const Window::ExportPage &page, QWidget *parent) {
        showExportDialog(QStringLiteral(PAGINOR_EXPORT_MODULE), page, parent);
    };
    QVERIFY(!exportModuleMapped());
    f.enterSides(u"148,5"_s, u"210"_s);
    f.calculate();
    QVERIFY(!exportModuleMapped());

    // The dialog runs modally: once it is up it is read and closed with Escape.
    QString title, commandLine;
    QWidget *parent = nullptr;
    QTimer watch;
    connect(&watch, &QTimer::timeout, &watch, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        title = dialog->windowTitle();
        parent = dialog->parentWidget();
        if (auto *line = dialog->findChild<QLineEdit *>(u"commandLine"_s))
            commandLine = line->text();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    watch.start(20);
    const QPoint at(300, 300);
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, f.form->mapToGlobal(at));
    QApplication::sendEvent(f.form.get(), &rightClick);
    QMenu *menu = f.form->PopupMenu1;
    QVERIFY(menu->isVisible());
    menu->setActiveAction(f.form->Satzspiegelexportieren1);
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_VERIFY(!title.isEmpty());
    watch.stop();

    QVERIFY(exportModuleMapped());
    QCOMPARE(title, u"Satzspiegel exportieren"_s);
    QCOMPARE(parent, f.form.get());
    QCOMPARE(commandLine,
             u"paginor --width 148,5 --height 210 --construction paginor --format pdf"_s);
    QVERIFY(f.dialogs.messages.isEmpty());
}

PAGINOR_TEST_MAIN_WIDGETS(TestExportModule)
#include "tst_exportmodule.moc"
