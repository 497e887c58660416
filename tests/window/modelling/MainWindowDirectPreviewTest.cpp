#include "KeskTest.h"
#include "StandinBoxes.h"

#include "engine/EngineSession.h"
#include "window/part/HandChainFamily.h"
#include "window/MainWindow.h"
#include "window/modelling/MeasureFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/modelling/PreviewTool.h"
#include "window/part/StepsFamily.h"

#include <QDialog>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFormLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

class PreviewEnv {
 public:
  PreviewEnv(const char* name, const QByteArray& value) : name(name) { qputenv(name, value); }
  ~PreviewEnv() { qunsetenv(name); }
  PreviewEnv(const PreviewEnv&) = delete;
  PreviewEnv& operator=(const PreviewEnv&) = delete;

 private:
  const char* name;
};

const QJsonObject kPreviewSpec{{"name", "block"},
                               {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}}};

bool OpenPreviewBlock(MainWindow& window, const QTemporaryDir& folder) {
  const QString path = folder.filePath("block.cadspec.json");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(QJsonDocument(kPreviewSpec).toJson());
  file.close();
  QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
  window.partSession().HandmakePart(path);
  return loaded.wait(120000) && window.session && window.session->alive;
}

// The requests the stand-in took, without their ids.
QList<QJsonObject> PreviewRequests(const QString& log) {
  QList<QJsonObject> out;
  QFile file(log);
  if (!file.open(QIODevice::ReadOnly)) return out;
  for (const QByteArray& line : file.readAll().split('\n')) {
    if (line.trimmed().isEmpty()) continue;
    QJsonObject request = QJsonDocument::fromJson(line).object();
    request.remove("id");
    out << request;
  }
  return out;
}

// The radii of the edited previews asked, in order.
QList<double> PreviewRadii(const QString& log) {
  QList<double> radii;
  for (const QJsonObject& request : PreviewRequests(log)) {
    const QJsonObject edit = request.value("edit").toObject();
    if (request.value("op").toString() == "part.preview" && !edit.isEmpty())
      radii << edit.value("node").toObject().value("radiusMm").toDouble();
  }
  return radii;
}

// A tool for the tests: one radius, previewing a fillet wrapped round the node at an
// address; its send step keeps the machinery's protocol.
struct PreviewProbe {
  std::shared_ptr<PreviewTool> tool;
  QDoubleSpinBox* radius = nullptr;
  std::shared_ptr<QList<int>> taken = std::make_shared<QList<int>>();
};

PreviewProbe OpenPreviewProbe(MainWindow& window, const QString& address) {
  PreviewProbe probe;
  probe.tool = window.measure().OpenPreviewTool("Probe", 360);
  const std::shared_ptr<PreviewTool> tool = probe.tool;
  probe.radius = new QDoubleSpinBox(tool->dialog);
  probe.radius->setValue(1);
  tool->form->addRow("Radius", probe.radius);
  window.measure().AddPreviewReport(tool, "probe");
  window.measure().AddPreviewButtons(tool, "probe");
  QDoubleSpinBox* radius = probe.radius;
  const std::shared_ptr<QList<int>> taken = probe.taken;
  MainWindow* w = &window;
  QObject::connect(radius, &QDoubleSpinBox::valueChanged, tool->dialog,
                   [w, tool] { w->measure().PreviewToolChanged(tool); });
  QObject::connect(tool->timer, &QTimer::timeout, tool->dialog, [w, tool, radius, address, taken] {
    if (tool->closed || tool->waiting) return;
    if (!w->measure().PreviewToolCurrent(tool)) {
      tool->report->setPlainText("Active part changed - close and reopen this tool");
      return;
    }
    tool->waiting = true;
    const qint32 sent = tool->sequence;
    const QJsonObject node{{"kind", "fillet"}, {"radiusMm", radius->value()}, {"of", QJsonObject{{"kind", "$here"}}}};
    tool->session->Ask(
        QJsonObject{
            {"op", "part.preview"},
            {"edit",
             QJsonObject{{"op", "part.node"}, {"how", "wrap"}, {"address", address}, {"node", node}}}},
        [w, tool, sent, taken](const EngineSession::Answer& answer) {
          const int result = w->measure().TakePreviewAnswer(tool, sent, answer);
          if (result == 0) {
            tool->report->setPlainText("Previewed");
            tool->apply->setEnabled(!tool->candidate.isEmpty());
          }
          taken->append(result);
        });
  });
  window.measure().PreviewToolChanged(tool);
  tool->dialog->show();
  return probe;
}

// Waits until every request asked so far has been answered and its answer handled (the
// answers that ask more included), then asks a request of its own and waits for its
// answer: the stand-in has logged everything the act asked, and the settling request
// is the last line of its log.
bool PreviewSettled(MainWindow& window) {
  const bool quiet = QTest::qWaitFor(
      [&window] { return !window.session || (window.session->waiting.isEmpty() && window.session->held.isEmpty()); },
      30000);
  if (!quiet || !window.session) return false;
  // Held by the callback: the session answers it as it ends, also after a wait that
  // gave up and left this frame.
  const auto back = std::make_shared<bool>(false);
  window.session->Ask(QJsonObject{{"op", "part.spec"}}, [back](const EngineSession::Answer&) { *back = true; });
  return QTest::qWaitFor([&back] { return *back; }, 30000);
}

}  // namespace

class MainWindowDirectPreviewTest : public QObject {
  Q_OBJECT

 private slots:
  void PanelIsBuiltAsTheToolsExpect() {
    MainWindow window;
    const auto tool = window.measure().OpenPreviewTool("Move Face", 360);
    window.measure().AddPreviewReport(tool, "move");
    window.measure().AddPreviewButtons(tool, "move");
    QCOMPARE(tool->dialog->windowTitle(), QString("Move Face"));
    QCOMPARE(tool->dialog->windowModality(), Qt::WindowModal);
    QCOMPARE(tool->dialog->minimumWidth(), 360);
    QCOMPARE(tool->report->toPlainText(), QString("Building preview..."));
    QVERIFY(tool->report->isReadOnly());
    QCOMPARE(tool->report->property("handId").toString(), QString("move.report"));
    QCOMPARE(tool->apply->property("handId").toString(), QString("move.apply"));
    QVERIFY(!tool->apply->isDefault() && !tool->apply->autoDefault());
    QVERIFY(tool->timer->isSingleShot());
    QCOMPARE(tool->timer->interval(), 180);
    QVERIFY(tool->session.isNull());
  }

  // A burst of changes sends one request, with the last values.
  void TwoChangesSendOneRequest() {
    // Pins the placeholder box's exact record, which this test is about.
    const StandinBoxes boxes;
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    PreviewEnv logged("KESK_STANDIN_LOG", log.toUtf8());
    MainWindow window;
    QVERIFY(OpenPreviewBlock(window, folder));
    window.measure().previewToolDebounceMs = 30;
    PreviewProbe probe = OpenPreviewProbe(window, "solid");
    probe.radius->setValue(2);
    probe.radius->setValue(3);
    QTRY_COMPARE(*probe.taken, QList<int>{0});
    QVERIFY(PreviewSettled(window));
    QCOMPARE(PreviewRadii(log), QList<double>{3});
    QVERIFY(probe.tool->apply->isEnabled());
    QCOMPARE(probe.tool->candidate.value("solid").toObject().value("radiusMm").toDouble(), 3.0);
  }

  // A change while a preview is on its way: that answer is dropped and the new values
  // are asked for after it.
  void ChangeWhileWaitingDropsTheAnswer() {
    // Pins the placeholder box's exact record, which this test is about.
    const StandinBoxes boxes;
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    PreviewEnv logged("KESK_STANDIN_LOG", log.toUtf8());
    PreviewEnv slow("KESK_STANDIN_ANSWER_MS", "150");
    MainWindow window;
    QVERIFY(OpenPreviewBlock(window, folder));
    window.measure().previewToolDebounceMs = 10;
    PreviewProbe probe = OpenPreviewProbe(window, "solid");
    QTRY_VERIFY(probe.tool->waiting);
    probe.radius->setValue(5);
    QTRY_COMPARE(*probe.taken, (QList<int>{2, 0}));
    QCOMPARE(PreviewRadii(log), (QList<double>{1, 5}));
    QCOMPARE(probe.tool->candidate.value("solid").toObject().value("radiusMm").toDouble(), 5.0);
  }

  void RefusedPreviewLeavesApplyOff() {
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(OpenPreviewBlock(window, folder));
    window.measure().previewToolDebounceMs = 10;
    PreviewProbe probe = OpenPreviewProbe(window, "body");
    QTRY_COMPARE(*probe.taken, QList<int>{1});
    const QString report = probe.tool->report->toPlainText();
    QVERIFY2(report.contains("the spec has no node at body"), qPrintable(report));
    QVERIFY(report.endsWith("\nPrevious shape shown - Apply unavailable"));
    QVERIFY(!probe.tool->apply->isEnabled());
    QCOMPARE(probe.tool->apply->toolTip(), QString("Wait for a successful preview of the current values."));
    QVERIFY(probe.tool->candidate.isEmpty());
  }

  // Cancel draws the part again; Apply loads the candidate, whose own answer draws it,
  // and the edit is written to the part's spec file and built.
  void ApplyAndCancelRedraw_data() {
    QTest::addColumn<bool>("apply");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("cancel") << false << QStringList{"part.preview", "part.spec"};
    QTest::newRow("apply") << true << QStringList{"part.load", "part.spec", "part.preview", "part.export", "part.spec"};
  }
  void ApplyAndCancelRedraw() {
    // Pins the placeholder box's exact record, which this test is about.
    const StandinBoxes boxes;
    QFETCH(bool, apply);
    QFETCH(QStringList, after);
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    PreviewEnv logged("KESK_STANDIN_LOG", log.toUtf8());
    MainWindow window;
    QVERIFY(OpenPreviewBlock(window, folder));
    window.measure().previewToolDebounceMs = 10;
    PreviewProbe probe = OpenPreviewProbe(window, "solid");
    QTRY_COMPARE(*probe.taken, QList<int>{0});
    const int before = int(PreviewRequests(log).size());
    if (apply) {
      probe.tool->apply->click();
      QTRY_COMPARE(window.partInHand.spec.value("solid").toObject().value("kind").toString(), QString("fillet"));
      // Everything Apply sets going, the revision's build included; a slow machine (the
      // sanitizer build) takes its time over it.
      const auto opsAfter = [&] {
        int count = 0;
        for (const QJsonObject& request : PreviewRequests(log).mid(before))
          if (request.value("op").toString() != "part.subshapes") ++count;
        return count;
      };
      // (The last request of the list is the settling question asked below.)
      QTRY_VERIFY_WITH_TIMEOUT(opsAfter() >= int(after.size()) - 1, 60000);
    } else {
      probe.tool->dialog->reject();
    }
    QVERIFY(probe.tool->closed);
    QCOMPARE(probe.tool->applied, apply);
    QVERIFY(PreviewSettled(window));
    QStringList ops;
    // The naming of faces that follows every drawing of the part is the chain's own.
    for (const QJsonObject& request : PreviewRequests(log).mid(before))
      if (request.value("op").toString() != "part.subshapes") ops << request.value("op").toString();
    // Apply's own requests go in order; the revision's build (after the drawing) and the
    // spec asked again after it may cross, depending on how fast the engine answers.
    const int fixed = apply ? 2 : int(after.size());
    QVERIFY2(ops.mid(0, fixed) == after.mid(0, fixed), qPrintable(ops.join(' ')));
    QStringList rest = ops.mid(fixed), restAfter = after.mid(fixed);
    rest.sort();
    restAfter.sort();
    QVERIFY2(rest == restAfter, qPrintable(ops.join(' ')));
    if (apply) QVERIFY2(ops.indexOf("part.preview") < ops.indexOf("part.export"), qPrintable(ops.join(' ')));
    if (apply) QCOMPARE(PreviewRequests(log).value(before).value("spec").toObject(), window.partInHand.spec);
  }

  // After an undo the tool no longer matches the part: it sends nothing more, and
  // closing it does not draw the part again.
  void StaleAfterAnUndo() {
    // Pins the placeholder box's exact record, which this test is about.
    const StandinBoxes boxes;
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    PreviewEnv logged("KESK_STANDIN_LOG", log.toUtf8());
    MainWindow window;
    QVERIFY(OpenPreviewBlock(window, folder));
    window.measure().previewToolDebounceMs = 10;
    bool edited = false;
    const QJsonObject wrap{{"kind", "fillet"}, {"radiusMm", 1}, {"of", QJsonObject{{"kind", "$here"}}}};
    window.session->Ask(
        QJsonObject{{"op", "part.node"}, {"address", "solid"}, {"how", "wrap"}, {"node", wrap}},
        [&window, &edited](const EngineSession::Answer& answer) {
          window.handChain().TookHandAnswer(answer.answer);
          window.handChain().AskPartSpec([&edited] { edited = true; });
        });
    QTRY_VERIFY(edited);
    PreviewProbe probe = OpenPreviewProbe(window, "solid");
    QTRY_COMPARE(*probe.taken, QList<int>{0});

    QString why;
    QVERIFY(window.steps().UndoOne(why));
    QTRY_COMPARE(window.partInHand.spec, kPreviewSpec);
    probe.radius->setValue(4);
    QTRY_COMPARE(probe.tool->report->toPlainText(), QString("Active part changed - close and reopen this tool"));
    probe.tool->apply->click();
    QVERIFY(!probe.tool->applied);
    QVERIFY(PreviewSettled(window));
    const int before = int(PreviewRequests(log).size());
    probe.tool->dialog->reject();
    QVERIFY(PreviewSettled(window));
    QCOMPARE(PreviewRequests(log).mid(before).size(), 1);  // the settling request alone
    QCOMPARE(PreviewRadii(log), QList<double>{1});
  }
};

KESK_TEST(MainWindowDirectPreviewTest)
#include "MainWindowDirectPreviewTest.moc"
