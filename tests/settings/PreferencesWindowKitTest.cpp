/*
 * Checks the pieces a preferences page is built from: the page with its title and form, a labelled
 * row, the line under a row, greying, path shortening and the reset button. Apart from the path
 * test, each test calls StartPage, keeps the page in a unique_ptr and adds to the form or layout
 * that came with it. A reason string drives most of the checks: an empty one leaves the control
 * enabled, any other text disables it and has to be readable on it.
 */
#include "KeskTest.h"

#include "settings/PreferencesWindow.h"
#include "settings/PreferencesWindowKit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace PreferencesWindowKit;

namespace {

// A control made of parts, as the project folder row is: every part must carry why.
QWidget* KitComposite() {
  auto* box = new QWidget;
  auto* layout = new QHBoxLayout(box);
  // The combo box is a child of the box but is not put in its layout, so greying that walked only
  // the layout's items would miss it.
  new QComboBox(box);
  layout->addWidget(new QLineEdit(box));
  layout->addWidget(new QPushButton(QStringLiteral("Browse..."), box));
  return box;
}

// Lists the control's own reason first, then one for each widget below it. KitComposite gives
// four: the box, the combo box, the line edit and the button. An unset property reads as empty
// text here, just like one set to empty.
QStringList KitWhys(QWidget* control) {
  QList<QWidget*> all = control->findChildren<QWidget*>();
  all.prepend(control);
  QStringList whys;
  for (QWidget* widget : all) whys << widget->property("handWhy").toString();
  return whys;
}

QLabel* KitLabelOf(QFormLayout* form, QWidget* control) {
  return qobject_cast<QLabel*>(form->labelForField(control));
}

}  // namespace

class PreferencesWindowKitTest : public QObject {
  Q_OBJECT

 private slots:
  void aPageHasItsTitleItsBlurbWhenGivenAndItsForm_data() {
    QTest::addColumn<QString>("blurb");
    QTest::addColumn<int>("items");
    // The count is of entries in the page's layout: title and form make 2, and a blurb between
    // them makes 3. An empty blurb adds no label at all.
    QTest::newRow("no blurb") << "" << 2;
    QTest::newRow("a blurb") << "Where your work is kept." << 3;
  }
  void aPageHasItsTitleItsBlurbWhenGivenAndItsForm() {
    QFETCH(QString, blurb);
    QFETCH(int, items);
    PageMade made = StartPage(QStringLiteral("Files"), blurb);
    // The test owns the page, and the page takes its layouts and child widgets with it, so nothing
    // made below is deleted by hand.
    std::unique_ptr<QWidget> owner(made.page);
    QCOMPARE(made.layout->count(), items);
    auto* title = qobject_cast<QLabel*>(made.layout->itemAt(0)->widget());
    QVERIFY(title);
    QCOMPARE(title->text(), QStringLiteral("Files"));
    QCOMPARE(title->font().pixelSize(), 14);
    QCOMPARE(title->font().weight(), QFont::Bold);
    QCOMPARE(title->styleSheet(), QStringLiteral("background: transparent; color: #c8c8c8;"));
    // The form is the last entry, at index 1 without a blurb and at index 2 with one.
    QCOMPARE(made.layout->itemAt(items - 1)->layout(), made.form);
    QCOMPARE(made.layout->contentsMargins(), QMargins(16, 12, 16, 12));
  }

  void aRowWithAReasonIsGreyedThroughAndThrough_data() {
    QTest::addColumn<QString>("reason");
    QTest::newRow("no reason") << "";
    QTest::newRow("a reason") << "Autosave is off.";
  }
  void aRowWithAReasonIsGreyedThroughAndThrough() {
    QFETCH(QString, reason);
    PageMade made = StartPage(QStringLiteral("Files"), QString());
    std::unique_ptr<QWidget> owner(made.page);
    QWidget* control = KitComposite();
    // Row returns the label holding the reason, or null when the reason is empty, so the line may
    // be used only in the case with a reason.
    QLabel* line = Row(made.form, QStringLiteral("Project folder"), control, reason);
    QCOMPARE(control->property("prefLabel").toString(), QStringLiteral("Project folder"));
    QLabel* label = KitLabelOf(made.form, control);
    QVERIFY(label);
    QVERIFY(label->minimumWidth() >= 150);
    QCOMPARE(control->isEnabled(), reason.isEmpty());
    QCOMPARE(KitWhys(control), QStringList(4, reason));
    if (reason.isEmpty()) {
      QVERIFY(!line);
      QCOMPARE(label->styleSheet(), QStringLiteral("background: transparent; color: #c0c0c0;"));
      QCOMPARE(made.form->rowCount(), 1);
      return;
    }
    QVERIFY(line);
    QCOMPARE(line->text(), reason);
    QCOMPARE(line->property("prefReason").toBool(), true);
    QCOMPARE(label->styleSheet(), QStringLiteral("background: transparent; color: #6a6a6a;"));
    // The reason takes a form row of its own: one row for the control and one for the line under
    // it.
    QCOMPARE(made.form->rowCount(), 2);
  }

  void aLineUnderARowIsAReasonOnlyWhenSaidSo() {
    PageMade made = StartPage(QStringLiteral("Files"), QString());
    std::unique_ptr<QWidget> owner(made.page);
    // The tags must be shown as typed, which the plain text format checked below ensures.
    QLabel* note = PreferencesWindow::UnderRow(made.form, QStringLiteral("A <b>note</b>"), false);
    QLabel* empty = PreferencesWindow::UnderRow(made.form, QString(), true);
    // A line that is no reason has the property left unset, not set to false, so validity is what
    // is checked.
    QVERIFY(!note->property("prefReason").isValid());
    QCOMPARE(empty->property("prefReason").toBool(), true);
    QCOMPARE(note->textFormat(), Qt::PlainText);
    QCOMPARE(note->contentsMargins(), QMargins(0, 0, 0, 4));
    QFormLayout::ItemRole role;
    int row = -1;
    made.form->getWidgetPosition(note, &row, &role);
    QCOMPARE(role, QFormLayout::SpanningRole);
    QCOMPARE(empty->text(), QString());
  }

  void greyingFollowsTheReasonAndLeavesTheLabel_data() {
    QTest::addColumn<QString>("reason");
    QTest::newRow("freed") << "";
    QTest::newRow("greyed again") << "Autosave is off.";
  }
  void greyingFollowsTheReasonAndLeavesTheLabel() {
    QFETCH(QString, reason);
    PageMade made = StartPage(QStringLiteral("Files"), QString());
    std::unique_ptr<QWidget> owner(made.page);
    // Without this the line's isVisible would be false in both cases, because a widget is visible
    // only when its ancestors are shown.
    made.page->show();
    QWidget* control = KitComposite();
    // Starting from a greyed row makes both cases a change, one to no reason and one to a
    // different reason. It also makes sure there is a line to pass to Grey.
    QLabel* line = Row(made.form, QStringLiteral("Autosave interval"), control, QStringLiteral("Was off."));
    Grey(control, line, reason);
    QCOMPARE(control->isEnabled(), reason.isEmpty());
    QCOMPARE(line->isVisible(), !reason.isEmpty());
    QCOMPARE(line->text(), reason);
    // Freeing has to remove the property from the parts, not set it to empty text; the list of
    // reasons below cannot tell those two apart.
    for (QWidget* widget : control->findChildren<QWidget*>())
      QCOMPARE(widget->property("handWhy").isValid(), !reason.isEmpty());
    QCOMPARE(KitWhys(control), QStringList(4, reason));
    // The label is live with its control: a freed row that still looked dim would say
    // it is off.
    QCOMPARE(KitLabelOf(made.form, control)->styleSheet(),
             reason.isEmpty() ? QStringLiteral("background: transparent; color: #c0c0c0;")
                              : QStringLiteral("background: transparent; color: #6a6a6a;"));
  }

  void onlyPathsBelowTheHomeFolderAreShortened_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shown");
    // Only the home folder followed by a slash becomes a tilde. That is why /home/u stays as it
    // is, /home/u/ becomes ~/ and /home/u2/x is not taken for a path below /home/u. Case counts as
    // well.
    QTest::newRow("below home") << "/home/u/Documents/Projects" << "~/Documents/Projects";
    QTest::newRow("home itself") << "/home/u" << "/home/u";
    QTest::newRow("home with slash") << "/home/u/" << "~/";
    QTest::newRow("a name like home") << "/home/u2/x" << "/home/u2/x";
    QTest::newRow("elsewhere") << "/tmp/x" << "/tmp/x";
    QTest::newRow("other case") << "/HOME/u/x" << "/HOME/u/x";
    QTest::newRow("empty") << "" << "";
  }
  void onlyPathsBelowTheHomeFolderAreShortened() {
    QFETCH(QString, path);
    QFETCH(QString, shown);
    // The home folder is fixed before Tilde is called, so the result does not depend on the
    // account that runs the test.
    KeskTest::Env home("HOME", "/home/u");
    QCOMPARE(Tilde(path), shown);
  }

  void aResetButtonWithAReasonIsDisabledAndSaysWhy_data() {
    QTest::addColumn<QString>("reason");
    QTest::newRow("no reason") << "";
    QTest::newRow("a reason") << "An engine run is using these settings.";
  }
  void aResetButtonWithAReasonIsDisabledAndSaysWhy() {
    QFETCH(QString, reason);
    PageMade made = StartPage(QStringLiteral("Units"), QString());
    std::unique_ptr<QWidget> owner(made.page);
    // The key given here becomes the middle part of the hand id, so "units" leads to
    // preferences.units.reset.
    QPushButton* button = ResetButton(made, QStringLiteral("units"), reason);
    QCOMPARE(button->text(), QStringLiteral("Reset to Defaults"));
    QCOMPARE(button->parentWidget(), made.page);
    QCOMPARE(KeskTest::HandIdOf(button), QStringLiteral("preferences.units.reset"));
    QCOMPARE(button->isEnabled(), reason.isEmpty());
    QCOMPARE(button->toolTip(), reason);
    QCOMPARE(button->property("handWhy").toString(), reason);
    // A stretch, then the row holding the button, at the bottom of the page.
    QVERIFY(made.layout->itemAt(made.layout->count() - 2)->spacerItem());
  }
};

KESK_TEST(PreferencesWindowKitTest)
#include "PreferencesWindowKitTest.moc"
