/*
 * Drives the preferences window through edits followed by Cancel or OK, and checks that Cancel
 * brings back both the controls and the stored Preferences. A case opens the window, which takes
 * the record, changes controls or shortcuts, presses a button and then reads Preferences, the
 * controls or the setter's log. Preferences and the keyboard source are shared by the whole
 * process, so init() resets the first and cleanup() drops the second. Signal spies are made after
 * the edits, so that what they count comes from the button press alone.
 */
#include "KeskTest.h"

#include "common/HandId.h"
#include "common/Preferences.h"
#include "settings/PreferencesWindow.h"
#include "settings/PreferencesWindowKit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

// Cancel puts back what the controls showed when the window was shown.

namespace {

// Gives null when the control is not a T. Callers use the result unchecked, so T must match the
// class the page builds: QDoubleSpinBox for the zoom speed, for example, not QSpinBox.
template <typename T>
T* SnapshotControl(PreferencesWindow& window, const char* id) {
  return qobject_cast<T*>(window.Control(QString::fromLatin1(id)));
}

void SnapshotType(QLineEdit* edit, const QString& text) {
  // setText() does not emit editingFinished, so the signal is sent by hand, as leaving the field
  // would do.
  edit->setText(text);
  emit edit->editingFinished();
}

QFormLayout* SnapshotForm(PreferencesWindow& window, const QString& id) {
  // Relies on the stack holding its pages in the order of PageIds(). An id that is not listed
  // gives index -1, for which the stack has no widget, so the id must be a listed one.
  auto* area = qobject_cast<QScrollArea*>(window.pageStack->widget(PreferencesWindow::PageIds().indexOf(id)));
  return area->widget()->findChild<QFormLayout*>();
}

// Two commands whose shortcuts may be swapped, and a setter that refuses a shortcut
// another command holds, as the main window's does.
struct SnapshotKeys {
  // The order counts: Keys() and the expected lists below follow it, file.save first.
  QList<PreferencesWindow::KeyRow> rows{
      {"file.save", "Save Project", "File", QKeySequence("Ctrl+S")},
      {"view.frame-all", "Frame All", "View", QKeySequence("F")},
  };
  QStringList set;
  int listed = 0;

  void Hand() {
    // Both lambdas hold this, so the object must outlive their use. In the test it is declared
    // before the parent widget and is therefore destroyed after it.
    PreferencesWindow::SetKeyboardSource(
        [this] {
          ++listed;
          return rows;
        },
        [this](const QString& id, const QKeySequence& keys) {
          // The holder is looked for before anything changes, so a refusal leaves rows and set as
          // they were. Empty keys pass, since several commands may have none. While file.save
          // holds Ctrl+S, asking Ctrl+S for view.frame-all returns "taken".
          for (const PreferencesWindow::KeyRow& row : rows)
            if (!keys.isEmpty() && row.id != id && row.keys == keys) return QStringLiteral("taken");
          for (PreferencesWindow::KeyRow& row : rows)
            if (row.id == id) row.keys = keys;
          // Refused requests are not logged. A clearing reads "file.save=", because an empty
          // sequence prints as nothing.
          set << QStringLiteral("%1=%2").arg(id, keys.toString());
          return QString();
        });
  }
  QStringList Keys() const {
    QStringList keys;
    for (const PreferencesWindow::KeyRow& row : rows) keys << row.keys.toString();
    return keys;
  }
};

}  // namespace

class PreferencesWindowSnapshotTest : public QObject {
  Q_OBJECT

 private slots:
  // The values expected after Cancel are mostly defaults, such as 900 for the solver time limit,
  // so nothing set by an earlier case may remain.
  void init() { Preferences::The()->ResetAll(); }
  void cleanup() { PreferencesWindow::SetKeyboardSource({}, {}); }

  void cancelPutsBackFiveKindsOnFivePagesAndSetsOnlyThose() {
    QWidget parent;
    PreferencesWindow* window = PreferencesWindow::OpenWindow(&parent, QString());
    SnapshotControl<QCheckBox>(*window, "preferences.files.autosave")->setChecked(false);
    SnapshotControl<QComboBox>(*window, "preferences.units.system")->setCurrentIndex(2);
    SnapshotControl<QSpinBox>(*window, "preferences.engines.solver-time-limit")->setValue(60);
    SnapshotControl<QDoubleSpinBox>(*window, "preferences.navigation.zoom-speed")->setValue(2.5);
    auto* edge = SnapshotControl<QLineEdit>(*window, "preferences.display.edge");
    SnapshotType(edge, "red");
    // The typing above has already emitted once, before this spy exists; the one signal counted
    // below is the restore's own.
    QSignalSpy finished(edge, &QLineEdit::editingFinished);
    QSignalSpy written(Preferences::The(), &Preferences::Changed);
    window->PressCancel();
    QVERIFY(!window->isVisible());
    QStringList groups;
    for (const QList<QVariant>& one : written) groups << one.at(0).toString();
    // The order in which the groups are written back is not part of the check, but the number of
    // writes is: a group written twice would appear twice and fail the comparison.
    groups.sort();
    QCOMPARE(groups, (QStringList{"display", "engines", "files", "navigation", "units"}));
    QCOMPARE(finished.count(), 1);
    QVERIFY(Preferences::The()->Autosave());
    QCOMPARE(Preferences::The()->UnitSystem(), QStringLiteral("mm"));
    QCOMPARE(Preferences::The()->SolverTimeLimitSeconds(), 900);
    QCOMPARE(Preferences::The()->ZoomSpeed(), 1.0f);
    QCOMPARE(Preferences::The()->look.edge, QColor("#202326"));
    QCOMPARE(edge->text(), QStringLiteral("#202326"));
  }

  void aComboComesBackByPositionAndTheSearchByText() {
    QWidget parent;
    PreferencesWindow* window = PreferencesWindow::OpenWindow(&parent, QString());
    auto* system = SnapshotControl<QComboBox>(*window, "preferences.units.system");
    {
      const QSignalBlocker quiet(system);
      // Puts a row in front of the current one, which moves the current index from 0 to 1 without
      // a new choice. The blocker keeps the combo's listeners from taking that for an edit.
      system->insertItem(0, QStringLiteral("Furlong"), QStringLiteral("furlong"));
    }
    QCOMPARE(system->currentIndex(), 1);
    SnapshotControl<QLineEdit>(*window, "preferences.search")->setText("solver");
    QCOMPARE(window->PagesFound(), QStringList{"Simulation"});
    window->PressCancel();
    // Index 0 is now Furlong, so going back there shows that the position was recorded; a restore
    // by text would have stayed at 1.
    QCOMPARE(system->currentIndex(), 0);
    QCOMPARE(SnapshotControl<QLineEdit>(*window, "preferences.search")->text(), QString());
    QCOMPARE(window->PagesFound().size(), 8);
  }

  void controlsOfOtherKindsAndHiddenTextsAreNotRecorded() {
    QWidget parent;
    PreferencesWindow* window = PreferencesWindow::OpenWindow(&parent, QString());
    QFormLayout* form = SnapshotForm(*window, "language");
    auto* radio = new QRadioButton(QStringLiteral("Either"));
    HandId(radio, QStringLiteral("preferences.language.either"));
    PreferencesWindowKit::Row(form, QStringLiteral("Either"), radio, QString());
    auto* key = new QLineEdit;
    key->setEchoMode(QLineEdit::Password);
    HandId(key, QStringLiteral("preferences.language.key"));
    key->setText(QStringLiteral("sk-first"));
    PreferencesWindowKit::Row(form, QStringLiteral("Key"), key, QString());
    // The two controls were added after the window was shown, so the record is taken again to give
    // them a chance to enter it.
    window->TakeSnapshot();
    QVERIFY(!window->valueSnapshot.contains("preferences.language.either"));
    QVERIFY(!window->valueSnapshot.contains("preferences.language.key"));
    // Looks through the values as well as the ids, so the hidden text cannot sit in the record
    // under some other name.
    for (const QVariant& value : std::as_const(window->valueSnapshot)) QVERIFY(value.toString() != "sk-first");
    radio->setChecked(true);
    key->setText(QStringLiteral("sk-second"));
    QSignalSpy finished(key, &QLineEdit::editingFinished);
    window->PressCancel();
    QVERIFY(radio->isChecked());
    QCOMPARE(key->text(), QStringLiteral("sk-second"));
    QCOMPARE(finished.count(), 0);
  }

  void swappedShortcutsComeBackAndTheKeyboardPageIsRebuiltOnce() {
    SnapshotKeys keys;
    keys.Hand();
    QWidget parent;
    PreferencesWindow* window = PreferencesWindow::OpenWindow(&parent, QString());
    QCOMPARE(window->shortcutSnapshot.value("file.save"), QKeySequence("Ctrl+S"));
    // A direct swap would be refused, so one shortcut is cleared first: Ctrl+S becomes free for
    // Frame All, which in turn frees F for Save Project.
    QCOMPARE(PreferencesWindow::SetShortcutForCheck("file.save", QKeySequence()), QString());
    QCOMPARE(PreferencesWindow::SetShortcutForCheck("view.frame-all", QKeySequence("Ctrl+S")), QString());
    QCOMPARE(PreferencesWindow::SetShortcutForCheck("file.save", QKeySequence("F")), QString());
    QCOMPARE(keys.Keys(), (QStringList{"F", "Ctrl+S"}));
    QTreeWidget* tree = window->keyboardTree;
    // Forgets the requests and listings made so far, so the counts below belong to Cancel alone.
    keys.set.clear();
    keys.listed = 0;
    window->PressCancel();
    QCOMPARE(keys.Keys(), (QStringList{"Ctrl+S", "F"}));
    // Both shortcuts are cleared before either is set. Without that, file.save=Ctrl+S would be
    // refused while view.frame-all still held it.
    QCOMPARE(keys.set, (QStringList{"file.save=", "view.frame-all=", "file.save=Ctrl+S", "view.frame-all=F"}));
    // One listing for the restore, one for the single rebuild, one for the new record.
    QCOMPARE(keys.listed, 3);
    QVERIFY(window->keyboardTree != tree);
    QCOMPARE(window->keyboardTree->topLevelItem(0)->text(2), QKeySequence("Ctrl+S").toString(QKeySequence::NativeText));
  }

  void cancelUndoesResetAllForEveryControl() {
    QString refused;
    // These four differ from the defaults, so a Cancel that merely left the reset in place would
    // be noticed.
    Preferences::The()->SetUnitSystem("in", refused);
    Preferences::The()->SetDecimals(2);
    Preferences::The()->SetAutosave(false);
    Preferences::The()->SetRecentCount(9);
    QWidget parent;
    PreferencesWindow* window = PreferencesWindow::OpenWindow(&parent, QString());
    QAction* resetAll = nullptr;
    for (QAction* action : window->findChildren<QAction*>())
      if (KeskTest::HandIdOf(action) == QLatin1String("preferences.reset-all")) resetAll = action;
    QVERIFY(resetAll);
    resetAll->trigger();
    // Shows that the reset took effect, without which the checks after Cancel would prove nothing.
    QCOMPARE(Preferences::The()->UnitSystem(), QStringLiteral("mm"));
    QVERIFY(Preferences::The()->Autosave());
    window->PressCancel();
    QCOMPARE(Preferences::The()->UnitSystem(), QStringLiteral("in"));
    QCOMPARE(Preferences::The()->Decimals(), 2);
    QVERIFY(!Preferences::The()->Autosave());
    QCOMPARE(Preferences::The()->RecentCount(), 9);
    QCOMPARE(SnapshotControl<QComboBox>(*window, "preferences.units.system")->currentText(), QStringLiteral("Inch, pound"));
  }

  void okAndASecondOpeningDecideWhatCancelGoesBackTo() {
    QWidget parent;
    PreferencesWindow* window = PreferencesWindow::OpenWindow(&parent, QString());
    SnapshotControl<QSpinBox>(*window, "preferences.files.recent-count")->setValue(7);
    window->PressOk();
    QCOMPARE(Preferences::The()->RecentCount(), 7);
    // The window was hidden by OK and is the same object when shown again, but its record is new:
    // it now holds 7.
    QCOMPARE(PreferencesWindow::OpenWindow(&parent, QString()), window);
    SnapshotControl<QSpinBox>(*window, "preferences.files.recent-count")->setValue(3);
    // Opened again while on screen, the window keeps the record it was shown with.
    PreferencesWindow::OpenWindow(&parent, "units");
    // Three values are in play: 7 at the showing, 3 before the repeated call and 2 after it.
    // Ending on 3 would mean that the repeated call had taken a new record.
    SnapshotControl<QSpinBox>(*window, "preferences.files.recent-count")->setValue(2);
    window->PressCancel();
    QCOMPARE(Preferences::The()->RecentCount(), 7);
  }
};

KESK_TEST(PreferencesWindowSnapshotTest)
#include "PreferencesWindowSnapshotTest.moc"
