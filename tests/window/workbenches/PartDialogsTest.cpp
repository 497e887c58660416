#include "RunAnswersTestKit.h"

#include "forms/StandardParts.h"
#include "window/MainWindow.h"
#include "window/workbenches/RunsFamily.h"
#include "window/documents/OpenNowFamily.h"
#include "window/taskmenus/PartMenuFamily.h"
#include "window/documents/ProjectFamily.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace RunAnswersKit;

namespace {

// A box as the stand-in writes it, which its section and pattern verbs read back.
QByteArray PartDialogsBox() {
  return "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('kesk stand-in: a box of 10 x 20 x 30 mm'),'2;1');\n"
         "ENDSEC;\nEND-ISO-10303-21;\n";
}

// Acts on the next modal dialog once it runs.
void PartDialogsWhenModal(std::function<void(QDialog*)> act) {
  // A zero timer fires from whichever event loop is turning, so this has to be queued before the
  // action is triggered: a modal dialog holds its caller until it closes. When no dialog is up yet
  // the function queues itself again, and once one is found it acts a single time and stops. The
  // lambda holds its own copy of act, because the call that queued it has long returned.
  QTimer::singleShot(0, qApp, [act] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
      act(dialog);
    else
      PartDialogsWhenModal(act);
  });
}

// Reads the askedFor array of a record as strings. A file that will not open gives a one-entry
// list naming its path, so the comparison fails with the reason printed; a record without the
// array gives an empty list.
QStringList PartDialogsAskedFor(const QString& record) {
  QFile file(record);
  if (!file.open(QIODevice::ReadOnly)) return {QStringLiteral("no record %1").arg(record)};
  QStringList asked;
  for (const QJsonValue& v : QJsonDocument::fromJson(file.readAll()).object().value("askedFor").toArray())
    asked << v.toString();
  return asked;
}

}  // namespace

class PartDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { UseStandIn(); }
  // Both settings outlive a window, so without this the next test would inherit them;
  // CancelledRunsNothing, for one, expects an empty project root.
  void cleanup() {
    qunsetenv("KESK_STANDIN_RUN_LOG");
    Engine::SetProjectRoot(QString());
  }

  // Part > Standard Part...: the chosen designation and name are built into the
  // project; cancelled, nothing is built.
  void StandardPartBuildsWhatWasChosen_data() {
    QTest::addColumn<bool>("accept");
    QTest::newRow("built") << true;
    QTest::newRow("cancelled") << false;
  }
  void StandardPartBuildsWhatWasChosen() {
    QFETCH(bool, accept);
    QTemporaryDir root;
    MainWindow w;
    w.nobodyHere = true;
    w.projectRoot = root.path();
    w.project().NoteProjectState();
    QString chosen;
    // Stands in for running the chooser and returns true only when Build was pressed. The chooser
    // has to settle before a size is picked and again after the length is set. The conditions stop
    // at the first failure, which leaves chosen empty and fails the comparison after the trigger.
    w.runs().runStandardPartChooser = [&chosen, accept](StandardPartChooser* chooser) {
      QString why;
      if (!QTest::qWaitFor([chooser] { return chooser->Settled(); }, 30000) || !chooser->ChooseSize("M6", why) ||
          !chooser->SetLength(20, why) || !QTest::qWaitFor([chooser] { return chooser->Settled(); }, 30000))
        return false;
      // Noted before the accept check, so the cancelled row also proves that a full choice had
      // been made.
      chosen = chooser->Designation() + " as " + chooser->NameForFile();
      if (!accept) return false;
      return chooser->PressBuild(why);
    };
    QVERIFY(w.partMenu().standardPartAction);
    QVERIFY(w.partMenu().standardPartAction->isEnabled());
    w.partMenu().standardPartAction->trigger();
    QCOMPARE(chosen, QString("M6x20 as screw-m6x20"));
    if (!accept) {
      // Lets queued work run first, so that a build started late would show up in the log read
      // next.
      QCoreApplication::processEvents();
      // Other parts runs may be in the log, so only the build verb is ruled out; value(1) gives an
      // empty string for a run with a single word.
      for (const QStringList& run : RunsOf("parts")) QVERIFY(run.value(1) != "build");
      QCOMPARE(w.runs().buildsAnswered, 0);
      return;
    }
    QTRY_COMPARE(w.runs().buildsAnswered, 1);
    const QList<QStringList> runs = RunsOf("parts");
    // Size M6 with length 20 becomes the designation M6x20, and the output folder is given as a
    // dot, yet the record is found under the project root.
    QCOMPARE(runs.last(),
             (QStringList{"parts", "build", "M6x20", "--out", ".", "--name", "screw-m6x20", "--json"}));
    QVERIFY(QFileInfo::exists(root.filePath("screw-m6x20.partbuild.json")));
  }

  // Part > Section... and Part > Pattern... with the dialogs as a person fills them:
  // the engine is handed the dialogs' arguments, which its records give back.
  void SectionAndPatternRunTheDialogsArguments_data() {
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QStringList>("asked");
    QTest::newRow("section through a point")
        << "section" << "a-cut.cadsection.json" << QStringList{"--at", "1,2,3", "--normal", "0,1,0", "--name", "a-cut"};
    QTest::newRow("pattern about an axis")
        << "pattern" << "a row.cadpattern.json"
        << QStringList{"--count", "3", "--axis", "0,0,1", "--about", "0,0,0", "--step-deg", "30", "--name", "a row"};
  }
  void SectionAndPatternRunTheDialogsArguments() {
    QFETCH(QString, verb);
    QFETCH(QString, record);
    QFETCH(QStringList, asked);
    QTemporaryDir root;
    WriteFileForRun(root.filePath("a.step"), PartDialogsBox());
    MainWindow w;
    w.nobodyHere = true;
    // The part is noted as open before the actions are looked at, since both must be enabled by
    // then.
    w.openNow().NoteWhatIsOpen(root.filePath("a.step"), QString());
    QAction* action = verb == "section" ? w.partMenu().sectionAction : w.partMenu().patternAction;
    QVERIFY(action && action->isEnabled());
    PartDialogsWhenModal([verb](QDialog* dialog) {
      if (verb == "section") {
        KeskTest::WithHandId<QRadioButton>(dialog, "section.point-and-direction")->click();
        // The spaces around the point are deliberate input: the expected argument is 1,2,3 without
        // them.
        KeskTest::WithHandId<QLineEdit>(dialog, "section.point-on-it")->setText(" 1,2,3 ");
        KeskTest::WithHandId<QLineEdit>(dialog, "section.direction-it-faces")->setText("0,1,0");
        KeskTest::WithHandId<QLineEdit>(dialog, "section.name")->setText("a-cut");
        KeskTest::WithHandId<QPushButton>(dialog, "section.ok")->click();
      } else {
        // Only the count, the kind, the turn and the degrees are set here. The axis 0,0,1, the
        // centre 0,0,0 and the name "a row" in the expected arguments are what the dialog supplies
        // untouched.
        KeskTest::WithHandId<QSpinBox>(dialog, "pattern.copies")->setValue(3);
        KeskTest::WithHandId<QRadioButton>(dialog, "pattern.about-an-axis")->click();
        KeskTest::WithHandId<QComboBox>(dialog, "pattern.turn")->setCurrentIndex(1);
        KeskTest::WithHandId<QDoubleSpinBox>(dialog, "pattern.degrees")->setValue(30);
        KeskTest::WithHandId<QPushButton>(dialog, "pattern.ok")->click();
      }
    });
    action->trigger();
    QTRY_VERIFY(QFileInfo::exists(root.filePath(record)));
    const QStringList run = QStringList{"cad", verb, "a.step"} + asked + QStringList{"--json"};
    QCOMPARE(RunsOf("cad").last(), run);
    // The same list is checked twice, once in the command line and once in the record, so an
    // argument lost on either side is caught.
    QCOMPARE(PartDialogsAskedFor(root.filePath(record)), asked);
    if (verb == "pattern") {
      QFile file(root.filePath(record));
      QVERIFY(file.open(QIODevice::ReadOnly));
      QCOMPARE(QJsonDocument::fromJson(file.readAll()).object().value("kind").toString(), QString("circular"));
    }
  }

  // Cancelled, or with no part open, nothing runs.
  void CancelledRunsNothing() {
    QTemporaryDir root;
    WriteFileForRun(root.filePath("a.step"), PartDialogsBox());
    MainWindow w;
    w.nobodyHere = true;
    int asked = 0;
    // Counts each question and answers as a cancelled dialog does. It fills in arguments all the
    // same, so a caller that ignored the false would have something to run.
    w.runs().askForSectionPlane = [&asked](QWidget*, const QString&, QList<QString>& args) {
      ++asked;
      args = {"--plane", "z=1"};
      return false;
    };
    // The copy still refers to the same counter, so one section question and one pattern question
    // add up to 2.
    w.runs().askForPatternRule = w.runs().askForSectionPlane;
    w.runs().SectionDialog();
    w.runs().PatternDialog();
    QCOMPARE(asked, 0);
    w.openPath = root.filePath("a.step");
    w.runs().SectionDialog();
    w.runs().PatternDialog();
    QCOMPARE(asked, 2);
    QCoreApplication::processEvents();
    QVERIFY(RunsOf("cad").isEmpty());
    QCOMPARE(Engine::ProjectRoot(), QString());
  }
};

KESK_TEST(PartDialogsTest)
#include "PartDialogsTest.moc"
