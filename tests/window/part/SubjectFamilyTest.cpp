// The assistant's subject on a fake of its family's context with no window: what it
// reads of the model tree and the project.

#include "KeskTest.h"
#include "FamilyFakes.h"

#include "assist/SlmState.h"
#include "projectfiles/Project.h"
#include "window/part/SubjectContext.h"
#include "window/part/SubjectFamily.h"

#include <QMainWindow>
#include <QTreeWidget>
#include <QtTest>

#include <utility>

namespace {

// Answers the assistant's state, the model tree and the project; what the facts of the
// viewport, the pages and the families would read stops the test where it is reached.
class FakeSubjectWindow final : public SubjectContext {
 public:
  QMainWindow host;
  SlmState* slm = new SlmState(&host);
  QTreeWidget* tree = nullptr;
  Project project;

  // A model tree whose rows keep their row names beside them, as the outliner does.
  void TreeOf(const QList<std::pair<QString, QString>>& rows) {
    tree = new QTreeWidget(&host);
    tree->setColumnCount(2);
    for (const auto& [text, name] : rows) {
      auto* row = new QTreeWidgetItem(tree, {text, QString()});
      row->setData(1, Qt::UserRole + 7, name);
    }
  }

  SlmState* Slm() const override { return slm; }
  QTreeWidget* ModelTree() const override { return tree; }
  Project& WorkingSet() override { return project; }

  ViewportWidget* Viewport() const override { Reached("the viewport"); }
  const QList<PartSubshape>& Subshapes() const override { Reached("the subshapes"); }
  int PickedEdge() const override { Reached("the picked edge"); }
  QString PickMarkNow() const override { Reached("the pick mark"); }
  EngineSession* Session() const override { Reached("the part session"); }
  PartOnSession& PartInHand() override { Reached("the part in hand"); }
  QString CurrentWorkspace() const override { Reached("the workspace"); }
  bool StudySheetShowing() const override { Reached("the stress page"); }
  bool ThermalSheetShowing() const override { Reached("the thermal page"); }
  bool AssistShowing() const override { Reached("the Assist page"); }
  bool OnHomePage() const override { Reached("the Home page"); }
  bool DrawingShowing() const override { Reached("the drawing page"); }
  ToolRow* TheToolRow() override { Reached("the tool row"); }
  ToolRow* ToolRowMade() const override { Reached("the tool row"); }
  SketchFamily& sketch() override { Reached("the sketch family"); }
  StudyFamily& study() override { Reached("the study family"); }
  TimelineFamily& timeline() override { Reached("the timeline"); }
  bool FaceLitForMeasure(int) const override { return false; }

 private:
  [[noreturn]] static void Reached(const char* what) { FamilyFakes::Reached("the subject", what); }
};

}  // namespace

class SubjectFamilyTest : public QObject {
  Q_OBJECT

 private slots:
  // The assistant's subject: the project item by its name, else the item open now, and
  // the row name kept beside the model tree's row.
  void assistantSubject_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("openItem");
    QTest::addColumn<QStringList>("subject");
    QTest::newRow("item named by the address")
        << "bracket" << false
        << QStringList{"part", "bracket", "the outliner", "Bracket body", "/proj/out/bracket.cadbuild.json",
                       "cad build", "kesk 2.1"};
    QTest::newRow("the item open now") << "solid.fillet" << true
                                       << QStringList{"", "solid.fillet", "the outliner", "Fillet r2",
                                                      "/proj/out/bracket.cadbuild.json", "cad build", "kesk 2.1"};
    QTest::newRow("no item") << "solid.fillet" << false
                             << QStringList{"", "solid.fillet", "the outliner", "Fillet r2", "", "", ""};
  }
  void assistantSubject() {
    QFETCH(QString, address);
    QFETCH(bool, openItem);
    QFETCH(QStringList, subject);
    FakeSubjectWindow window;
    window.project.path = "/proj/bracket.kesk";
    ProjectItem item;
    item.name = "bracket";
    item.kind = "part";
    item.record = "out/bracket.cadbuild.json";
    item.producedBy = "cad build";
    item.engine = "kesk 2.1";
    window.project.items = {item};
    if (openItem) window.project.open = item.key();
    window.TreeOf({{"bracket", "Bracket body"}, {"solid.fillet", "Fillet r2"}});
    SubjectFamily family(window);
    family.NoteSubject(address, "the outliner");
    QVERIFY(window.slm->HasSubject());
    const SlmSubject& got = window.slm->SubjectNow();
    QCOMPARE((QStringList{got.itemKind, got.address, got.kind, got.rowName, got.record, got.producedBy, got.engine}),
             subject);
    family.NoteSubject(QString(), "the outliner");
    QVERIFY(!window.slm->HasSubject());
  }

  // The subject follows the model tree's current row and keeps the way the last subject
  // came; with no current row, or no assistant yet, nothing is noted.
  void refreshFollowsTheCurrentRow() {
    FakeSubjectWindow window;
    window.TreeOf({{"bracket", "Bracket body"}, {"solid.fillet", "Fillet r2"}});
    SubjectFamily family(window);
    family.RefreshSubject();
    QVERIFY(!window.slm->HasSubject());
    window.tree->setCurrentItem(window.tree->topLevelItem(0));
    family.RefreshSubject();
    QCOMPARE(window.slm->SubjectNow().address, QString("bracket"));
    QCOMPARE(window.slm->SubjectNow().kind, QString("the outliner"));
    QCOMPARE(window.slm->SubjectNow().rowName, QString("Bracket body"));
    family.NoteSubject("solid.fillet", "the viewport");
    family.RefreshSubject();
    QCOMPARE(window.slm->SubjectNow().address, QString("bracket"));
    QCOMPARE(window.slm->SubjectNow().kind, QString("the viewport"));
    SlmState* slm = std::exchange(window.slm, nullptr);
    window.tree->setCurrentItem(window.tree->topLevelItem(1));
    family.RefreshSubject();
    QCOMPARE(slm->SubjectNow().address, QString("bracket"));
  }
};

KESK_TEST(SubjectFamilyTest)
#include "SubjectFamilyTest.moc"
