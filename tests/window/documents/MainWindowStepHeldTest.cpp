// A part opened from its STEP file is held by that file until it is edited: leaving the
// window or the part's tab asks nothing about it, the study workspaces take the file as
// it is and no export writes over it. Once edited, the questions speak of its edits,
// never of a part that no file holds.

#include "KeskTest.h"

#include "DirectTestKit.h"

#include "engine/EngineSession.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ExportFamily.h"
#include "window/part/HandChainFamily.h"
#include "window/MainWindow.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/chrome/ToolRowsFamily.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

QByteArray StepHeldBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Cancels every message box that comes up while owner lives, keeping its text and its
// informative text.
void StepHeldKeepBoxes(QObject* owner, QStringList* said) {
  auto* poll = new QTimer(owner);
  QObject::connect(poll, &QTimer::timeout, poll, [said] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    *said << box->text() + " | " + box->informativeText();
    box->reject();
  });
  poll->start(10);
}

// A STEP file the kernel wrote, alone in a folder of its own as a file from elsewhere is.
QString StepHeldWriteStep(const QTemporaryDir& dir) {
  MainWindow maker;
  maker.nobodyHere = true;
  if (!DirectTestKit::OpenBox(maker, dir)) return QString();
  QString written;
  maker.exporter().ExportHandPart([&written](const QString& path) { written = path; });
  if (!QTest::qWaitFor([&written] { return !written.isEmpty(); }, 20000)) return QString();
  const QString folder = dir.filePath("elsewhere");
  const QString step = QDir(folder).filePath("plate.step");
  if (!QDir().mkpath(folder) || !QFile::copy(written, step)) return QString();
  return step;
}

}  // namespace

class MainWindowStepHeldTest : public QObject {
  Q_OBJECT

 private slots:
  void aPartOpenedFromItsStepIsThatFileUntilEdited_data() {
    QTest::addColumn<bool>("edited");
    QTest::newRow("unedited") << false;
    QTest::newRow("edited") << true;
  }
  void aPartOpenedFromItsStepIsThatFileUntilEdited() {
    QFETCH(bool, edited);
    QTemporaryDir dir;
    const QString step = StepHeldWriteStep(dir);
    QVERIFY(!step.isEmpty());
    const QByteArray bytes = StepHeldBytes(step);

    MainWindow window;
    QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
    QString why;
    QVERIFY2(window.projectLife().OpenPart(step, why), qPrintable(why));
    QVERIFY(loaded.wait(120000));
    QVERIFY(DirectTestKit::Settled(window));
    QCOMPARE(window.exporter().HandFileNow(), step);
    if (edited) {
      MainWindow* w = &window;
      window.handChain().AskHandEdit(QJsonObject{{"op", "part.set"}, {"address", "name"}, {"value", "edited"}},
                                     [w](const QJsonObject&) { w->handChain().AskPartSpec({}); });
      QTRY_COMPARE_WITH_TIMEOUT(window.partInHand.spec.value("name").toString(), QStringLiteral("edited"), 60000);
      QVERIFY(DirectTestKit::Settled(window));
    }
    QCOMPARE(window.HandUnwritten(), edited);
    QString unexported;
    QCOMPARE(window.toolRows().CallService("HandPartUnexported", {}, unexported), edited);

    QStringList boxes;
    StepHeldKeepBoxes(&window, &boxes);
    QCOMPARE(window.projectLife().KeepWorkFirst(), !edited);
    QCOMPARE(window.docs().CloseDocument(window.docs().CurrentDocument(), why, false), !edited);
    if (!edited) {
      QCOMPARE(boxes, QStringList());
      QCOMPARE(StepHeldBytes(step), bytes);
      return;
    }
    QCOMPARE(boxes.size(), 2);
    QVERIFY2(boxes[0].endsWith("\nplate has edits that plate.step does not hold yet; Save writes them."),
             qPrintable(boxes[0]));
    QCOMPARE(boxes[1], QStringLiteral("Unsaved edits on plate | plate has edits since it was opened that no file holds "
                                      "yet. Save writes the part and its spec to their files; Discard closes the tab "
                                      "without saving."));
    QVERIFY2(!boxes.join("\n").contains("no file holds it"), qPrintable(boxes.join("\n")));
  }

  // A study's face task exports the part before it takes the faces: a part that is its
  // STEP file as it stands is handed over as that file, which is not written again.
  void anUneditedStepIsHandedOverAsItIs() {
    QTemporaryDir dir;
    const QString step = StepHeldWriteStep(dir);
    QVERIFY(!step.isEmpty());
    const QByteArray bytes = StepHeldBytes(step);
    MainWindow window;
    window.nobodyHere = true;
    QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
    QString why;
    QVERIFY2(window.projectLife().OpenPart(step, why), qPrintable(why));
    QVERIFY(loaded.wait(120000));
    QVERIFY(DirectTestKit::Settled(window));
    QStringList handed;
    window.exporter().ExportHandPart([&handed](const QString& path) { handed << path; });
    QCOMPARE(handed, QStringList{step});
    QCOMPARE(window.lastMessage,
             QStringLiteral("plate.step is up to date, so it was not written again"));
    QVERIFY(DirectTestKit::Settled(window));
    QCOMPARE(StepHeldBytes(step), bytes);
    QVERIFY(!QFile::exists(QDir(QFileInfo(step).absolutePath()).filePath("plate.cadspec.json")));
  }
};

KESK_GL_TEST(MainWindowStepHeldTest)
#include "MainWindowStepHeldTest.moc"
