/*
 * Tests the dialog that asks for a profile toolpath: its first values, its note, how its fields
 * depend on each other, and what it hands back. Most slots build the dialog without running it and
 * look at its controls, which they find by their handId property. The last slot runs the real
 * modal question, so a timer set beforehand has to work the dialog and press a button while the
 * call is blocked. Specs are compared as compact JSON text, whose keys come out in alphabetical
 * order.
 */
#include "KeskTest.h"

#include "cam/ToolpathForm.h"
#include "common/HandId.h"
#include "records/CamJob.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// The type is part of the search: a control with the right id but another class is not found, and
// the answer is then null. The id is compared as text, so a control without the property reads as
// empty and matches no real id.
template <typename T>
T* ToolpathControl(QWidget* dialog, const QString& id) {
  for (T* control : dialog->findChildren<T*>())
    if (control->property("handId").toString() == id) return control;
  return nullptr;
}

// Once the dialog runs modally, lets the test work it, then presses the button.
void DriveToolpathDialog(const std::function<void(QDialog*)>& work, const QString& button) {
  // Must be called before the question is asked, since that call does not return until the dialog
  // closes. The timer fires every 10 ms from inside the dialog's own event loop.
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, work, button] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // No modal dialog is up yet, so the timer keeps running and looks again at its next tick.
    if (!dialog) return;
    // Stopped before the work starts, so a nested event loop in the work or the click cannot run
    // this a second time.
    timer->stop();
    work(dialog);
    ToolpathControl<QPushButton>(dialog, button)->click();
    // The timer is still in the middle of its own signal here, so it is deleted later, from the
    // event loop.
    timer->deleteLater();
  });
  timer->start(10);
}

}  // namespace

class ToolpathFormTest : public QObject {
  Q_OBJECT

 private slots:
  void TheSpecOfTheFirstValues() {
    // The folder is dropped from the path and the file name becomes "of". The form asks for no
    // rapid feed, and none appears in the cut.
    const QJsonObject spec = ToolpathSpecForShot(QStringLiteral("/parts/Side Plate.step"));
    QCOMPARE(QJsonDocument(spec).toJson(QJsonDocument::Compact),
             QByteArray(R"({"cut":{"feedMmPerMin":600,"plungeMmPerMin":200,"spindleRpm":12000,"stepDownMm":2.5},)"
                        R"("name":"Side Plate profile","of":"Side Plate.step","post":"linuxcnc","tool":{"diameterMm":6}})"));
  }

  void TheDefaultNameIsMadeFromThePart_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("name");
    QTest::newRow("blank kept, suffix dropped") << "Side Plate.step" << "Side Plate profile";
    // Once the suffix is gone no letter or digit is left to name the part by, so "part" stands in
    // for it.
    QTest::newRow("punctuation only") << "(.) [!].step" << "part profile";
    // The part's 30 letters are cut to the first 24, a to x, before " profile" is added.
    QTest::newRow("thirty letters") << "abcdefghijklmnopqrstuvwxyzABCD.step" << "abcdefghijklmnopqrstuvwx profile";
  }
  void TheDefaultNameIsMadeFromThePart() {
    QFETCH(QString, part);
    QFETCH(QString, name);
    // The dialog has no parent here, so the test owns it and must delete it.
    const std::unique_ptr<QDialog> dialog(ToolpathDialogForShot(nullptr, part));
    QCOMPARE(ToolpathControl<QLineEdit>(dialog.get(), "toolpath.name")->text(), name);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Profile Toolpath"));
    QCOMPARE(KeskTest::HandIdOf(dialog.get()), QStringLiteral("toolpath"));
  }

  // The dialog's note says which operations run elsewhere and which cannot run, and each
  // is so: an operation it says runs is one the milling takes, one it says cannot run is
  // one the milling refuses.
  void TheNoteNamesWhatRunsAndWhatCannot_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("runs");
    QTest::newRow("pocket shape") << "Pocket Shape" << true;
    QTest::newRow("face") << "Face" << true;
    QTest::newRow("drilling") << "Drilling" << true;
    QTest::newRow("adaptive") << "Adaptive" << false;
    QTest::newRow("helix") << "Helix" << false;
    QTest::newRow("slot") << "Slot" << false;
  }
  void TheNoteNamesWhatRunsAndWhatCannot() {
    QFETCH(QString, operation);
    QFETCH(bool, runs);
    const std::unique_ptr<QDialog> dialog(ToolpathDialogForShot(nullptr, "box.step"));
    auto* note = ToolpathControl<QLabel>(dialog.get(), "toolpath.reason");
    QVERIFY(note);
    const QString text = note->text();
    QVERIFY2(!text.contains(QStringLiteral("seam")), qPrintable(text));
    // The note has two halves, each closed by its own phrase. The checks below first prove that
    // both phrases are there and in this order, since the position of a name means nothing
    // otherwise.
    const qsizetype split = text.indexOf(QStringLiteral("cannot be run"));
    QVERIFY2(split > 0, qPrintable(text));
    const qsizetype runsAt = text.indexOf(QStringLiteral("are run from the CAM dock's Operations page"));
    QVERIFY2(runsAt > 0 && runsAt < split, qPrintable(text));
    const qsizetype at = text.indexOf(operation);
    QVERIFY2(at > 0, qPrintable(text));
    // Named among those run, the name stands before "are run"; among those that cannot,
    // after it and before "cannot be run".
    QCOMPARE(at < runsAt, runs);
    QVERIFY(at < split);
    Cam::OpKind kind;
    // Ties the note to the milling itself: a name in the first half must be one OpFromName knows,
    // and a name in the second half one it does not. Just the returned answer counts here.
    QCOMPARE(Cam::OpFromName(operation, kind), runs);
  }

  // The final depth counts only while the profile stops above the bottom.
  void TheFinalDepthFollowsStopAboveTheBottom() {
    const std::unique_ptr<QDialog> dialog(ToolpathDialogForShot(nullptr, "box.step"));
    auto* stop = ToolpathControl<QCheckBox>(dialog.get(), "toolpath.stop-short");
    auto* depth = ToolpathControl<QDoubleSpinBox>(dialog.get(), "toolpath.final-depth");
    QVERIFY(stop && depth);
    const QString tip =
        QStringLiteral("the profile runs through the stock's bottom, 1 mm under the part's, so the part comes free");
    // While the field is disabled its tooltip gives the reason. Ticking the box must clear that
    // text and unticking must bring it back, so both directions are tried.
    QVERIFY(!depth->isEnabled());
    QCOMPARE(depth->toolTip(), tip);
    stop->setChecked(true);
    QVERIFY(depth->isEnabled());
    QCOMPARE(depth->toolTip(), QString());
    stop->setChecked(false);
    QVERIFY(!depth->isEnabled());
    QCOMPARE(depth->toolTip(), tip);
    auto* post = ToolpathControl<QPushButton>(dialog.get(), "toolpath.ok");
    QVERIFY(post);
    QCOMPARE(post->text(), QStringLiteral("Post"));
    QVERIFY(ToolpathControl<QPushButton>(dialog.get(), "toolpath.cancel"));
  }

  void PostGivesTheSpecAndCancelLeavesIt_data() {
    QTest::addColumn<bool>("post");
    QTest::addColumn<bool>("stopShort");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("spec");
    // The blanks around the typed name are trimmed. The depth of -1.25 is set in this row too, but
    // must not reach the spec because the box is not ticked.
    QTest::newRow("post to the bottom")
        << true << false << "  bracket-1  "
        << QByteArray(R"({"cut":{"feedMmPerMin":600,"plungeMmPerMin":200,"spindleRpm":12000,"stepDownMm":2.5},)"
                      R"("name":"bracket-1","of":"box.step","post":"linuxcnc","tool":{"diameterMm":6}})");
    // A name of blanks is trimmed to an empty one and handed on as such; the default name does not
    // come back.
    QTest::newRow("post above the bottom")
        << true << true << "   "
        << QByteArray(R"({"cut":{"feedMmPerMin":600,"finalDepthMm":-1.25,"plungeMmPerMin":200,"spindleRpm":12000,)"
                      R"("stepDownMm":2.5},"name":"","of":"box.step","post":"linuxcnc","tool":{"diameterMm":6}})");
    QTest::newRow("cancel") << false << true << "x" << QByteArray(R"({"kept":true})");
  }
  void PostGivesTheSpecAndCancelLeavesIt() {
    QFETCH(bool, post);
    QFETCH(bool, stopShort);
    QFETCH(QString, typed);
    QFETCH(QByteArray, spec);
    QWidget parent;
    // Turns null by itself when the dialog is destroyed. It is null before the work as well, so
    // the flag below is needed to tell a deleted dialog from one that was never seen.
    QPointer<QDialog> seen;
    bool worked = false;
    DriveToolpathDialog(
        [&seen, &worked, stopShort, typed](QDialog* dialog) {
          seen = dialog;
          worked = true;
          ToolpathControl<QLineEdit>(dialog, "toolpath.name")->setText(typed);
          ToolpathControl<QCheckBox>(dialog, "toolpath.stop-short")->setChecked(stopShort);
          ToolpathControl<QDoubleSpinBox>(dialog, "toolpath.final-depth")->setValue(-1.25);
        },
        post ? QStringLiteral("toolpath.ok") : QStringLiteral("toolpath.cancel"));
    // A marker that shows what happens to the caller's object: Post replaces it whole, so "kept"
    // is gone, while Cancel returns false and leaves it as it was.
    QJsonObject asked{{"kept", true}};
    QCOMPARE(AskForToolpath(&parent, QStringLiteral("/parts/box.step"), asked), post);
    QCOMPARE(QJsonDocument(asked).toJson(QJsonDocument::Compact), spec);
    // The dialog is gone when the question ends.
    QVERIFY(worked);
    QVERIFY(seen.isNull());
  }
};

KESK_TEST(ToolpathFormTest)
#include "ToolpathFormTest.moc"
