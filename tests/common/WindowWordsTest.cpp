#include "KeskTest.h"
#include "common/EngineWords.h"

#include <QTest>

class WindowWordsTest : public QObject {
  Q_OBJECT

 private slots:
  void tableExamplesAreReworded() {
    const QList<EngineWordsRow>& rows = EngineWordsTable();
    QCOMPARE(rows.size(), 27);
    QCOMPARE(&rows, &EngineWordsTable());
    for (const EngineWordsRow& row : rows) {
      const QString example = QString::fromUtf8(row.example);
      QVERIFY2(WindowWords(example) != example, row.example);
    }
  }

  void rewords_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("window");

    QTest::newRow("nothing downloaded") << "no model size is downloaded yet; L fits this computer (about 5.2 "
                                           "GB download), and kesk models local "
                                           "pull l downloads it."
                                        << "No model is downloaded yet; L fits this computer (about 5.2 GB "
                                           "download), and Set Up L downloads it.";
    QTest::newRow("nothing downloaded, capital, no size, tail")
        << "No model size is downloaded yet; M fits this computer, and kesk models local pull m downloads it "
           "in "
           "a minute."
        << "No model is downloaded yet; M fits this computer, and Set Up M downloads it in a minute.";
    QTest::newRow("registered")
        << "qwen3:8b is on this machine and registered with provider \"local\", so kesk "
           "ask uses it now."
        << "qwen3:8b is on this machine and set up as a local model, so Ask uses it now.";
    QTest::newRow("registers")
        << "L is on this computer; kesk models local pull l registers L."
        << "L is on this computer; Set Up L sets it up for Ask, with nothing to download.";
    QTest::newRow("darwin")
        << "L (qwen3:8b) is here and not registered: needs 7.0 GB of memory and 5.23 GB of "
           "disk; the memory figure was not measured on darwin."
        << "L (qwen3:8b) is here and not registered: needs 7.0 GB of memory and 5.23 GB of "
           "disk; the memory figure was not measured on a Mac.";
    QTest::newRow("blender missing") << "Blender not found. Unavailable: kesk render and kesk mesh."
                                     << "Blender not found. Unavailable: Render Picture and Edit Mesh.";
    QTest::newRow("install blender")
        << "install Blender 4.2 or later from https://www.blender.org/download/, or point KESK_BLENDER at it"
        << "install Blender 4.2 or later from https://www.blender.org/download/, then press Check Again";
    QTest::newRow("install blender, one")
        << "install Blender 4.5 or later from example.org/b, or point "
           "KESK_BLENDER at one"
        << "install Blender 4.5 or later from example.org/b, then press Check Again";
    QTest::newRow("prices") << "kesk models prices --refresh"
                            << "Refresh Prices";
    QTest::newRow("pull") << "kesk models local pull l"
                          << "Set Up";
    QTest::newRow("local") << "kesk models local"
                           << "Local Models";
    QTest::newRow("add") << "kesk models add l"
                         << "Add Model";
    QTest::newRow("models") << "kesk models"
                            << "Models";
    QTest::newRow("route explain") << "kesk route explain"
                                   << "Model Choice";
    QTest::newRow("pin") << "kesk route set ask"
                         << "Pin";
    QTest::newRow("unpin") << "kesk route unset ask"
                           << "Unpin";
    QTest::newRow("route") << "kesk route"
                           << "Model Choice";
    QTest::newRow("read source") << "kesk source read"
                                 << "Read Source";
    QTest::newRow("sources") << "kesk source list"
                             << "Sources";
    QTest::newRow("drop source") << "kesk source drop"
                                 << "Remove Source";
    QTest::newRow("ask json") << "kesk ask --json"
                              << "Ask";
    QTest::newRow("ask") << "kesk ask"
                         << "Ask";
    QTest::newRow("reviewed") << "kesk review read[]"
                              << "Reviewed source";
    QTest::newRow("review") << "kesk review"
                            << "Review";
    QTest::newRow("budget") << "kesk budget"
                            << "Budget";
    QTest::newRow("spend") << "kesk spend"
                           << "Spending";
    QTest::newRow("estimate") << "kesk estimate"
                              << "Cost Estimate";
    QTest::newRow("edit plan") << "kesk goal edit"
                               << "Edit Plan";
    QTest::newRow("run step") << "kesk goal step"
                              << "Run Step";

    QTest::newRow("several in one sentence") << "run kesk budget, then kesk spend and kesk route set ask gpt."
                                             << "run Budget, then Spending and Pin gpt.";
    QTest::newRow("review read then punctuation") << "kesk review read[]: 3 pages"
                                                  << "Reviewed source: 3 pages";
    QTest::newRow("review read then a letter") << "kesk review read[]x"
                                               << "Review read[]x";
    QTest::newRow("review read followed by a word letter") << "kesk review read[]-a"
                                                           << "Review read[]-a";
    QTest::newRow("capital K") << "Kesk models local"
                               << "Kesk models local";
    QTest::newRow("glued to a letter") << "xkesk budget"
                                       << "xkesk budget";
    QTest::newRow("command word goes on") << "kesk budgets"
                                          << "kesk budgets";
    QTest::newRow("no engine words") << "The solve finished in 3 s."
                                     << "The solve finished in 3 s.";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("percent stays") << "part %1 needs kesk estimate %2"
                                   << "part %1 needs Cost Estimate %2";
    QTest::newRow("anchored row mid text")
        << "Note: Blender not found. Unavailable: kesk render and kesk mesh."
        << "Note: Blender not found. Unavailable: kesk render and kesk mesh.";
    QTest::newRow("final line feed") << "Blender not found. Unavailable: kesk render and kesk mesh.\n"
                                     << "Blender not found. Unavailable: Render Picture and Edit Mesh.\n";
  }
  void rewords() {
    QFETCH(QString, engine);
    QFETCH(QString, window);
    QCOMPARE(WindowWords(engine), window);
  }

  void saysACommandLine_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("says");
    QTest::newRow("command") << "run kesk doctor first" << true;
    QTest::newRow("long option first") << "--json was not given" << true;
    QTest::newRow("long option after space") << "try again with --dry-run" << true;
    QTest::newRow("word alone") << "kesk" << false;
    QTest::newRow("capital K") << "Kesk doctor" << false;
    QTest::newRow("one hyphen") << "-j was not given" << false;
    QTest::newRow("option glued") << "a--json" << false;
    QTest::newRow("reworded") << WindowWords("use kesk models local to see them") << false;
  }
  void saysACommandLine() {
    QFETCH(QString, text);
    QFETCH(bool, says);
    QCOMPARE(SaysACommandLine(text), says);
  }
};

KESK_TEST(WindowWordsTest)
#include "WindowWordsTest.moc"
