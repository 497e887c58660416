#include "KeskTest.h"

#include "assist/SlmState.h"

#include <QSignalSpy>
#include <QTest>

class SlmStateTest : public QObject {
  Q_OBJECT

 private slots:
  void watchedItemsAreKeptOnlyWhileWatching() {
    SlmState state;
    QCOMPARE(state.WatchedWhy(),
             QStringLiteral("Nothing is open, so there is nothing in this project to keep notes about yet."));
    QSignalSpy changed(&state, &SlmState::Changed);
    const QList<SlmWatch> items{{"plate", "part", "no record beside it", "made by this window"}};
    state.SetWatched(items);
    QCOMPARE(state.Watched(), items);
    QCOMPARE(changed.size(), 1);

    state.Watch(false);
    QVERIFY(state.Watched().isEmpty());
    QCOMPARE(state.WatchedWhy(),
             QStringLiteral("Watching is switched off, so this window is keeping no notes about the project."));
    state.SetWatched(items);
    QVERIFY(state.Watched().isEmpty());
    QCOMPARE(changed.size(), 2);  // the switch only: a list told while not watching is not announced

    state.Watch(true);
    state.Watch(true);  // an equal value changes nothing
    QCOMPARE(changed.size(), 3);
    QVERIFY(state.Watched().isEmpty());
    QCOMPARE(state.WatchedWhy(), QStringLiteral("This project is open and has nothing in it yet."));
  }
};

KESK_TEST(SlmStateTest)
#include "SlmStateTest.moc"
