/*
 * Runs SelectionModel and SelectionRef directly, with a bare QObject standing for the window.
 * Operations replays a list of Step values on a fresh model and records its three signals as
 * letters, so a row pins the final selection as well as which changes were announced and in what
 * order. The other slots cover the filter mask and its stack, the texts built from masks,
 * selections and references, and equality. A filter is a sum of the bits 1, 2, 4, 8 and 16, and 31
 * lets every filterable kind through.
 */
#include "KeskTest.h"

#include "window/part/SelectionModel.h"

#include <QSignalSpy>
#include <QtTest>

// Name carries a SelectionRef as a test column, and QtTest stores column values through the
// meta-type system.
Q_DECLARE_METATYPE(SelectionRef)

namespace {

using Refs = QList<SelectionRef>;

// One operation on the model, written as a step of a table row.
struct Step {
  // Operations switches on this value, and each operation reads only its own fields: Apply takes
  // ref and pick, Remove and Preselect take ref, Replace takes refs, Keep takes keep, Filter and
  // Push take mask. A new operation needs a case in that switch as well, or its rows would run
  // without doing anything.
  enum What { Apply, Replace, Keep, Remove, Clear, Preselect, Filter, Push, Pop } what = Apply;
  SelectionRef ref;
  SelectionModel::Pick pick = SelectionModel::Pick::Replace;
  Refs refs;
  int mask = 0;
  std::function<bool(const SelectionRef&)> keep;
  bool result = true;  // the expected answer of Apply, Remove and Preselect
};

// Leaves what untouched, so it relies on Apply being the default of a new Step.
Step ApplyStep(const SelectionRef& ref, SelectionModel::Pick pick, bool result = true) {
  Step step;
  step.ref = ref;
  step.pick = pick;
  step.result = result;
  return step;
}

// Clear and Pop ignore the mask, so its default matters only to Filter and Push, where 0 is a real
// input.
Step With(Step::What what, int mask = 0) {
  Step step;
  step.what = what;
  step.mask = mask;
  return step;
}

// Meant for Remove and Preselect, whose returned bool Operations compares with result.
Step RefStep(Step::What what, const SelectionRef& ref, bool result) {
  Step step = With(what);
  step.ref = ref;
  step.result = result;
  return step;
}

Step ReplaceStep(const Refs& refs) {
  Step step = With(Step::Replace);
  step.refs = refs;
  return step;
}

Step KeepStep(std::function<bool(const SelectionRef&)> keep) {
  Step step = With(Step::Keep);
  step.keep = std::move(keep);
  return step;
}

// The first three share the name Bracket and differ in kind and index, so a row that mixes them
// shows that the name alone does not identify a reference.
const SelectionRef kBody = SelectionRef::Body("Bracket");
const SelectionRef kFace = SelectionRef::Face("Bracket", 3);
const SelectionRef kEdge = SelectionRef::Edge("Bracket", 7);
const SelectionRef kItem = SelectionRef::TreeItem("features.0");

}  // namespace

// Stands outside the unnamed namespace because the macro specialises a Qt template, which has to
// be done at global scope. Step is still visible here, being in the same source file.
Q_DECLARE_METATYPE(QList<Step>)

class SelectionModelTest : public QObject {
  Q_OBJECT

 private slots:
  // The second call for the same window has to return the first model, and a null window gives
  // null instead of a model without an owner. A new model starts with every bit set, 1 + 2 + 4 + 8
  // + 16 = 31.
  void OneModelPerWindow() {
    QObject window;
    SelectionModel* model = SelectionModel::For(&window);
    QVERIFY(model);
    QCOMPARE(model->objectName(), QStringLiteral("keskSelectionModel"));
    QCOMPARE(SelectionModel::For(&window), model);
    QCOMPARE(SelectionModel::For(nullptr), nullptr);
    QCOMPARE(model->Filter(), 31);
    QVERIFY(model->Selection().isEmpty());
    QVERIFY(!model->Preselection());
  }

  // Each row: a start (selection, preselection, filter), operations, and the state and
  // signal sequence that follow ("s" selection, "p" preselection, "f" filter).
  void Operations_data() {
    using P = SelectionModel::Pick;
    QTest::addColumn<Refs>("start");
    QTest::addColumn<int>("filter");
    QTest::addColumn<bool>("preselectFace");
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<Refs>("selection");
    QTest::addColumn<QString>("sequence");

    // A face needs bit 2, which filter 1 lacks, so Apply answers false and no signal follows.
    QTest::newRow("refused kind changes nothing") << Refs{} << 1 << false
        << QList<Step>{ApplyStep(kFace, P::Replace, false)} << Refs{} << "";
    // Tree items have no bit in the mask, so even the bodies-only filter accepts one.
    QTest::newRow("tree item passes every filter") << Refs{} << 1 << false
        << QList<Step>{ApplyStep(kItem, P::Replace)} << Refs{kItem} << "s";
    QTest::newRow("replace with the only one") << Refs{kFace} << 31 << false
        << QList<Step>{ApplyStep(kFace, P::Replace)} << Refs{kFace} << "";
    QTest::newRow("replace with one among others") << Refs{kBody, kFace} << 31 << false
        << QList<Step>{ApplyStep(kFace, P::Replace)} << Refs{kFace} << "s";
    QTest::newRow("add a held one") << Refs{kFace} << 31 << false
        << QList<Step>{ApplyStep(kFace, P::Add)} << Refs{kFace} << "";
    QTest::newRow("add a new one") << Refs{kFace} << 31 << false
        << QList<Step>{ApplyStep(kEdge, P::Add)} << Refs{kFace, kEdge} << "s";
    QTest::newRow("toggle twice") << Refs{kBody} << 31 << false
        << QList<Step>{ApplyStep(kFace, P::Toggle), ApplyStep(kFace, P::Toggle)} << Refs{kBody} << "ss";
    // Filter 3 is 1 + 2, bodies and faces. The edge needs bit 4 and is refused, the second face is
    // a repeat, and one face is left with a single signal for the whole call.
    QTest::newRow("replace drops repeats and refused") << Refs{} << 3 << false
        << QList<Step>{ReplaceStep({kFace, kEdge, kFace})} << Refs{kFace} << "s";
    // The list is compared after repeats are dropped: body, face, body becomes body, face, which
    // is already held, so nothing is announced.
    QTest::newRow("replace equal in order") << Refs{kBody, kFace} << 31 << false
        << QList<Step>{ReplaceStep({kBody, kFace, kBody})} << Refs{kBody, kFace} << "";
    // Order is part of the selection, so the same two references swapped count as a change.
    QTest::newRow("replace in another order") << Refs{kBody, kFace} << 31 << false
        << QList<Step>{ReplaceStep({kFace, kBody})} << Refs{kFace, kBody} << "s";
    QTest::newRow("replace with nothing") << Refs{kBody} << 31 << false
        << QList<Step>{ReplaceStep({})} << Refs{} << "s";
    // Keep tests the preselection with the same function as the selection. The body passes and
    // stays, the preselected face fails, and only "p" is heard.
    QTest::newRow("keep refusing only the preselection") << Refs{kBody} << 31 << true
        << QList<Step>{KeepStep([](const SelectionRef& r) { return r.kind == SelectionKind::Body; })} << Refs{kBody}
        << "p";
    QTest::newRow("keep refusing both") << Refs{kBody, kFace} << 31 << true
        << QList<Step>{KeepStep([](const SelectionRef& r) { return r.kind == SelectionKind::Body; })} << Refs{kBody}
        << "sp";
    QTest::newRow("keep refusing nothing") << Refs{kBody, kFace} << 31 << true
        << QList<Step>{KeepStep([](const SelectionRef&) { return true; })} << Refs{kBody, kFace} << "";
    QTest::newRow("remove the first equal") << Refs{kBody, kFace} << 31 << false
        << QList<Step>{RefStep(Step::Remove, kBody, true), RefStep(Step::Remove, kBody, false)} << Refs{kFace} << "s";
    // A face is preselected here, yet clearing announces only the selection. The second Clear
    // finds nothing selected and stays silent.
    QTest::newRow("clear twice") << Refs{kBody} << 31 << true
        << QList<Step>{With(Step::Clear), With(Step::Clear)} << Refs{} << "s";
    QTest::newRow("filter 0 is all") << Refs{} << 1 << false << QList<Step>{With(Step::Filter, 0)} << Refs{} << "f";
    // 63 is 32 + 31, and cutting the high bit gives the 31 already in force, so there is no
    // signal.
    QTest::newRow("filter to the current value") << Refs{} << 31 << false
        << QList<Step>{With(Step::Filter, 63)} << Refs{} << "";
    // The selected face stays although filter 1 no longer accepts faces; only the preselected one
    // is dropped. "p" comes before "f", so a listener to filterChanged already finds the
    // preselection gone.
    QTest::newRow("narrowing drops the preselection first") << Refs{kFace} << 31 << true
        << QList<Step>{With(Step::Filter, 1)} << Refs{kFace} << "pf";
    // Push goes from 31 to 2 and the first Pop goes back, giving "ff". The second Pop meets an
    // empty stack and changes nothing.
    QTest::newRow("push and pop") << Refs{} << 31 << false
        << QList<Step>{With(Step::Push, 2), With(Step::Pop), With(Step::Pop)} << Refs{} << "ff";
    QTest::newRow("push the same filter, pop") << Refs{} << 31 << false
        << QList<Step>{With(Step::Push, 31), With(Step::Pop)} << Refs{} << "";
    // Preselecting the held face again succeeds silently. Pushing filter 1 then drops it, giving
    // "pf", and the refused call at the end has nothing left to clear, so it adds no letter.
    QTest::newRow("preselect the same, then refused") << Refs{} << 31 << true
        << QList<Step>{RefStep(Step::Preselect, kFace, true), With(Step::Push, 1),
                       RefStep(Step::Preselect, kFace, false)}
        << Refs{} << "pf";
    // A refused preselection still clears the one before it: "p" for the body taken, then "p" for
    // the body dropped.
    QTest::newRow("refused preselection clears the old") << Refs{} << 1 << false
        << QList<Step>{RefStep(Step::Preselect, kBody, true), RefStep(Step::Preselect, kFace, false)} << Refs{}
        << "pp";
  }
  void Operations() {
    QFETCH(Refs, start);
    QFETCH(int, filter);
    QFETCH(bool, preselectFace);
    QFETCH(QList<Step>, steps);
    QFETCH(Refs, selection);
    QFETCH(QString, sequence);

    SelectionModel model;
    // The start is built under the model's default filter and narrowed afterwards. With the filter
    // set first, a row such as the one holding a face under a narrow mask could not be set up.
    for (const SelectionRef& ref : start) QVERIFY(model.Apply(ref, SelectionModel::Pick::Add));
    if (preselectFace) QVERIFY(model.SetPreselection(kFace));
    model.SetFilter(filter);

    QString said;
    // Connected only after the setup, so the sequence holds nothing but what the steps themselves
    // cause.
    connect(&model, &SelectionModel::selectionChanged, this, [&said] { said += 's'; });
    connect(&model, &SelectionModel::preselectionChanged, this, [&said] { said += 'p'; });
    connect(&model, &SelectionModel::filterChanged, this, [&said] { said += 'f'; });
    for (const Step& step : steps) {
      switch (step.what) {
        case Step::Apply: QCOMPARE(model.Apply(step.ref, step.pick), step.result); break;
        case Step::Replace: model.Replace(step.refs); break;
        case Step::Keep: model.Keep(step.keep); break;
        case Step::Remove: QCOMPARE(model.Remove(step.ref), step.result); break;
        case Step::Clear: model.Clear(); break;
        case Step::Preselect: QCOMPARE(model.SetPreselection(step.ref), step.result); break;
        case Step::Filter: model.SetFilter(step.mask); break;
        case Step::Push: model.PushFilter(step.mask); break;
        case Step::Pop: model.PopFilter(); break;
      }
    }
    QCOMPARE(model.Selection(), selection);
    QCOMPARE(said, sequence);
  }

  // 33 is 32 + 1 and is cut to 1, while 0 is taken as all, 31. The stack holds the filters to go
  // back to, oldest first, and not the current one: after pushing 2 and then 4 it is 31, 2. Under
  // filter 4 a tree item and the unlisted kind 9 still pass, since neither has a bit to be refused
  // by.
  void FiltersAreCutAndStacked() {
    SelectionModel model;
    model.SetFilter(33);
    QCOMPARE(model.Filter(), 1);
    model.SetFilter(0);
    QCOMPARE(model.Filter(), 31);
    model.PushFilter(2);
    model.PushFilter(4);
    QCOMPARE(model.FilterStack(), (QList<int>{31, 2}));
    QVERIFY(!model.Accepts(SelectionKind::Face));
    QVERIFY(model.Accepts(SelectionKind::Edge));
    QVERIFY(model.Accepts(SelectionKind::TreeItem));
    QVERIFY(model.Accepts(static_cast<SelectionKind>(9)));
    model.PopFilter();
    QCOMPARE(model.Filter(), 2);
    model.PopFilter();
    QCOMPARE(model.Filter(), 31);
    QVERIFY(model.FilterStack().isEmpty());
  }

  void FilterName_data() {
    QTest::addColumn<int>("mask");
    QTest::addColumn<QString>("name");
    QTest::newRow("bodies") << 1 << "Bodies";
    QTest::newRow("faces") << 2 << "Faces";
    QTest::newRow("edges") << 4 << "Edges";
    QTest::newRow("vertices") << 8 << "Vertices";
    QTest::newRow("sketches") << 16 << "Sketches";
    QTest::newRow("all") << 31 << "All";
    QTest::newRow("high bits cut to all") << 63 << "All";
    QTest::newRow("high bits cut to one") << 34 << "Faces";
    // Here 0 names nothing, unlike SetFilter, which turns 0 into 31.
    QTest::newRow("nothing") << 0 << "";
    // Names do not follow the bit order: bodies have the lowest bit but come after faces and
    // edges, and still before sketches, as the row for 17 shows.
    QTest::newRow("faces before bodies") << 3 << "Faces, Bodies";
    QTest::newRow("edges before bodies") << 5 << "Edges, Bodies";
    QTest::newRow("faces and edges") << 6 << "Faces, Edges";
    QTest::newRow("all but bodies") << 30 << "Faces, Edges, Vertices, Sketches";
    QTest::newRow("bodies and sketches") << 17 << "Bodies, Sketches";
  }
  void FilterName() {
    QFETCH(int, mask);
    QFETCH(QString, name);
    QCOMPARE(SelectionModel::FilterName(mask), name);
  }

  void Summary_data() {
    QTest::addColumn<Refs>("refs");
    QTest::addColumn<QString>("summary");
    QTest::newRow("nothing") << Refs{} << "";
    // Faces are counted across bodies, two on Bracket and one on Lid, and the body comes first
    // although it was picked third.
    QTest::newRow("kinds in their order, not the picks'")
        << Refs{kFace, SelectionRef::Face("Bracket", 4), kBody, SelectionRef::Face("Lid", 3)} << "1 body, 3 faces";
    QTest::newRow("two vertices") << Refs{SelectionRef::Vertex("Lid", 1), SelectionRef::Vertex("Lid", 2)}
                                  << "2 vertices";
    QTest::newRow("sketch entity and item") << Refs{kItem, SelectionRef::SketchEntity("Sketch1", 0)}
                                            << "1 sketch entity, 1 item";
    QTest::newRow("plurals") << Refs{kBody, SelectionRef::Body("Lid"), kEdge, SelectionRef::Edge("Lid", 1),
                                     SelectionRef::SketchEntity("S", 1), SelectionRef::SketchEntity("S", 2), kItem,
                                     SelectionRef::TreeItem("features.1")}
                             << "2 bodies, 2 edges, 2 sketch entities, 2 items";
  }
  void Summary() {
    QFETCH(Refs, refs);
    QFETCH(QString, summary);
    SelectionModel model;
    // Goes through the default filter, which accepts each kind used, but Replace drops repeats, so
    // a row has to use distinct references to reach its counts.
    model.Replace(refs);
    QCOMPARE(model.Summary(), summary);
  }

  void Name_data() {
    QTest::addColumn<SelectionRef>("ref");
    QTest::addColumn<QString>("name");
    QTest::newRow("body") << kBody << "Bracket";
    QTest::newRow("face") << kFace << "Bracket.Face3";
    QTest::newRow("face keeps its sign") << SelectionRef::Face("Bracket", -1) << "Bracket.Face-1";
    QTest::newRow("edge") << kEdge << "Bracket.Edge7";
    QTest::newRow("vertex") << SelectionRef::Vertex("Lid", 0) << "Lid.Vertex0";
    QTest::newRow("entity") << SelectionRef::SketchEntity("Sketch1", 12) << "Sketch1.Entity12";
    // For a sketch entity -1 means no number and the suffix is left out, whereas a face prints its
    // -1.
    QTest::newRow("entity without number") << SelectionRef::SketchEntity("Sketch1", -1) << "Sketch1";
    QTest::newRow("tree item") << kItem << "tree:features.0";
    // Guards against filling in the text with chained arg calls: the number would then land in the
    // body's own %1 and give "Part 2" in place of "Part %1".
    QTest::newRow("a %1 in a name stays") << SelectionRef::Face("Part %1", 2) << "Part %1.Face2";
    SelectionRef odd = kFace;
    // A kind outside the named ones falls back to the body name, and the index 3 is left out.
    odd.kind = static_cast<SelectionKind>(7);
    QTest::newRow("unknown kind") << odd << "Bracket";
  }
  void Name() {
    QFETCH(SelectionRef, ref);
    QFETCH(QString, name);
    QCOMPARE(ref.Name(), name);
  }

  // Name, kind and index must all match, and the name is case-sensitive. References made without a
  // number hold -1.
  void EqualityIsExact() {
    QVERIFY(kFace == SelectionRef::Face("Bracket", 3));
    QVERIFY(!(kFace == SelectionRef::Face("bracket", 3)));
    QVERIFY(!(kFace == SelectionRef::Edge("Bracket", 3)));
    QVERIFY(!(kFace == SelectionRef::Face("Bracket", 4)));
    QCOMPARE(kItem.index, -1);
    QCOMPARE(kBody.index, -1);
  }
};

KESK_TEST(SelectionModelTest)
#include "SelectionModelTest.moc"
