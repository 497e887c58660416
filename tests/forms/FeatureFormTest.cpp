/*
 * Loads a two-kind catalogue into the shared KindTable and checks FeatureForm dialogs built over
 * it: their size, the kind they show, when the apply button waits, and which form counts as
 * docked. The catalogue has to be taken before a dialog is built, so each test class does that in
 * initTestCase. Controls are found by hand id through Hand and row texts through Typed, mostly on
 * dialogs that are never shown. The second class needs a real screen, because it checks how an
 * oversized window is fitted to it.
 */
#include "FormsTestKit.h"
#include "KeskTest.h"

#include "forms/FeatureForm.h"
#include "forms/KindTable.h"
#include "common/ModelHand.h"

#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

namespace {

// No start values stand in this catalogue. What a row holds at first, such as the heightMm of 10
// expected further down, comes from the form, and only diameterMm is marked as required.
const char* kFeatureCatalogue = R"({"kinds": [
  {"kind": "boss", "fields": [
    {"name": "diameterMm", "holds": "number", "required": true, "low": 0.1, "high": 500, "units": ["mm"]},
    {"name": "heightMm", "holds": "number", "units": ["mm"]}]},
  {"kind": "pattern", "fields": [
    {"name": "count", "holds": "whole"},
    {"name": "stepMm", "holds": "triple", "units": ["mm"]},
    {"name": "axis", "holds": "triple"},
    {"name": "stepDeg", "holds": "number", "units": ["deg"]}]}]})";

using FormsTestKit::Hand;

// Only the mode is set, so the forms here get no subshapes or parameters from their place.
KindFormPlace FeaturePlace() {
  KindFormPlace place;
  place.mode = KindFormPlace::Feature;
  return place;
}

// The marker text covers a dialog without a form, a field without a row and a row without an edit.
// It keeps those cases apart from an empty edit, which gives an empty string.
QString Typed(FeatureForm& dialog, const QString& field) {
  const KindForm::Row* row = dialog.Form() ? dialog.Form()->RowOf(field) : nullptr;
  return row && row->edit ? row->edit->text() : QStringLiteral("(no row)");
}

}  // namespace

class FeatureFormTest : public QObject {
  Q_OBJECT

 private slots:
  // QtTest runs this once before the tests of the class. If the catalogue is refused the class
  // stops here, with the table's own reason as the message.
  void initTestCase() {
    QString why;
    QVERIFY2(KindTable::Shared().Take(QJsonDocument::fromJson(kFeatureCatalogue).object(), why),
             qPrintable(why));
  }

  // Case matters in the lookup: "Thickness" gives shell, while "thickness" comes back as it was
  // given. Several names may share one kind, as both fillet names do.
  void seamKinds_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::newRow("thickness upper") << "Thickness"
                                     << "shell";
    QTest::newRow("thickness lower") << "thickness"
                                     << "thickness";
    QTest::newRow("fillet") << "Fillet"
                            << "fillet";
    QTest::newRow("variable fillet") << "Variable Fillet"
                                     << "fillet";
    QTest::newRow("circular") << "Circular Pattern"
                              << "pattern";
    QTest::newRow("3d offset") << "3D Offset"
                               << "offset";
    QTest::newRow("split face") << "Split Face"
                                << "split";
  }
  void seamKinds() {
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QCOMPARE(FeatureSeamKind(name), kind);
  }

  // The lists are compared entry by entry, so moving a name fails this test just as adding or
  // dropping one does.
  void featureNamesInMenuOrder() {
    QCOMPARE(FeatureKinds(), QStringList({"Hole", "Boss", "Dome", "Rib", "Thickness", "Thicken", "Split Face",
                                          "Draft", "Groove", "Mirrored", "3D Offset", "Scaled",
                                          "Linear Pattern", "Circular Pattern"}));
  }

  // The heights fit the parent's height less 60, held between 360 and 620: 500 gives 440, 300
  // would give 240 and is raised to 360, 1000 would give 940 and is cut to 620. Without a parent
  // it is 620. The width is 900 when two kinds are offered and 640 for one or none.
  void sizeFollowsParentAndKinds_data() {
    QTest::addColumn<int>("parentHeight");
    QTest::addColumn<int>("kinds");
    QTest::addColumn<QSize>("size");
    QTest::newRow("500 high, one kind") << 500 << 1 << QSize(640, 440);
    QTest::newRow("300 high, two kinds") << 300 << 2 << QSize(900, 360);
    QTest::newRow("1000 high, no kind") << 1000 << 0 << QSize(640, 620);
    QTest::newRow("no parent") << 0 << 2 << QSize(900, 620);
  }
  void sizeFollowsParentAndKinds() {
    QFETCH(int, parentHeight);
    QFETCH(int, kinds);
    QFETCH(QSize, size);
    // The parent is declared before the dialog so that the dialog is destroyed first. In the other
    // order the parent would try to delete a child that lives on the stack.
    QWidget parent;
    // A parentHeight of 0 means no parent is passed to the dialog; the widget still gets a height
    // of at least 1.
    parent.resize(800, std::max(parentHeight, 1));
    // Takes the first so many kinds: 0 gives an empty list, 1 gives boss, 2 gives both.
    const QStringList offered = QStringList({"boss", "pattern"}).mid(0, kinds);
    FeatureForm dialog(parentHeight ? &parent : nullptr, "Boss", offered, FeaturePlace(), QString());
    QCOMPARE(dialog.size(), size);
  }

  void oneKindShowsItAtOnceWithoutAList() {
    FeatureForm dialog(nullptr, "Boss", {"boss"}, FeaturePlace(), "Boss");
    // The dialog is never shown, so isVisible would be false for each control. isVisibleTo tells
    // whether the control would appear once the dialog does.
    QVERIFY(!Hand<QListWidget>(&dialog, "feature.kinds")->isVisibleTo(&dialog));
    QVERIFY(dialog.Form());
    QCOMPARE(dialog.Form()->Kind(), QString("boss"));
    auto* ok = Hand<QPushButton>(&dialog, "feature.apply");
    auto* trouble = Hand<QLabel>(&dialog, "feature.trouble");
    auto* node = Hand<QLabel>(&dialog, "feature.node");
    QVERIFY(Hand<QPushButton>(&dialog, "feature.cancel"));
    QCOMPARE(ok->property("primary").toBool(), true);
    // A diameter that is not a number: OK waits, and says why.
    QString why;
    // Set succeeds although the text is no number: it only types the text, and the refusal shows
    // up in the button and the trouble line.
    QVERIFY(dialog.Form()->Set("diameterMm", "wide", why));
    QVERIFY(!ok->isEnabled());
    QVERIFY(trouble->text().contains("\"wide\" is not a number"));
    QCOMPARE(ok->toolTip(), trouble->text());
    QCOMPARE(node->text(), QString());
    QCOMPARE(dialog.Said(), QString());

    QVERIFY(dialog.Form()->Set("diameterMm", "12", why));
    QVERIFY(ok->isEnabled());
    QVERIFY(!trouble->isVisibleTo(&dialog));
    QVERIFY(!dialog.Said().isEmpty());
    QCOMPARE(node->text(), "Adds  " + dialog.Said());
    // QJsonObject keeps its keys sorted, so diameterMm comes before kind whatever the order of the
    // rows.
    QCOMPARE(node->toolTip(), QString(R"({"diameterMm":12,"heightMm":10,"kind":"boss"})"));
    QVERIFY(dialog.Press(why));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
  }

  void manyKindsListAndChoose() {
    FeatureForm dialog(nullptr, "All Kinds", {"boss", "pattern"}, FeaturePlace(), QString());
    auto* list = Hand<QListWidget>(&dialog, "feature.kinds");
    QVERIFY(list->isVisibleTo(&dialog));
    QCOMPARE(list->count(), 2);
    // The item's user data carries the kind name that ChooseKind takes, so the check does not
    // depend on the text shown.
    QCOMPARE(list->item(1)->data(Qt::UserRole).toString(), QString("pattern"));
    QCOMPARE(dialog.Form()->Kind(), QString("boss"));
    QVERIFY(dialog.ChooseKind("pattern"));
    QCOMPARE(dialog.Form()->Kind(), QString("pattern"));
    // Kind names match by exact case, and a refused choice leaves the form that was there.
    QVERIFY(!dialog.ChooseKind("Pattern"));
    QCOMPARE(dialog.Form()->Kind(), QString("pattern"));
  }

  void noKindWaitsForThePress() {
    FeatureForm dialog(nullptr, "All Features", {}, FeaturePlace(), "All Features");
    auto* ok = Hand<QPushButton>(&dialog, "feature.apply");
    auto* trouble = Hand<QLabel>(&dialog, "feature.trouble");
    QVERIFY(!dialog.Form());
    // With no kind the button stays enabled and the trouble line empty; the reason is given only
    // after a press. That differs from a bad field value, which disables the button at once.
    QVERIFY(ok->isEnabled());
    QCOMPARE(trouble->text(), QString());
    ok->click();
    QCOMPARE(trouble->text(), QString("no kind is chosen"));
    QVERIFY(trouble->isVisibleTo(&dialog));
    // Rejected is also the result a fresh dialog starts with, so this shows that the click did not
    // accept it.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
  }

  // Both dialogs use the kind pattern, so the differing starts come from the names passed in. The
  // circular one starts with 4 copies at 90 degrees, a full turn of 360, and its stepMm row exists
  // but is empty.
  void circularPatternStartsTurned() {
    FeatureForm circular(nullptr, "Circular Pattern", {"pattern"}, FeaturePlace(), "Circular Pattern");
    QCOMPARE(Typed(circular, "axis"), QString("0, 0, 1"));
    QCOMPARE(Typed(circular, "stepDeg"), QString("90"));
    QCOMPARE(Typed(circular, "count"), QString("4"));
    QCOMPARE(Typed(circular, "stepMm"), QString());

    FeatureForm linear(nullptr, "Linear Pattern", {"pattern"}, FeaturePlace(), "Linear Pattern");
    QCOMPARE(Typed(linear, "count"), QString("2"));
    QCOMPARE(Typed(linear, "stepMm"), QString("100, 0, 0"));
  }

  // The hand counts the docked form as the open dialog exactly while the form does.
  void dockedOnlyWhileShown() {
    // Made on the heap because the test deletes it while it is shown, to check that the docked
    // pointer does not outlive the form.
    auto* dialog = new FeatureForm(nullptr, "Boss", {"boss"}, FeaturePlace(), "Boss");
    FeatureForm::SetDocked(dialog);
    QVERIFY(!FeatureForm::Docked());  // not shown yet
    QVERIFY(!ModelHand::OpenDialog());
    dialog->show();
    QCOMPARE(FeatureForm::Docked(), dialog);
    QCOMPARE(ModelHand::OpenDialog(), static_cast<QWidget*>(dialog));
    dialog->hide();
    QVERIFY(!FeatureForm::Docked());
    QVERIFY(!ModelHand::OpenDialog());
    dialog->show();
    QCOMPARE(FeatureForm::Docked(), dialog);
    QCOMPARE(ModelHand::OpenDialog(), static_cast<QWidget*>(dialog));
    delete dialog;
    QVERIFY(!FeatureForm::Docked());
    QVERIFY(!ModelHand::OpenDialog());
    // Clears the static docked form, so that nothing is left over for later tests.
    FeatureForm::SetDocked(nullptr);
  }
};

KESK_TEST(FeatureFormTest)

// On a real screen: a window too tall for it is fitted, a docked one is left alone.
class FeatureFormScreenTest : public QObject {
  Q_OBJECT

 private slots:
  // Takes the catalogue again so that this class does not depend on the other one having run.
  void initTestCase() {
    QString why;
    QVERIFY2(KindTable::Shared().Take(QJsonDocument::fromJson(kFeatureCatalogue).object(), why),
             qPrintable(why));
  }

  void keepOnScreenFitsOnlyAWindow() {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    FeatureForm window(nullptr, "Boss", {"boss"}, FeaturePlace(), "Boss");
    // Without this the dialog's own minimum size could keep it from shrinking to a small screen.
    window.setMinimumSize(0, 0);
    window.resize(area.width() + 400, area.height() + 400);
    window.show();
    // The window must be up before it is fitted, since its frame geometry is only settled once the
    // window system has shown it.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.KeepOnScreen();
    // At least 16 pixels stay free in each direction, and the frame's top left corner lies within
    // the available area.
    QVERIFY(window.height() <= area.height() - 16);
    QVERIFY(window.width() <= area.width() - 16);
    QVERIFY(area.contains(window.frameGeometry().topLeft()));

    QWidget panel;
    panel.resize(400, 300);
    // Owned by the panel, which deletes it at the end of the test.
    auto* docked = new FeatureForm(&panel, "Boss", {"boss"}, FeaturePlace(), "Boss");
    // Plain widget flags turn the dialog into a child of the panel instead of a window. It is made
    // 400 taller than the screen area and has to keep that height.
    docked->setWindowFlags(Qt::Widget);
    docked->resize(300, area.height() + 400);
    panel.show();
    docked->show();
    docked->KeepOnScreen();
    QCOMPARE(docked->height(), area.height() + 400);
  }
};

KESK_GL_TEST(FeatureFormScreenTest)

#include "FeatureFormTest.moc"
