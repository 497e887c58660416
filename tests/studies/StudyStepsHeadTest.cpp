#include "KeskTest.h"

#include "studies/StudyStepsHead.h"
#include "studies/StudyStepsView.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kRowHigh = 20;

// A study's steps over the groups of its set-up, each a heading and rows 20 high, in an
// area 200 high with the line held over it, as the stress panel's short dock holds them.
struct HeldOverSetUp {
  HeldOverSetUp() {
    holder.resize(360, 240);
    area = new QScrollArea(&holder);
    area->setGeometry(0, 30, 360, 200);
    area->setWidgetResizable(true);
    auto* body = new QWidget;
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    steps = new StudyStepsView(QStringLiteral("study"), body);
    steps->SetStudyName(QStringLiteral("rod-compression-tension"));
    steps->Show({});
    rows->addWidget(steps);
    const auto group = [&](const QString& title, const QStringList& lines) {
      auto* heading = new QLabel(title, body);
      heading->setFixedHeight(kRowHigh);
      heading->setProperty(StudyStepsHead::kHeading, title);
      rows->addWidget(heading);
      for (const QString& line : lines) {
        // The add button is a control; every other row is words.
        QWidget* row = line.startsWith("Add ") ? static_cast<QWidget*>(new QPushButton(line, body))
                                               : static_cast<QWidget*>(new QLabel(line, body));
        row->setObjectName(line);
        row->setFixedHeight(kRowHigh);
        rows->addWidget(row);
      }
    };
    group(QStringLiteral("Material"), {"Body 1", "Steel S235"});
    group(QStringLiteral("Fixed Support"), {"Face 7", "Face 9", "Face 10", "Face 11", "Face 12", "Face 13",
                                            "Add Selected Faces", "Select a face in the view to add another."});
    group(QStringLiteral("Force"), {"Face 8", "Value", "Direction", "Reverse"});
    rows->addSpacing(600);
    area->setWidget(body);
    head = new StudyStepsHead(steps, area, &holder);
    head->setGeometry(0, 0, 360, 30);
    holder.show();
    Settle();
  }

  void Settle() {
    for (int round = 0; round < 4; ++round) {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      QCoreApplication::processEvents();
    }
  }

  // Scrolled so that the view begins at the row (or heading) with those words.
  bool ScrollTo(const QString& words) {
    for (const QWidget* line : area->widget()->findChildren<QWidget*>()) {
      const auto* label = qobject_cast<const QLabel*>(line);
      const auto* button = qobject_cast<const QPushButton*>(line);
      if ((label ? label->text() : button ? button->text() : QString()) != words) continue;
      area->verticalScrollBar()->setValue(line->mapTo(area->widget(), QPoint(0, 0)).y());
      Settle();
      return area->verticalScrollBar()->value() == line->mapTo(area->widget(), QPoint(0, 0)).y();
    }
    return false;
  }

  // The room the line has for its words, at a width made to give exactly room.
  void GiveRoom(int room) {
    const QMargins margins = head->contentsMargins();
    head->resize(margins.left() + margins.right() + room, head->height());
    Settle();
  }

  QString Study() const { return steps->Tree()->topLevelItem(0)->text(0); }
  // What the line says whole: its tooltip when its words were cut.
  QString Said() const { return head->toolTip().isEmpty() ? head->text() : head->toolTip(); }

  QWidget holder;
  QScrollArea* area = nullptr;
  StudyStepsView* steps = nullptr;
  StudyStepsHead* head = nullptr;
};

}  // namespace

// The line held over a study's set-up once its first line has scrolled away: it names
// the study and the group whose rows the view shows, and fits its width with the
// study's name whole.
class StudyStepsHeadTest : public QObject {
  Q_OBJECT

 private slots:
  // The rows at the top name the group they stand in, unless a heading stands in the
  // upper half of the view under words alone: those are then only the end of the group
  // before, and the view shows the heading's group. A control over the heading is read
  // under its own group.
  void theLineNamesTheGroupInView_data() {
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("group");  // empty: the study alone
    QTest::newRow("the last note of Fixed Support over the Force rows")
        << "Select a face in the view to add another." << "Force";
    QTest::newRow("the add button two rows over Force") << "Add Selected Faces" << "Fixed Support";
    QTest::newRow("the end of Material over Fixed Support") << "Steel S235" << "Fixed Support";
    QTest::newRow("Fixed Support's faces filling the view") << "Face 7" << "Fixed Support";
    QTest::newRow("Force's rows, its heading scrolled away") << "Value" << "Force";
    QTest::newRow("a heading at the top says its group itself") << "Force" << "";
  }

  void theLineNamesTheGroupInView() {
    QFETCH(QString, top);
    QFETCH(QString, group);
    HeldOverSetUp setUp;
    QVERIFY2(setUp.ScrollTo(top), qPrintable(top));
    QVERIFY2(setUp.head->isVisible(), "the study's line is not held over the rows");
    QCOMPARE(setUp.Said(), group.isEmpty() ? setUp.Study() : setUp.Study() + StudyStepsHead::Joiner() + group);
  }

  // Where the line is short the kind between the study's name and the group gives way
  // first, its brackets closed; the name gives way only where it and the group do not
  // fit, and then in its middle. The group is read whole, and the line never runs past
  // its width.
  void theLineFitsWithTheStudysNameWhole_data() {
    QTest::addColumn<QString>("room");
    QTest::newRow("room for all of it") << "all";
    QTest::newRow("room for part of the kind") << "part of the kind";
    QTest::newRow("room for the name and the group") << "name and group";
    QTest::newRow("less room than the name and the group") << "less";
  }

  void theLineFitsWithTheStudysNameWhole() {
    QFETCH(QString, room);
    HeldOverSetUp setUp;
    QVERIFY(setUp.ScrollTo("Value"));
    const QString study = setUp.Study();
    QVERIFY2(study.endsWith(" (Static Stress)"), qPrintable(study));
    const QString name = study.chopped(QString(" (Static Stress)").size());
    const QString tail = StudyStepsHead::Joiner() + "Force";
    const QFontMetrics metrics = setUp.head->fontMetrics();
    const int wide = room == "all"                ? metrics.horizontalAdvance(study + tail) + 2
                     : room == "part of the kind" ? metrics.horizontalAdvance(name + " (Stat\u2026)" + tail) + 1
                     : room == "name and group"   ? metrics.horizontalAdvance(name + tail)
                                                  : metrics.horizontalAdvance(name + tail) - 40;
    setUp.GiveRoom(wide);
    QCOMPARE(setUp.head->contentsRect().width(), wide);
    const QString shown = setUp.head->text();
    QVERIFY2(metrics.horizontalAdvance(shown) <= wide, qPrintable(shown + " is wider than its line"));
    QVERIFY2(shown.endsWith(tail), qPrintable(shown));
    QCOMPARE(shown.count('('), shown.count(')'));
    QCOMPARE(setUp.Said(), study + tail);
    if (room == "all") {
      QCOMPARE(shown, study + tail);
    } else if (room == "part of the kind") {
      QVERIFY2(shown.startsWith(name + " (S") && shown.contains(QChar(0x2026)), qPrintable(shown));
    } else if (room == "name and group") {
      QCOMPARE(shown, name + tail);
    } else {
      // Both ends of the name stay, which tell it from another study's.
      QVERIFY2(shown.startsWith(name.left(3)) && shown.endsWith(name.right(3) + tail) && shown.contains(QChar(0x2026)),
               qPrintable(shown));
    }
  }
};

KESK_TEST(StudyStepsHeadTest)
#include "StudyStepsHeadTest.moc"
