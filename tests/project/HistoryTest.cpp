#include "KeskTest.h"

#include "project/History.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// A script of acts, one letter each: A, B and C are recorded with Did; P and Q for good;
// R for good with "%1" and "%2" in its words, which must stay as they are; E for good
// with an empty title; u is Undo and r is Redo; k keeps the newest act in force for good.
void HistoryPlay(History& history, const QString& script) {
  const auto step = [] { return true; };
  for (const QChar letter : script) {
    switch (letter.unicode()) {
      case u'A':
        history.Did(QStringLiteral("Move Gear"), QStringLiteral("moved the gear"), step, step);
        break;
      case u'B':
        history.Did(QStringLiteral("Turn Shaft"), QStringLiteral("turned the shaft"), step, step);
        break;
      case u'C':
        history.Did(QStringLiteral("Colour Bracket"), QStringLiteral("coloured the bracket"), step, step);
        break;
      case u'P':
        history.DidPermanently(QStringLiteral("Plan lift-arm"), QStringLiteral("planned"),
                               QStringLiteral("the goal's log keeps every plan"));
        break;
      case u'Q':
        history.DidPermanently(QStringLiteral("Approve lift-arm"), QStringLiteral("approved"),
                               QStringLiteral("an approval stays in the goal's log"));
        break;
      case u'R':
        history.DidPermanently(QStringLiteral("Run %1"), QStringLiteral("ran"),
                               QStringLiteral("the engine wrote %2 again"));
        break;
      case u'E':
        history.DidPermanently(QString(), QStringLiteral("copied a sample"),
                               QStringLiteral("the copy stays"));
        break;
      case u'u':
        history.Undo();
        break;
      case u'r':
        history.Redo();
        break;
      case u'k':
        history.KeepForGood(history.undoStack.last(), QStringLiteral("the saved project lists it"));
        break;
      default:
        QFAIL("unknown letter in the script");
    }
  }
}

// What the history must hold, worked out the other way round: with Did emptying the redo
// stack, every act after the newest act in force that is not taken back is one recorded
// for good, so the reference counts those; and with nothing in force, the newest act not
// taken back is the newest one recorded for good.
struct HistoryModel {
  struct Act {
    QString title;
    bool forGood = false;
    QString whyNot;
    bool undone = false;
  };
  QList<Act> acts;
  QList<int> undo;
  QList<int> redo;

  QString UndoLabel() const {
    if (acts.isEmpty()) return QStringLiteral("Undo  -  nothing to undo yet");
    if (!undo.isEmpty()) {
      int count = 0;
      QString first;
      for (qsizetype i = undo.last() + 1; i < acts.size(); ++i) {
        if (!acts[i].forGood) continue;
        ++count;
        if (first.isEmpty()) first = acts[i].title;
      }
      const QString title = QStringLiteral("Undo ") + acts[undo.last()].title;
      if (count == 0) return title;
      if (count == 1)
        return title + QStringLiteral("  -  reaching past ") + first +
               QStringLiteral(", which cannot be taken back");
      return title + QStringLiteral("  -  reaching past ") + QString::number(count) +
             QStringLiteral(" actions that cannot be taken back, the first of them ") + first;
    }
    for (qsizetype i = acts.size() - 1; i >= 0; --i) {
      if (!acts[i].forGood) continue;
      const QString last = acts.size() == 1 ? QStringLiteral("the only action so far was ")
                                            : QStringLiteral("the last of the ") + QString::number(acts.size()) +
                                                  QStringLiteral(" actions so far was ");
      return QStringLiteral("Undo  -  nothing here can be taken back; ") + last + acts[i].title +
             QStringLiteral(", and ") + acts[i].whyNot;
    }
    if (acts.size() == 1) return QStringLiteral("Undo  -  the only action so far has already been taken back");
    return QStringLiteral("Undo  -  all ") + QString::number(acts.size()) +
           QStringLiteral(" actions have already been taken back");
  }

  QString RedoLabel() const {
    return redo.isEmpty() ? QStringLiteral("Redo  -  nothing to redo yet")
                          : QStringLiteral("Redo ") + acts[redo.last()].title;
  }
};

}  // namespace

class HistoryTest : public QObject {
  Q_OBJECT

 private slots:
  void Labels_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("undoLabel");
    QTest::addColumn<QString>("redoLabel");
    const QString noRedo = QStringLiteral("Redo  -  nothing to redo yet");
    QTest::newRow("fresh") << ""
                           << "Undo  -  nothing to undo yet" << noRedo;
    QTest::newRow("A, B, Undo") << "ABu"
                                << "Undo Move Gear"
                                << "Redo Turn Shaft";
    QTest::newRow("A, Undo, C") << "AuC"
                                << "Undo Colour Bracket" << noRedo;
    QTest::newRow("A then P") << "AP"
                              << "Undo Move Gear  -  reaching past Plan lift-arm, which cannot be taken back"
                              << noRedo;
    QTest::newRow("A, P, Q")
        << "APQ"
        << "Undo Move Gear  -  reaching past 2 actions that cannot be taken back, the first of "
           "them Plan lift-arm"
        << noRedo;
    QTest::newRow("P alone")
        << "P"
        << "Undo  -  nothing here can be taken back; the only action so far was Plan "
           "lift-arm, and the goal's log keeps every plan"
        << noRedo;
    QTest::newRow("A, Undo") << "Au"
                             << "Undo  -  the only action so far has already been taken back"
                             << "Redo Move Gear";
    QTest::newRow("A, Undo, P")
        << "AuP"
        << "Undo  -  nothing here can be taken back; the last of the 2 actions so far was Plan "
           "lift-arm, and the goal's log keeps every plan"
        << noRedo;
    // Only acts not taken back are reached past: B, undone, is not counted.
    QTest::newRow("A, P, B, Undo")
        << "APBu"
        << "Undo Move Gear  -  reaching past Plan lift-arm, which cannot be taken back"
        << "Redo Turn Shaft";
    // The first one named is the earliest with a title.
    QTest::newRow("A, untitled, Q")
        << "AEQ"
        << "Undo Move Gear  -  reaching past 2 actions that cannot be taken back, the first "
           "of them Approve lift-arm"
        << noRedo;
    // Undo reaches past P and takes back A; the newest act not taken back is then P.
    QTest::newRow("A, P, Undo")
        << "APu"
        << "Undo  -  nothing here can be taken back; the last of the 2 actions so far was Plan "
           "lift-arm, and the goal's log keeps every plan"
        << "Redo Move Gear";
    // Kept for good once done, an act is reached past as one recorded so.
    QTest::newRow("A, B, B kept")
        << "ABk"
        << "Undo Move Gear  -  reaching past Turn Shaft, which cannot be taken back" << noRedo;
    QTest::newRow("A kept")
        << "Ak"
        << "Undo  -  nothing here can be taken back; the only action so far was Move Gear, and the saved "
           "project lists it"
        << noRedo;
    QTest::newRow("words holding %1")
        << "AR"
        << "Undo Move Gear  -  reaching past Run %1, which cannot be taken back" << noRedo;
    QTest::newRow("words holding %1 and %2")
        << "R"
        << "Undo  -  nothing here can be taken back; the only action so far was Run %1, and the engine "
           "wrote %2 again"
        << noRedo;
  }

  void Labels() {
    QFETCH(QString, script);
    QFETCH(QString, undoLabel);
    QFETCH(QString, redoLabel);
    History history(nullptr);
    HistoryPlay(history, script);
    QCOMPARE(history.UndoLabel(), undoLabel);
    QCOMPARE(history.RedoLabel(), redoLabel);
  }

  void ForgetEmitsEvenWhenEmptyAndKeepsTheActor() {
    History history(nullptr);
    history.by = QStringLiteral("model");
    QSignalSpy changed(&history, &History::Changed);
    history.Forget();
    QCOMPARE(changed.count(), 1);
    HistoryPlay(history, "APu");
    changed.clear();
    history.Forget();
    QCOMPARE(changed.count(), 1);
    QVERIFY(history.acts.isEmpty() && history.undoStack.isEmpty() && history.redoStack.isEmpty());
    QCOMPARE(history.by, QString("model"));
    QCOMPARE(history.UndoLabel(), QString("Undo  -  nothing to undo yet"));
  }

  // An act without a step to take it back or do it again would end the program at Undo
  // or Redo; it is not recorded, and what was there stays, the redo stack included.
  void RefusesAnActWithoutBothSteps_data() {
    QTest::addColumn<bool>("undoMissing");
    QTest::addColumn<bool>("redoMissing");
    QTest::newRow("no undo") << true << false;
    QTest::newRow("no redo") << false << true;
    QTest::newRow("neither") << true << true;
  }

  void RefusesAnActWithoutBothSteps() {
#ifndef QT_NO_DEBUG
    QSKIP("a debug build stops at the refused act");
#endif
    QFETCH(bool, undoMissing);
    QFETCH(bool, redoMissing);
    History history(nullptr);
    HistoryPlay(history, "ABu");
    QSignalSpy changed(&history, &History::Changed);
    const History::Step step = [] { return true; };
    history.Did(QStringLiteral("Broken"), QString(), undoMissing ? History::Step() : step,
                redoMissing ? History::Step() : step);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(history.acts.size(), qsizetype(2));
    QCOMPARE(history.undoStack, QList<int>({0}));
    QCOMPARE(history.redoStack, QList<int>({1}));
    QVERIFY(history.Redo());
    QVERIFY(history.Undo());
    QVERIFY(history.Undo());
    QVERIFY(!history.Undo());
  }

  // The acts on a closed part let go of what their steps held, and only they: their
  // words and places stay, and taking them back or doing them again still counts but
  // changes nothing, while an act on the project still acts.
  void LetGoFreesOnlyThatPartsSteps() {
    History history(nullptr);
    const auto kept = std::make_shared<int>(0);
    const auto held = [&kept](int to) {
      return [kept, to] {
        *kept = to;
        return true;
      };
    };
    history.Did(QStringLiteral("Line in Sketch1"), QStringLiteral("one"), held(1), held(2),
                QStringLiteral("document 1"));
    history.Did(QStringLiteral("Colour Bracket"), QString(), held(3), held(4));
    history.Did(QStringLiteral("Line in Sketch2"), QString(), held(5), held(6), QStringLiteral("document 2"));
    history.DidPermanently(QStringLiteral("Plan lift-arm"), QString(), QStringLiteral("kept"));
    QVERIFY(history.Undo());
    QCOMPARE(kept.use_count(), 7L);
    QSignalSpy changed(&history, &History::Changed);
    history.LetGo(QStringLiteral("document 2"));
    history.LetGo(QString());
    QCOMPARE(kept.use_count(), 5L);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(history.acts.size(), qsizetype(4));
    QCOMPARE(history.acts[2].title, QString("Line in Sketch2"));
    QCOMPARE(history.undoStack, QList<int>({0, 1}));
    QCOMPARE(history.redoStack, QList<int>({2}));
    *kept = 0;
    QVERIFY(history.Redo());
    QCOMPARE(*kept, 0);
    QVERIFY(history.Undo());
    QVERIFY(history.Undo());
    QCOMPARE(*kept, 3);
    history.LetGo(QStringLiteral("document 1"));
    QCOMPARE(kept.use_count(), 3L);
    QVERIFY(history.Undo());
    QCOMPARE(*kept, 3);
    QCOMPARE(history.UndoLabel(), QString("Undo  -  nothing here can be taken back; the last of the 4 actions so far "
                                          "was Plan lift-arm, and kept"));
  }

  // Random acts, undos and redos, some of whose steps refuse, against the reference:
  // after every call the stacks, the marks, both labels, the signal and what the steps
  // did to the world must agree.
  void RandomRunAgreesWithTheReference_data() {
    QTest::addColumn<quint32>("seed");
    for (const quint32 seed : {1u, 7u, 2024u, 99991u})
      QTest::newRow(qPrintable(QString::number(seed))) << seed;
  }

  void RandomRunAgreesWithTheReference() {
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    History history(nullptr);
    QSignalSpy changed(&history, &History::Changed);
    HistoryModel model;
    QList<bool> world;  // whether each act's effect is in the world, by act index
    bool refuse = false;
    int misplaced = 0;  // steps called on an act in the wrong state
    for (int round = 0; round < 800; ++round) {
      const int pick = int(random.bounded(10));
      const int before = int(changed.count());
      bool said = true;
      bool gave = false;
      const int index = int(model.acts.size());
      if (pick < 3) {
        const QString title = random.bounded(8) == 0 ? QString() : QStringLiteral("Act %1").arg(index);
        history.Did(
            title, QString(),
            [&world, &refuse, &misplaced, index] {
              misplaced += world[index] ? 0 : 1;
              if (refuse) return false;
              world[index] = false;
              return true;
            },
            [&world, &refuse, &misplaced, index] {
              misplaced += world[index] ? 1 : 0;
              if (refuse) return false;
              world[index] = true;
              return true;
            });
        world << true;
        model.acts << HistoryModel::Act{title, false, QString(), false};
        model.undo << index;
        model.redo.clear();
      } else if (pick < 5) {
        const QString title = random.bounded(4) == 0 ? QString() : QStringLiteral("Kept %1").arg(index);
        const QString why = QStringLiteral("reason %1").arg(index);
        history.DidPermanently(title, QString(), why);
        world << true;
        model.acts << HistoryModel::Act{title, true, why, false};
        model.redo.clear();
      } else {
        const bool undoing = pick < 8;
        refuse = random.bounded(6) == 0;
        QList<int>& from = undoing ? model.undo : model.redo;
        QList<int>& to = undoing ? model.redo : model.undo;
        gave = undoing ? history.Undo() : history.Redo();
        said = !from.isEmpty() && !refuse;
        QCOMPARE(gave, said);
        if (said) {
          const int i = from.takeLast();
          model.acts[i].undone = undoing;
          to << i;
        }
        refuse = false;
      }
      QCOMPARE(misplaced, 0);
      QCOMPARE(int(changed.count()), before + (said ? 1 : 0));
      QCOMPARE(history.undoStack, model.undo);
      QCOMPARE(history.redoStack, model.redo);
      QCOMPARE(history.acts.size(), model.acts.size());
      int undoable = 0;
      for (qsizetype i = 0; i < model.acts.size(); ++i) {
        QCOMPARE(history.acts[i].undone, model.acts[i].undone);
        QCOMPARE(history.acts[i].undoable, !model.acts[i].forGood);
        QCOMPARE(world[i], !model.acts[i].undone);
        undoable += model.acts[i].forGood ? 0 : 1;
      }
      QCOMPARE(history.UndoableCount(), undoable);
      QCOMPARE(history.NextUndoTitle(),
               model.undo.isEmpty() ? QString() : model.acts[model.undo.last()].title);
      QCOMPARE(history.NextRedoTitle(),
               model.redo.isEmpty() ? QString() : model.acts[model.redo.last()].title);
      QCOMPARE(history.UndoLabel(), model.UndoLabel());
      QCOMPARE(history.RedoLabel(), model.RedoLabel());
    }
  }
};

KESK_TEST(HistoryTest)
#include "HistoryTest.moc"
