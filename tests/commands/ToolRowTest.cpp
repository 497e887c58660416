#include "KeskTest.h"
#include "commands/ToolGlyphs.h"

#include "commands/ToolRow.h"
#include "partfacts/PartSession.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QWidgetAction>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

Q_DECLARE_METATYPE(QList<SubjectKind>)

namespace {

using K = SubjectKind;

ToolRowButton Entry(const QList<K>& kinds, const QString& space = QString()) {
  ToolRowButton entry;
  entry.kinds = kinds;
  entry.space = space;
  return entry;
}

Subject Of(K kind, const QString& space = QString()) {
  Subject subject;
  subject.kind = kind;
  subject.space = space;
  return subject;
}

struct Row {
  Row() : info(new QLabel), row(std::make_unique<ToolRow>(info.get(), nullptr)) {}
  std::unique_ptr<QLabel> info;
  std::unique_ptr<ToolRow> row;
};

// Presses the row's "»" button as a person does and hands the list that opens to look,
// then closes it; look is given none when nothing opened.
void PressMore(ToolRow& row, const std::function<void(QMenu*)>& look) {
  QMetaObject::invokeMethod(
      &row,
      [look] {
        auto* opened = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        look(opened);
        if (opened) opened->close();
      },
      Qt::QueuedConnection);
  QTest::mouseClick(row.MoreButton(), Qt::LeftButton);
}

}  // namespace

class ToolRowTest : public QObject {
  Q_OBJECT

 private slots:
  void namesAndHandIds_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("group");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("handId");
    QTest::newRow("plain") << "Feature Modify X" << false << "ToolBoxFeatureModifyX" << "tool-row.feature-modify-x";
    QTest::newRow("qualified") << "Assemble/New Joint" << false << "ToolBoxAssembleNewJoint"
                               << "tool-row.assemble.new-joint";
    QTest::newRow("qualified group") << "Sketch/Things" << true << "ToolBoxSketchThings" << "tool-row.sketch-things";
    QTest::newRow("snap member") << "Sketch/Snap Endpoint" << false << "ToolBoxSketchSnapEndpoint"
                                 << "tool-row.sketch.snap-endpoint";
  }
  void namesAndHandIds() {
    QFETCH(QString, id);
    QFETCH(bool, group);
    QFETCH(QString, box);
    QFETCH(QString, handId);
    Row r;
    if (group) {
      r.row->AddGroup(id, {K::Part}, false, QString());
    } else {
      r.row->AddCommand(id, QString(), {K::Part}, QString(), QString());
    }
    const ToolRowButton* entry = r.row->Find(id);
    QVERIFY(entry);
    QCOMPARE(entry->box->objectName(), box);
    QCOMPARE(entry->button->property("handId").toString(), handId);
    // A command without a label takes the part of its id after the last slash.
    if (!group) QCOMPARE(entry->label, id.mid(id.lastIndexOf('/') + 1));
  }

  // The view cluster lives wherever its owner put it and may go first: the row then
  // neither notes nor presses its buttons, and keeps its own.
  void theViewClusterGoesBeforeTheRow() {
    Row r;
    QVERIFY(r.row->HasButton(QStringLiteral("Pattern")));
    QVERIFY(!r.row->HasButton(QStringLiteral("Section")));
    QVERIFY(r.row->Find(QStringLiteral("Section")));
    QSignalSpy views(r.row.get(), &ToolRow::ViewWanted);
    QVERIFY(r.row->PressView(QStringLiteral("Iso")));
    QCOMPARE(views.size(), 1);
    delete r.row->viewBox.data();
    r.row->Note(QStringLiteral("Section"), true, QString());
    QVERIFY(!r.row->PressView(QStringLiteral("Iso")));
    QCOMPARE(views.size(), 1);
    QString why;
    QVERIFY(!r.row->Press(QStringLiteral("Front"), why));
    QCOMPARE(why, QStringLiteral("this row has no Front button"));
    r.row->Note(QStringLiteral("Pattern"), false, QStringLiteral("nothing to pattern"));
    QCOMPARE(r.row->Find(QStringLiteral("Pattern"))->why, QStringLiteral("nothing to pattern"));
    QVERIFY(!r.row->Find(QStringLiteral("Pattern"))->button->isEnabled());
  }

  void theConstructorsPanelsAndEntries() {
    Row r;
    QStringList names;
    for (const ToolRow::Panel& panel : r.row->panels) names << panel.name;
    QCOMPARE(names.last(), QStringLiteral("CONSTRUCT"));
    QCOMPARE(names.first(), QStringLiteral("SCAN"));
    QCOMPARE(names.size(), 26);
    QVERIFY(!r.row->panels.first().separator);
    QVERIFY(r.row->panels.at(1).separator);
    QCOMPARE(r.row->panels.at(7).title->property("handId").toString(), QStringLiteral("tool-row.panel.create"));
    QCOMPARE(r.row->panels.at(7).title->toolTip(), QStringLiteral("All Create commands"));
    QCOMPARE(r.row->Find("Sketch on Face")->button->property("handId").toString(),
             QStringLiteral("tool-row.sketch-on-face"));
    QCOMPARE(r.row->MemberItem("3-Point Plane")->property("handId").toString(), QStringLiteral("tool-row.3-point-plane"));
    QCOMPARE(r.row->MemberItem("Thickness")->text(), QStringLiteral("Shell"));
    QCOMPARE(r.row->BodyPlaceItem("REVOLVE"), r.row->BodyPlaceItem("revolve"));
    QVERIFY(r.row->BodyPlaceItem("Revolve"));
    QCOMPARE(r.row->BodyPlaceItem("Box")->property("handId").toString(), QStringLiteral("tool-row.new-body.box"));
    QCOMPARE(r.row->viewBox->objectName(), QStringLiteral("ViewButtons"));
    QCOMPARE(r.row->Find("Persp")->button->property("handId").toString(), QStringLiteral("viewport.view-persp"));
    QCOMPARE(r.row->currentPanel, -1);
    QString why;
    QVERIFY(!r.row->CanAct("Fuse", why));
    QCOMPARE(why, ToolRow::WhyNoSessionYet());
  }

  void appliesInSpaceAndDrawn_data() {
    QTest::addColumn<QList<K>>("kinds");
    QTest::addColumn<QString>("entrySpace");
    QTest::addColumn<int>("subject");
    QTest::addColumn<QString>("subjectSpace");
    QTest::addColumn<QString>("rowSpace");
    QTest::addColumn<bool>("applies");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("face in Strength, plain face")
        << QList<K>{K::Face} << "Strength" << int(K::Face) << "" << "" << true << true;
    QTest::newRow("face in Strength, subject in Thermal")
        << QList<K>{K::Face} << "Strength" << int(K::Face) << "Thermal" << "" << false << false;
    QTest::newRow("Model keeps out study kinds")
        << QList<K>{K::Part, K::StudySetup} << "" << int(K::Part) << "" << "Model" << true << false;
    QTest::newRow("Model draws a face entry for a part")
        << QList<K>{K::Face} << "" << int(K::Part) << "" << "Model" << false << true;
    QTest::newRow("Thermal refuses a Strength entry")
        << QList<K>{K::StudySetup} << "Strength" << int(K::Part) << "" << "Thermal" << false << false;
    QTest::newRow("Thermal takes a study entry of no workspace")
        << QList<K>{K::StudySetup} << "" << int(K::Part) << "" << "Thermal" << false << true;
    QTest::newRow("Media only media")
        << QList<K>{K::Part} << "" << int(K::Part) << "" << "Media" << true << false;
    QTest::newRow("an open sketch ignores the workspace")
        << QList<K>{K::Part} << "" << int(K::SketchOpen) << "" << "Model" << false << false;
    QTest::newRow("a saved layout answers as Applies")
        << QList<K>{K::Edge} << "" << int(K::Edge) << "" << "Desk" << true << true;
  }
  void appliesInSpaceAndDrawn() {
    QFETCH(QList<K>, kinds);
    QFETCH(QString, entrySpace);
    QFETCH(int, subject);
    QFETCH(QString, subjectSpace);
    QFETCH(QString, rowSpace);
    QFETCH(bool, applies);
    QFETCH(bool, drawn);
    const ToolRowButton entry = Entry(kinds, entrySpace);
    const Subject s = Of(K(subject), subjectSpace);
    QCOMPARE(ToolRow::Applies(entry, s), applies);
    QCOMPARE(ToolRow::FaceDrawnIn(entry, s, rowSpace), drawn);
  }

  void listOnlyForParts() {
    ToolRowButton entry = Entry({K::Part, K::Face});
    entry.listOnlyKinds = {K::Part};
    QVERIFY(!ToolRow::FaceDrawnIn(entry, Of(K::Face), QStringLiteral("Model")));
    QVERIFY(ToolRow::FaceDrawnIn(entry, Of(K::Face), QString()));
    QVERIFY(!ToolRow::FaceDrawnIn(entry, Of(K::Part), QString()));
    entry.listOnly = true;
    QVERIFY(!ToolRow::FaceDrawnIn(entry, Of(K::Face), QString()));
  }

  void whyNotHere_data() {
    QTest::addColumn<QList<K>>("kinds");
    QTest::addColumn<int>("subject");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("applies") << QList<K>{K::Face} << int(K::Face) << "";
    QTest::newRow("solving") << QList<K>{K::Face} << int(K::StudyRunning) << "The study is solving. Stop it first.";
    QTest::newRow("results only") << QList<K>{K::StudyResult} << int(K::Part) << "No results. Solve the study first.";
    QTest::newRow("running only") << QList<K>{K::StudyRunning} << int(K::Part) << "The study is not solving now.";
    QTest::newRow("edges") << QList<K>{K::Edge} << int(K::Face) << "Select one or more edges first.";
    QTest::newRow("faces") << QList<K>{K::Face} << int(K::Part) << "Select a face first.";
    QTest::newRow("no part") << QList<K>{K::Part, K::Face} << int(K::Nothing) << "Open or create a part first.";
    QTest::newRow("clear picks") << QList<K>{K::Part} << int(K::Edge) << "Clear the face or edge selection first.";
    QTest::newRow("a part tool in a study") << QList<K>{K::Part, K::Face} << int(K::StudySetup)
                                            << "Not for a study. Switch to the Part workspace first.";
    QTest::newRow("a part tool on results") << QList<K>{K::Part} << int(K::StudyResult)
                                            << "Not for a study. Switch to the Part workspace first.";
    QTest::newRow("joint") << QList<K>{K::Joint} << int(K::Part) << "Select a joint first.";
    QTest::newRow("nothing kind") << QList<K>{K::Nothing, K::Media} << int(K::Scan) << "";
    QTest::newRow("empty kinds") << QList<K>{} << int(K::Part) << "Not for what is selected now.";
  }
  void whyNotHere() {
    QFETCH(QList<K>, kinds);
    QFETCH(int, subject);
    QFETCH(QString, sentence);
    QCOMPARE(ToolRow::WhyNotHere(Entry(kinds), Of(K(subject))), sentence);
  }

  // A part open with no feature yet is no part missing: a tool for parts says what the
  // part lacks, and keeps the other rules.
  void anEmptyPartIsNotAMissingOne() {
    Subject empty = Of(K::Nothing);
    empty.name = QStringLiteral("Part1");
    QCOMPARE(ToolRow::WhyNotHere(Entry({K::Part, K::Face}), empty),
             QStringLiteral("An empty part. Create a sketch to start it."));
    QCOMPARE(ToolRow::WhyNotHere(Entry({K::Edge}), empty), QStringLiteral("Select one or more edges first."));
    QCOMPARE(ToolRow::WhyNotHere(Entry({K::Nothing, K::Part}), empty), QString());
  }

  // A file is imported whatever the view holds picked: a face or an edge left picked
  // for a study does not grey Import, on the row or behind its »; Build keeps the rule.
  void importTakesAFileWhateverIsPicked_data() {
    QTest::addColumn<int>("subject");
    QTest::newRow("a face") << int(K::Face);
    QTest::newRow("an edge") << int(K::Edge);
  }
  void importTakesAFileWhateverIsPicked() {
    QFETCH(int, subject);
    Row r;
    r.row->SetSpace("Model");
    r.row->ShowFor(Of(K(subject)));
    const ToolRowButton* import = r.row->Find("Import");
    QVERIFY(import && import->button);
    QVERIFY(import->button->isEnabled());
    QString why;
    QVERIFY2(r.row->CanAct("Import", why), qPrintable(why));
    QCOMPARE(ToolRow::WhyNotHere(*r.row->Find("Build"), Of(K(subject))),
             QStringLiteral("Clear the face or edge selection first."));
  }

  void spaceOf_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("space");
    QTest::addColumn<QString>("spaceOf");
    QTest::newRow("nothing") << int(K::Nothing) << "Strength" << "Model";
    QTest::newRow("edge") << int(K::Edge) << "" << "Model";
    QTest::newRow("assembly") << int(K::Assembly) << "" << "Assemble";
    QTest::newRow("assembly in Test") << int(K::Assembly) << "Test" << "Test";
    QTest::newRow("joint in test, lower case") << int(K::Joint) << "test" << "Assemble";
    QTest::newRow("a solve of no study") << int(K::StudyRunning) << "" << "";
    QTest::newRow("a thermal result") << int(K::StudyResult) << "Thermal" << "Thermal";
    QTest::newRow("a setup keeps any space") << int(K::StudySetup) << "Desk" << "Desk";
    QTest::newRow("media") << int(K::Media) << "Strength" << "Media";
    QTest::newRow("an open sketch") << int(K::SketchOpen) << "Model" << "";
    QTest::newRow("a plan step") << int(K::PlanStep) << "" << "";
    QTest::newRow("a scan") << int(K::Scan) << "" << "";
    QTest::newRow("no kind") << 15 << "Model" << "";
  }
  void spaceOf() {
    QFETCH(int, kind);
    QFETCH(QString, space);
    QFETCH(QString, spaceOf);
    QCOMPARE(ToolRow::SpaceOf(Of(K(kind), space)), spaceOf);
  }

  void parseSubject_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("parses");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("space");
    QTest::newRow("a kind") << "Face" << true << int(K::Face) << "";
    QTest::newRow("a kind and a space") << "Assembly/Test" << true << int(K::Assembly) << "Test";
    QTest::newRow("a second slash stays") << "StudySetup/Strength/x" << true << int(K::StudySetup) << "Strength/x";
    QTest::newRow("a slash and nothing") << "Media/" << true << int(K::Media) << "";
    QTest::newRow("lower case") << "face" << false << 0 << "";
    QTest::newRow("a blank before") << " Face" << false << 0 << "";
    QTest::newRow("a space without a kind") << "/Test" << false << 0 << "";
    QTest::newRow("empty") << "" << false << 0 << "";
  }
  void parseSubject() {
    QFETCH(QString, text);
    QFETCH(bool, parses);
    QFETCH(int, kind);
    QFETCH(QString, space);
    Subject before = Of(K::Edge, "Model");
    before.name = "edge:Line:4";
    before.detail = "peak";
    before.count = 1;
    Subject read = before;
    QCOMPARE(ToolRow::ParseSubject(text, read), parses);
    if (!parses) {
      QCOMPARE(read, before);
      return;
    }
    // Read from text, a subject has a kind and a space, and nothing else.
    QCOMPARE(read, Of(K(kind), space));
  }

  // The reason row under On Face shows only while the entry is greyed with a reason.
  void theSketchFaceNote_data() {
    QTest::addColumn<bool>("ready");
    QTest::addColumn<QString>("why");
    QTest::addColumn<bool>("rowShown");
    QTest::newRow("greyed without a reason") << false << "" << false;
    QTest::newRow("greyed with a reason") << false << "the session refused a sketch on face 7" << true;
    QTest::newRow("ready, a reason passed all the same") << true << "ignored" << false;
  }
  void theSketchFaceNote() {
    QFETCH(bool, ready);
    QFETCH(QString, why);
    QFETCH(bool, rowShown);
    Row r;
    r.row->NoteSketchFace(ready, why);
    QCOMPARE(r.row->sketchOnFace->isEnabled(), ready);
    QCOMPARE(r.row->sketchOnFaceWhy->isVisible(), rowShown);
    if (rowShown) QCOMPARE(r.row->sketchOnFaceWhy->text(), why);
    // Greyed without a reason, the entry says none, not its own label.
    QString said = "kept";
    QCOMPARE(r.row->CanSketchFace(said), ready);
    QCOMPARE(said, ready ? QString() : why);
    QCOMPARE(r.row->PressSketchFace(said), ready);
    if (!ready) QCOMPARE(said, why);
    QCOMPARE(r.row->Find("Sketch on Face")->ready, ready);
    QCOMPARE(r.row->Find("Sketch on Face")->why, ready ? QString() : why);

    // A row without the entry notes nothing and says so when asked.
    r.row->sketchOnFace = nullptr;
    r.row->NoteSketchFace(!ready, "other");
    QCOMPARE(r.row->Find("Sketch on Face")->ready, ready);
    QVERIFY(!r.row->CanSketchFace(said));
    QCOMPARE(said, QStringLiteral("this row has no On Face entry"));
  }

  // A body kind is noted on its New Body entry alone; its By Numbers entry keeps the
  // verdict it was made with, and the menu reads back entry by entry.
  void theNewBodyMenu() {
    Row r;
    const QStringList made = r.row->BodyMenuSaid();
    QCOMPARE(made.size(), 25);
    QCOMPARE(made.first(), QStringLiteral("able to act\tBox\t"));
    QCOMPARE(made.at(4), QStringLiteral("greyed\tTube\t") + WhyKindNeedsMore("Tube"));
    QCOMPARE(made.at(12), QStringLiteral("able to act\tBox, by numbers\t"));
    QCOMPARE(made.at(20), QStringLiteral("greyed\tRevolve, by numbers\t") + WhyNumbersCannot("Revolve"));
    QCOMPARE(made.last(), QStringLiteral("able to act\tAll Kinds...\t"));

    r.row->NoteBody("REVOLVE", true, "ignored");
    QAction* revolve = r.row->BodyPlaceItem("revolve");
    QVERIFY(revolve->isEnabled());
    QSignalSpy wanted(r.row.get(), &ToolRow::BodyWanted);
    QString why;
    QVERIFY(r.row->PressBody("Revolve", false, why));
    QCOMPARE(wanted.count(), 1);
    r.row->NoteBody("Box", false, "needs  a sketch open");
    QVERIFY(!r.row->BodyPlaceItem("box")->isEnabled());
    QCOMPARE(r.row->BodyPlaceItem("box")->statusTip(), QStringLiteral("needs  a sketch open"));
    QVERIFY(!r.row->PressBody("box", false, why));
    QCOMPARE(why, QStringLiteral("needs  a sketch open"));
    QVERIFY(r.row->PressBody("box", true, why));

    QStringList now = made;
    now[0] = QStringLiteral("greyed\tBox\tneeds  a sketch open");
    now[8] = QStringLiteral("able to act\tRevolve\t");
    QCOMPARE(r.row->BodyMenuSaid(), now);
  }

  void memberTipsAndClearedGroups() {
    Row r;
    // A greyed member keeps its reason as tip; a ready one takes the tip given.
    r.row->SetMemberTip("Fuse", "fuses two bodies");
    QCOMPARE(r.row->MemberItem("Fuse")->toolTip(), ToolRow::WhyNoSessionYet());
    r.row->Note("Fuse", true, QString());
    r.row->SetMemberTip("Fuse", "fuses two bodies");
    QCOMPARE(r.row->MemberItem("Fuse")->toolTip(), QStringLiteral("fuses two bodies"));

    r.row->AddGroup("Result", {K::StudyResult}, false, "Result");
    r.row->AddPlainInGroup("Result", "Result/Stress", "Stress", true);
    r.row->AddPlainInGroup("Result", "Result/Strain", "Strain", true);
    r.row->AddCommand("After", QString(), {K::StudyResult}, QString(), "After the group");
    const QPointer<QAction> stress = r.row->MemberItem("Result/Stress");
    r.row->ClearGroup("Result");
    QVERIFY(!r.row->Find("Result/Stress"));
    QVERIFY(!r.row->Find("Result/Strain"));
    QCOMPARE(r.row->Find("After")->label, QStringLiteral("After the group"));
    QCOMPARE(r.row->Find("Spec")->label, QStringLiteral("Edit Part"));
    QCOMPARE(r.row->Find("Iso")->label, QStringLiteral("Iso"));
    const ToolRowButton* group = r.row->Find("Result");
    QVERIFY(group->members.isEmpty());
    QVERIFY(group->current.isEmpty());
    QVERIFY(!group->ready);
    QCOMPARE(group->why, QString());
    QVERIFY(group->button->menu()->actions().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!stress);
    // The group takes members again, found where they now stand.
    r.row->AddPlainInGroup("Result", "Result/Stress", "Stress", true);
    QCOMPARE(r.row->MembersOf("Result"), QStringList{"Result/Stress"});
    QCOMPARE(r.row->Find("Result/Stress")->group, QStringLiteral("Result"));
    QVERIFY(r.row->Find("Result")->ready);
  }

  // Drawn in the subject's own space, not the row's.
  void faceDrawnForTheSubjectsSpace() {
    Row r;
    r.row->SetSpace("Strength");
    const ToolRowButton& extrude = *r.row->Find("Extrude");
    QVERIFY(!r.row->FaceDrawn(extrude, Of(K::Part)));
    QVERIFY(r.row->FaceDrawnFor(extrude, Of(K::Part)));
    const ToolRowButton& fixed = *r.row->Find("Fixed Support");
    QVERIFY(r.row->FaceDrawn(fixed, Of(K::StudySetup, "Thermal")));
    QVERIFY(!r.row->FaceDrawnFor(fixed, Of(K::StudySetup, "Thermal")));
    QVERIFY(r.row->FaceDrawnFor(fixed, Of(K::StudySetup, "Strength")));
  }

  void readoutsOfTheRow() {
    Row r;
    r.row->Note("Fillet", false, ToolRow::WhyNoFillet());
    const QStringList said = r.row->Said();
    QCOMPARE(said.first(), QStringLiteral("able to act\tExtrude\t"));
    QVERIFY(said.contains(QStringLiteral("greyed\tFillet\tFillet: no edges selected.")));
    // Groups are said through their members.
    QVERIFY(!said.contains(QStringLiteral("greyed\tBoolean\tNo editable part. Open a part or create a body.")));
    QVERIFY(said.contains(QStringLiteral("greyed\tFuse\tNo editable part. Open a part or create a body.")));
    QCOMPARE(said.mid(said.size() - 15, 2), (QStringList{"able to act\tFit\t", "able to act\tIso\t"}));
    QCOMPARE(said.at(said.size() - 5), QStringLiteral("greyed\tSection\t") + ToolRow::WhyNoLiveSection());
    QCOMPARE(r.row->ViewLabels().size(), 15);
    QCOMPARE(r.row->Labels().size(), said.size() - 15);
    QCOMPARE(r.row->Labels().mid(0, 4), (QStringList{"Extrude", "New Body", "Create Sketch", "On Face"}));

    for (const char* text : {"face", "", "Faces"}) {
      QVERIFY(r.row->SaidFor(text).isEmpty());
      QVERIFY(r.row->RowFor(text).isEmpty());
      QVERIFY(r.row->FacesFor(text).isEmpty());
      QVERIFY(r.row->PanelsFor(text).isEmpty());
    }
    // For a face: the model panels as the Model workspace draws them, entries kept off
    // the row in brackets, and no line for a panel of study entries only.
    QCOMPARE(r.row->PanelsFor("Face"),
             (QStringList{"SKETCH: Create Sketch, (On Face)", "CREATE: Extrude, New Body, Hole",
                          "MODIFY: Fillet, Boolean, Shell, Move, (Edit Part)", "PATTERN: Pattern",
                          "INSPECT: Measure, (Window Select)", "INSERT: Import", "STUDY: Study",
                          "CONSTRUCT: Offset Plane"}));
    QCOMPARE(r.row->PanelsFor("StudySetup"),
             (QStringList{"LOADS: Force, Pressure, Thermal Loads", "SUPPORTS: Fixed, (Pin), (Frictionless)"}));
    QCOMPARE(r.row->FacesFor("StudySetup/Thermal"), QStringList{"Thermal Loads"});
    // The group's face is drawn; the row is told through its members.
    QCOMPARE(r.row->RowFor("StudySetup/Thermal"),
             (QStringList{"Temperature", "Convection", "Heat Source", "Heat Flux", "Radiation"}));

    const QStringList subjects = r.row->SubjectsWithARow();
    QCOMPARE(subjects, (QStringList{"Nothing", "Part", "Body", "Face", "Face/Strength", "StudySetup/Strength",
                                    "StudyResult/Strength", "Face/Thermal", "StudySetup/Thermal",
                                    "StudyResult/Thermal", "Edge"}));
    for (const QString& text : subjects) {
      Subject read;
      QVERIFY2(ToolRow::ParseSubject(text, read), qPrintable(text));
    }

    r.row->ShowFor(Of(K::Part));
    QCOMPARE(r.row->PanelListSaid("MODIFY"),
             (QStringList{"Fillet", "Chamfer", "Variable Fillet...", "-", "Fuse", "Cut", "Common", "Compound", "XOR",
                          "Slice", "-", "Shell", "Thicken", "Split Face", "Draft", "3D Offset", "Scaled", "-",
                          "Move"}));
    QVERIFY(r.row->PanelListSaid("Modify").isEmpty());
  }

  void notingAndPressing() {
    Row r;
    QSignalSpy chose(r.row.get(), &ToolRow::Chose);
    r.row->AddCommand("Go", QString(), {K::Part}, QString(), QString());
    r.row->ShowFor(Of(K::Part));
    QString why = "kept";
    QVERIFY(r.row->Press("Go", why));
    QCOMPARE(why, QStringLiteral("kept"));
    QCOMPARE(chose.count(), 1);
    r.row->Note("Go", false, "Go: nothing to go to.");
    QVERIFY(!r.row->CanAct("Go", why));
    QCOMPARE(why, QStringLiteral("Go: nothing to go to."));
    QVERIFY(!r.row->Press("Go", why));
    QCOMPARE(chose.count(), 1);
    QVERIFY(!r.row->Press("Gone", why));
    QCOMPARE(why, QStringLiteral("this row has no Gone button"));
    // Noted ready but greyed for a subject it does not fit.
    r.row->Note("Go", true, "ignored");
    r.row->ShowFor(Of(K::Face, "x"));
    r.row->Draw(*r.row->Find("Go"), true);
    r.row->NoteApplies(*r.row->Find("Go"));
    QVERIFY(r.row->CanAct("Go", why));
    QVERIFY(!r.row->CanPress("Go", why));
    QCOMPARE(why, QStringLiteral("Clear the face or edge selection first."));
    QCOMPARE(r.row->Find("Go")->box->toolTip(), QStringLiteral("Clear the face or edge selection first."));
    QVERIFY(!r.row->Press("Go", why));
    QCOMPARE(why, QStringLiteral("Clear the face or edge selection first."));
    // Its readout says what its greyed face says, not the verdict noted for the part.
    QVERIFY(r.row->Said().contains(QStringLiteral("greyed\tGo\tClear the face or edge selection first.")));
    r.row->ShowFor(Of(K::Part));
    QVERIFY(r.row->Said().contains(QStringLiteral("able to act\tGo\t")));
  }

  void aGroupFoldsItsMembers() {
    Row r;
    r.row->AddGroup("G", {K::Part}, false, "G");
    r.row->AddPlainInGroup("G", "a", "a", false);
    r.row->AddPlainInGroup("G", "b", "b", false);
    r.row->AddPlainInGroup("G", "c", "c", false);
    r.row->Note("a", false, "one");
    QVERIFY(r.row->Find("G")->ready);
    r.row->Note("b", false, "two");
    r.row->Note("c", false, "one");
    QVERIFY(!r.row->Find("G")->ready);
    QCOMPARE(r.row->Find("G")->why, QStringLiteral("one; two"));
    QCOMPARE(r.row->MemberItem("b")->toolTip(), QStringLiteral("two"));
    QVERIFY(!r.row->MemberItem("b")->isEnabled());
    r.row->AddGroup("Empty", {K::Part}, false, "Empty");
    r.row->NoteGroup("Empty");
    QVERIFY(!r.row->Find("Empty")->ready);
    QCOMPARE(r.row->Find("Empty")->why, QString());
    // A member takes a taken id never.
    QVERIFY(!r.row->AddMember("G", "a", "again"));
  }

  // The Thermal Loads face puts heat on the picked face until another member is chosen;
  // the held temperature is moved only when Temperature is asked for by name.
  void theThermalLoadsFaceAddsHeatUntilAnotherIsChosen() {
    Row r;
    QSignalSpy chose(r.row.get(), &ToolRow::Chose);
    for (const char* id : {"Temperature", "Convection", "Heat Flow", "Heat Flux", "Radiation"})
      r.row->Note(QString::fromLatin1(id), true, QString());
    r.row->ShowFor(Of(K::Face, "Thermal"));
    ToolRowButton* loads = r.row->Find("Thermal Loads");
    QVERIFY(loads && loads->button);
    QCOMPARE(loads->current, QStringLiteral("Heat Flow"));
    loads->button->click();
    QCOMPARE(chose.count(), 1);
    QCOMPARE(chose.takeFirst().value(0).toString(), QStringLiteral("Heat Flow"));
    r.row->MemberItem("Temperature")->trigger();
    QCOMPARE(chose.takeFirst().value(0).toString(), QStringLiteral("Temperature"));
    loads->button->click();
    QCOMPARE(chose.takeFirst().value(0).toString(), QStringLiteral("Temperature"));
  }

  void mirrorsFollowTheirSources() {
    Row r;
    QWidget holder;
    holder.setToolTip("Open a study first.");
    auto* source = new QPushButton("Solve", &holder);
    source->setCheckable(true);
    source->setProperty("handId", "study.solve");
    QSignalSpy toggled(r.row.get(), &ToolRow::Toggled);
    QSignalSpy changed(r.row.get(), &ToolRow::MirrorsChanged);
    r.row->MirrorButton("Strength/Run", "Solve", source, &holder, {K::StudySetup}, "Strength");
    const ToolRowButton* entry = r.row->Find("Strength/Run");
    QVERIFY(entry->button->isCheckable());
    QCOMPARE(entry->button->property("handMirrors").toString(), QStringLiteral("study.solve"));
    QCOMPARE(entry->button->property("handAlias").toStringList(), QStringList{"study.solve"});
    r.row->ShowFor(Of(K::StudySetup));
    entry->button->click();
    QVERIFY(source->isChecked());
    QVERIFY(entry->button->isChecked());
    QCOMPARE(toggled.count(), 0);
    // Ten changes in one turn give one refresh.
    for (int i = 0; i < 10; ++i) source->setEnabled(i % 2 == 1);
    source->setEnabled(false);
    QVERIFY(changed.wait());
    QCoreApplication::processEvents();
    QCOMPARE(changed.count(), 1);
    QString why;
    QVERIFY(!r.row->CanAct("Strength/Run", why));
    QCOMPARE(why, QStringLiteral("Open a study first."));
  }

  void aMirroredActionFollowsItsStatusTip() {
    Row r;
    QAction source("Finish");
    source.setEnabled(false);
    source.setStatusTip("No sketch is open");
    r.row->MirrorAction("Sketch/Finish", "Finish", &source, {K::SketchOpen}, QString());
    QString why;
    QVERIFY(!r.row->CanAct("Sketch/Finish", why));
    QCOMPARE(why, QStringLiteral("No sketch is open"));
    QSignalSpy changed(r.row.get(), &ToolRow::MirrorsChanged);
    source.setStatusTip(QString());
    source.setEnabled(true);
    QVERIFY(changed.wait());
    QVERIFY(r.row->CanAct("Sketch/Finish", why));
    QCOMPARE(why, QString());
    r.row->MirrorAction("Sketch/Finish", "Other", &source, {K::Part}, QString());
    QCOMPARE(r.row->Find("Sketch/Finish")->label, QStringLiteral("Finish"));
  }

  // A mirrored face named shorter than its entry carries the entry's own tip under its
  // name, and still the reason it is greyed under that; an entry with no tip of its own
  // leaves the face its name alone.
  void aMirroredFaceSaysWhatItsEntrySays_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("ready");
    QTest::newRow("a tip of its own") << "Open Stress Results..." << "Opens a saved result."
                                      << "Results\nOpens a saved result.";
    QTest::newRow("no tip of its own") << "Open Stress Results..." << "" << "Results";
  }
  void aMirroredFaceSaysWhatItsEntrySays() {
    QFETCH(QString, entry);
    QFETCH(QString, tip);
    QFETCH(QString, ready);
    Row r;
    QAction source(entry);
    if (!tip.isEmpty()) source.setToolTip(tip);
    r.row->MirrorAction("Strength/Stress Record", "Results", &source, {K::Nothing}, QString());
    QToolButton* face = r.row->Find("Strength/Stress Record")->button;
    QCOMPARE(face->toolTip(), ready);
    QSignalSpy changed(r.row.get(), &ToolRow::MirrorsChanged);
    source.setStatusTip("Open a project first.");
    source.setEnabled(false);
    QVERIFY(changed.wait());
    QCOMPARE(face->toolTip(), ready + "\nOpen a project first.");
  }

  // A face that borrows its kin's glyph does not wear the picture of another command
  // it is not kin to: Draw Again is not the Assist's report page that Describe a Part
  // wears on the Home page.
  void aBorrowedGlyphIsNotAnotherCommands_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("notLike");
    QTest::newRow("Draw Again") << "Drawing/Redraw" << "Draw Again" << "Report";
    QTest::newRow("Projected Views") << "Drawing/Projected Views" << "Projected Views" << "Report";
  }
  void aBorrowedGlyphIsNotAnotherCommands() {
    QFETCH(QString, id);
    QFETCH(QString, label);
    QFETCH(QString, notLike);
    Row r;
    QAction source(label);
    r.row->MirrorAction(id, label, &source, {K::Nothing}, QStringLiteral("Drawing"));
    const QImage face = r.row->Find(id)->button->icon().pixmap(20, 20).toImage();
    QVERIFY(!face.isNull());
    QVERIFY(face != ToolGlyphs::Icon(notLike, 20).pixmap(20, 20).toImage());
    QVERIFY(face != ToolGlyphs::Blank(20).pixmap(20, 20).toImage());
  }

  void togglesAndFiltersSetQuietly() {
    Row r;
    QSignalSpy toggled(r.row.get(), &ToolRow::Toggled);
    QSignalSpy filters(r.row.get(), &ToolRow::PickFilterWanted);
    r.row->AddToggle("Probe", {K::StudyResult}, true);
    QVERIFY(r.row->Find("Probe")->button->isChecked());
    r.row->SetChecked("Probe", false);
    QVERIFY(!r.row->Find("Probe")->button->isChecked());
    QCOMPARE(toggled.count(), 0);
    // Drawn for a result, the toggle announces its clicks.
    r.row->ShowFor(Of(K::StudyResult));
    r.row->Find("Probe")->button->click();
    QCOMPARE(toggled.count(), 1);
    QCOMPARE(toggled.first(), (QVariantList{"Probe", true}));

    QToolButton* face = r.row->Find("Face")->button;
    face->click();
    QCOMPARE(filters.last().first().toString(), QStringLiteral("Face"));
    face->click();
    QCOMPARE(filters.last().first().toString(), QStringLiteral("Any"));
    r.row->NoteFilter("Edge");
    QVERIFY(r.row->Find("Edge")->button->isChecked());
    QVERIFY(!r.row->Find("Face")->button->isChecked());
    r.row->NoteFilter("Any");
    QVERIFY(!r.row->Find("Edge")->button->isChecked());
    QCOMPARE(filters.count(), 2);
  }

  void panelsAndRulesFollowTheSubject() {
    Row r;
    r.row->ShowFor(Of(K::SketchOpen));
    // Nothing of the constructor serves an open sketch: the row hides.
    QVERIFY(r.row->isHidden());
    r.row->ShowFor(Of(K::Part));
    QVERIFY(!r.row->isHidden());
    for (const ToolRow::Panel& panel : r.row->panels) {
      const bool shown = panel.action->isVisible();
      QCOMPARE(shown, panel.name == "CREATE" || panel.name == "SKETCH" || panel.name == "MODIFY" ||
                          panel.name == "PATTERN" || panel.name == "INSPECT" || panel.name == "INSERT" ||
                          panel.name == "STUDY" || panel.name == "CONSTRUCT");
    }
    // A separator shows only between two visible actions.
    bool seenVisible = false;
    QAction* last = nullptr;
    for (QAction* action : r.row->actions()) {
      if (action->isSeparator() && action->isVisible()) QVERIFY(seenVisible);
      if (!action->isSeparator() && action->isVisible()) seenVisible = true;
      if (action->isVisible()) last = action;
    }
    QVERIFY(last && !last->isSeparator());
    r.row->SetPageInMiddle(true);
    QVERIFY(r.row->isHidden());
    // The faces are still drawn for the subject, ready for the page to leave.
    QVERIFY(!r.row->Find("Extrude")->box->isHidden());
    r.row->SetPageInMiddle(false);
    QVERIFY(!r.row->isHidden());
  }

  void panelListsLeaveOutListOnlyEntries() {
    Row r;
    r.row->ShowFor(Of(K::Part));
    int modify = -1;
    for (int i = 0; i < r.row->panels.size(); ++i)
      if (r.row->panels[i].name == "MODIFY") modify = i;
    r.row->FillPanelList(modify);
    QStringList texts;
    for (QAction* action : r.row->panels[modify].title->menu()->actions())
      if (!action->isSeparator()) texts << action->text();
    QVERIFY(texts.contains("Move"));
    QVERIFY(texts.contains("Fuse"));
    QVERIFY(!texts.contains("Recompute"));
    QVERIFY(!texts.contains("Edit Part"));
  }

  // A panel's list says why an entry is greyed, whether its own state greys it or what
  // is selected does: the list is where a tool the row has no room for is reached.
  void panelListEntriesSayWhyTheyAreGreyed_data() {
    QTest::addColumn<bool>("ready");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("greyed by the selection") << true << int(K::Edge) << "Clear the face or edge selection first.";
    QTest::newRow("greyed by its own state") << false << int(K::Part) << "No editable part. Open a part or create a body.";
    QTest::newRow("able to act") << true << int(K::Part) << "";
  }
  void panelListEntriesSayWhyTheyAreGreyed() {
    QFETCH(bool, ready);
    QFETCH(int, kind);
    QFETCH(QString, why);
    Row r;
    r.row->Note("Extrude", ready, ready ? QString() : why);
    r.row->Follow(false, "Model", Of(K(kind)));
    int create = -1;
    for (int i = 0; i < r.row->panels.size(); ++i)
      if (r.row->panels[i].name == "CREATE") create = i;
    r.row->FillPanelList(create);
    const QAction* extrude = nullptr;
    for (const QAction* action : r.row->panels[create].title->menu()->actions())
      if (action->text() == "Extrude") extrude = action;
    QVERIFY(extrude);
    QCOMPARE(extrude->isEnabled(), why.isEmpty());
    QCOMPARE(extrude->toolTip(), why.isEmpty() ? QStringLiteral("Extrude") : why);
    QCOMPARE(extrude->statusTip(), why);
  }

  // Where the row has no room for every drawn panel, "»" opens the tools of the panels
  // it hid, under each one's title, each live or greyed as its face is and pressing as
  // its face does; a panel still on the row is not listed again. The row is put in its
  // window after it is made, as moving a tool bar gives the button the bar's own list.
  void moreListsTheHiddenPanelsTools_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("a live face") << "Import" << "" << "Import";
    QTest::newRow("a group's member") << "Strength" << "" << "Strength";
    QTest::newRow("a greyed face") << "Measure" << ToolRow::WhyNoMeasurePart() << "";
  }
  void moreListsTheHiddenPanelsTools() {
    QFETCH(QString, label);
    QFETCH(QString, why);
    QFETCH(QString, chosen);
    QWidget window;
    Row r;
    r.row->setParent(&window);
    r.row->ShowFor(Of(K::Part));
    r.row->resize(560, r.row->height());
    window.resize(600, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(r.row->Overflowing());
    QStringList hidden;
    for (const ToolRow::Panel& panel : r.row->panels)
      if (panel.action->isVisible() && panel.widget->isHidden()) hidden << panel.name;
    QVERIFY(hidden.contains("STUDY"));
    QVERIFY(hidden.contains("CONSTRUCT"));

    QStringList titles;
    QPointer<QAction> entry;
    bool opened = false;
    PressMore(*r.row, [&](QMenu* list) {
      if (!list) return;
      opened = true;
      for (QAction* action : list->actions()) {
        if (qobject_cast<QWidgetAction*>(action)) titles << action->text();
        if (action->text() == label) entry = action;
      }
    });
    QVERIFY(opened);
    QCOMPARE(titles, hidden);
    QVERIFY(entry);
    QCOMPARE(entry->isEnabled(), why.isEmpty());
    if (!why.isEmpty()) QCOMPARE(entry->toolTip(), why);
    QSignalSpy chose(r.row.get(), &ToolRow::Chose);
    entry->trigger();
    QCOMPARE(chose.count(), chosen.isEmpty() ? 0 : 1);
    if (!chosen.isEmpty()) QCOMPARE(chose.at(0).at(0).toString(), chosen);
  }

  // A row a little short of its labels' width drops the fewest labels: every face shown
  // by its glyph alone lacks the room for its label, even with the faces beside it closed
  // up to their least side paddings, and the row shows whole. A row short of more than
  // the paddings give keeps them closed for the words they buy.
  // A row that not even glyphs alone would fit keeps every label, and its » holds the
  // panels past its end.
  void facesKeepTheirLabelsWhereTheRowHasRoom_data() {
    QTest::addColumn<int>("shortBy");
    QTest::addColumn<bool>("pastThePaddings");
    QTest::addColumn<bool>("fits");
    QTest::newRow("a little short") << 60 << false << true;
    QTest::newRow("short of more than the paddings give") << 40 << true << true;
    QTest::newRow("far too narrow") << 0 << false << false;
  }
  void facesKeepTheirLabelsWhereTheRowHasRoom() {
    QFETCH(int, shortBy);
    QFETCH(bool, pastThePaddings);
    QFETCH(bool, fits);
    QWidget window;
    Row r;
    r.row->setParent(&window);
    r.row->ShowFor(Of(K::Part));
    r.row->resize(1900, r.row->height());
    window.resize(1920, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(r.row->LabelledWidth() > 0 && !r.row->TightFaces());
    ToolRow* row = r.row.get();
    const auto drawn = [](const ToolRowButton& entry) {
      return entry.button && entry.panel >= 0 && !entry.box->isHidden();
    };
    // A face's width with its label and its side paddings at their least, 3 pixels; one
    // with a menu keeps its own.
    const auto leastLabelled = [](const ToolRowButton& entry) {
      return entry.box->property("toolRowTightWidth").toInt() - (entry.button->menu() ? 0 : 8);
    };
    int paddings = 0;
    for (const ToolRowButton& entry : row->buttons)
      if (drawn(entry)) paddings += entry.box->property("toolRowFullWidth").toInt() - leastLabelled(entry);
    const int wide = !fits ? 560 : r.row->LabelledWidth() - shortBy - (pastThePaddings ? paddings : 0);
    r.row->resize(wide, r.row->height());
    QTRY_VERIFY(r.row->TightFaces());
    int bare = 0;
    const auto fault = [&]() -> QString {
      // What the row has to spare, with every label it shows closed up to its least: a
      // panel no wider than its title gives nothing.
      int room = row->width() - row->sizeHint().width();
      QHash<int, int> closing;
      for (const ToolRowButton& entry : row->buttons)
        if (drawn(entry) && entry.button->toolButtonStyle() != Qt::ToolButtonIconOnly)
          closing[entry.panel] += entry.box->width() - leastLabelled(entry);
      for (auto it = closing.constBegin(); it != closing.constEnd(); ++it) {
        const ToolRow::Panel& panel = row->panels[it.key()];
        room += std::clamp(panel.widget->width() - panel.title->sizeHint().width(), 0, it.value());
      }
      bare = 0;
      for (const ToolRowButton& entry : row->buttons) {
        if (!drawn(entry) || entry.button->toolButtonStyle() != Qt::ToolButtonIconOnly) continue;
        ++bare;
        if (row->Overflowing()) return entry.label + " without its label behind a »";
        if (leastLabelled(entry) - entry.box->width() <= room)
          return QStringLiteral("%1 without its label, %2 short of it with %3 to spare")
              .arg(entry.label)
              .arg(leastLabelled(entry) - entry.box->width())
              .arg(room);
      }
      return QString();
    };
    QTRY_COMPARE(fault(), QString());
    QTRY_COMPARE(r.row->Overflowing(), !fits);
    QCoreApplication::processEvents();
    QCOMPARE(fault(), QString());
    // Only a row short of more than its paddings give loses a word.
    QCOMPARE(bare > 0, pastThePaddings);
  }

  // A row whose room shrank fits its faces on the next turn, or at once where a frame
  // about to be drawn asks for it.
  void aRowFitsItsFacesAtOnceWhenAsked() {
    QWidget window;
    Row r;
    r.row->setParent(&window);
    r.row->ShowFor(Of(K::Part));
    r.row->resize(1900, r.row->height());
    window.resize(1920, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(r.row->LabelledWidth() > 0 && !r.row->TightFaces());
    r.row->resize(r.row->LabelledWidth() - 60, r.row->height());
    QVERIFY(!r.row->TightFaces());
    r.row->FitFacesNow();
    QVERIFY(r.row->TightFaces());
  }

  // What is lit is what is on: a face the pointer left while it was put away (its panel
  // hidden for a sketch) is not drawn hovered when it comes back, and a group's face is
  // lit exactly while one of its members' tools is on.
  void whatIsLitIsWhatIsOn_data() {
    QTest::addColumn<QString>("face");
    QTest::newRow("Create Sketch put away while hovered") << "Sketch";
    QTest::newRow("a group of tools, one of them on") << "Shapes";
  }
  void whatIsLitIsWhatIsOn() {
    QFETCH(QString, face);
    Row r;
    QWidget panel;
    auto* rectangle = new QPushButton("Rectangle", &panel);
    rectangle->setCheckable(true);
    auto* slot = new QPushButton("Slot", &panel);
    slot->setCheckable(true);
    r.row->BeginPanel("CREATE");
    r.row->AddGroup("Shapes", {K::Part}, false, "Shapes");
    r.row->MirrorButtonInGroup("Shapes", "Sketch/Rectangle", "Rectangle", rectangle, &panel, {}, true);
    r.row->MirrorButtonInGroup("Shapes", "Sketch/Slot", "Slot", slot, &panel, {}, true);
    r.row->currentPanel = -1;
    r.row->ShowFor(Of(K::Part));
    r.row->resize(1600, r.row->height());
    r.row->show();
    QVERIFY(QTest::qWaitForWindowExposed(r.row.get()));
    QCursor::setPos(r.row->mapToGlobal(QPoint(1590, r.row->height() - 2)));
    QToolButton* button = r.row->Find(face)->button;
    QVERIFY(button->isVisible());
    const QColor hovered(0x57, 0x57, 0x57), on(0x2a, 0x3a, 0x4f);
    if (face == QLatin1String("Sketch")) {
      // Hovered as the pointer left it for the sketch's plane.
      button->setAttribute(Qt::WA_UnderMouse, true);
      QCOMPARE(button->grab().toImage().pixelColor(3, 3), hovered);
      r.row->ShowFor(Of(K::SketchOpen));
      QTRY_VERIFY(!button->isVisible());
      r.row->ShowFor(Of(K::Part));
      QTRY_VERIFY(button->isVisible());
      QVERIFY(button->grab().toImage().pixelColor(3, 3) != hovered);
      return;
    }
    QVERIFY(button->grab().toImage().pixelColor(3, 3) != on);
    rectangle->setChecked(true);
    r.row->NoteMirrors();
    QImage image = button->grab().toImage();
    QCOMPARE(image.pixelColor(3, 3), on);
    QCOMPARE(image.pixelColor(image.width() / 2, image.height() - 1), QColor(0x00, 0x70, 0xe0));
    // Another tool on, outside the group: the group is lit no more.
    rectangle->setChecked(false);
    r.row->NoteMirrors();
    QVERIFY(button->grab().toImage().pixelColor(3, 3) != on);
  }

  // The row's look reaches every face, panel title and view button, wherever each sits.
  void facesTitlesAndViewButtonsTakeTheRowsLook() {
    Row r;
    r.row->ShowFor(Of(K::Part));
    r.row->resize(1600, r.row->height());
    r.row->show();
    QVERIFY(QTest::qWaitForWindowExposed(r.row.get()));

    QToolButton* move = r.row->Find("Move")->button;
    r.row->SetChecked("Move", true);
    QCOMPARE(move->font().pixelSize(), 11);
    const QImage checked = move->grab().toImage();
    QCOMPARE(checked.pixelColor(3, 3), QColor(0x2a, 0x3a, 0x4f));
    QCOMPARE(checked.pixelColor(checked.width() / 2, checked.height() - 1), QColor(0x00, 0x70, 0xe0));
    // Greyed, a face that is on looks as plain as one that is off: it cannot act, so it
    // says nothing is switched on.
    move->setEnabled(false);
    const QImage greyedOn = move->grab().toImage();
    QVERIFY(greyedOn.pixelColor(3, 3) != QColor(0x2a, 0x3a, 0x4f));
    QVERIFY(greyedOn.pixelColor(greyedOn.width() / 2, greyedOn.height() - 1) != QColor(0x00, 0x70, 0xe0));
    r.row->SetChecked("Move", false);
    QCOMPARE(move->grab().toImage(), greyedOn);
    move->setEnabled(true);

    const ToolRow::Panel& create = r.row->panels.at(7);
    QCOMPARE(create.name, QStringLiteral("CREATE"));
    QCOMPARE(create.title->font().pixelSize(), 9);
    QCOMPARE(create.title->font().weight(), QFont::DemiBold);

    QToolButton* iso = r.row->Find("Iso")->button;
    iso->setDown(true);
    QCOMPARE(iso->grab().toImage().pixelColor(3, 3), QColor(0x00, 0x50, 0xa0));
  }
};

KESK_TEST(ToolRowTest)
#include "ToolRowTest.moc"
