/*
 * Drives AiSetupWizard through its pages, its choices and its Finish, and checks what the engine
 * is asked to run and what the preferences hold afterwards. Some tests hand answers straight to
 * the Take... methods and read back Verbs(), while others let the wizard talk to the engine and
 * wait for the replies. The helpers flatten combo boxes, verbs, checked buttons and the run log
 * into plain strings, so one QCOMPARE shows a whole difference. Preferences and the project of
 * AiModelsPage outlive a single wizard, so a test that depends on them sets them before it makes
 * its own.
 */
#include "KeskTest.h"

#include "AiModelsTestKit.h"
#include "assist/AiModelsPage.h"
#include "assist/AiSetupWizard.h"
#include "common/Preferences.h"
#include "engine/Engine.h"
#include "engine/EngineInternal.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QApplication>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QWizardPage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Each item becomes "text=data"; a choice that carries no data ends in a bare "=", as in "None=".
QStringList AiSetupItems(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i) + QLatin1Char('=') + box->itemData(i).toString();
  return items;
}

// Arguments are joined by a single space, so an argument with a space in it would read here like
// two.
QStringList AiSetupVerbLines(const AiSetupWizard& wizard) {
  QStringList lines;
  for (const QStringList& verb : wizard.Verbs()) lines << verb.join(QLatin1Char(' '));
  return lines;
}

// The buttons are told apart by a property such as "level" or "mode", not by their label. The
// result is empty when no button is checked, and also when the checked one lacks that property.
QString AiSetupChecked(const QButtonGroup* group, const char* property) {
  QAbstractButton* checked = group->checkedButton();
  return checked ? checked->property(property).toString() : QString();
}

// The runs the stand-in logged, sorted, each as its arguments without the "--json"
// that the engine link ends a JSON run with.
QStringList AiSetupRuns(const QString& log) {
  QFile file(QDir(qEnvironmentVariable("KESK_HOME")).filePath(log));
  QStringList runs;
  // With no log there are no runs, so a comparison fails on the missing entries and not on a file
  // error.
  if (!file.open(QIODevice::ReadOnly)) return runs;
  for (const QByteArray& line : file.readAll().split('\n')) {
    // The piece after the last newline is empty and is no run.
    if (line.isEmpty()) continue;
    QStringList args = QJsonDocument::fromJson(line).object().value("args").toVariant().toStringList();
    if (args.endsWith(QStringLiteral("--json"))) args.removeLast();
    runs << args.join(u' ');
  }
  // Runs may be logged in any order, so both sides of a comparison are sorted; a run made twice
  // still counts twice.
  runs.sort();
  return runs;
}

// The wizard's own four questions, the local model report and the six reads of the sources.
QStringList AiSetupFirstRuns() {
  // "models" stands here twice on purpose: once for the wizard's own question and once for the
  // read of the sources page. That makes 4 + 1 + 6 = 11 runs.
  QStringList runs{"route plan catalog", "models",       "config get models.budgetCapUsd", "autonomy",
                   "models local",       "models tiers", "models survey",                  "models",
                   "models budget",      "route",        "models free"};
  runs.sort();
  return runs;
}

}  // namespace

// QtTest calls the private slots in the order they are declared; a slot ending in _data fills the
// table for the slot of the same name, which then runs once for each row.
class AiSetupWizardTest : public QObject {
  Q_OBJECT

 private slots:
  // The embedded sources page asks the key store on every draw.
  void initTestCase() { qputenv("KESK_KEYSTORE", "memory"); }

  // Runs before every test function and every data row, so each starts with the engine looked up
  // in the build's own folder.
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  // The sources come first, inside a scroll area; they are read when their page first
  // shows, and not again on coming back once all six answers are in.
  void SourcesComeFirstAndAreReadOnce() {
    const KeskTest::Env log("KESK_STANDIN_RUN_LOG", "sources.log");
    // A log left by an earlier run of the suite would add its lines to the count.
    QFile::remove(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("sources.log")));
    AiSetupWizard wizard(nullptr, QString());
    QCOMPARE(wizard.pageIds(), (QList<int>{0, 1, 2, 3, 4}));
    QWizardPage* first = wizard.page(0);
    QCOMPARE(first->title(), QStringLiteral("Sources"));
    QCOMPARE(first->subTitle(),
             QStringLiteral("What this machine can use. Set up a model or set a key for what you want Kesk to use; "
                            "each source added gets a Test button."));
    QCOMPARE(wizard.page(1)->title(), QStringLiteral("Plans and limits"));
    auto* area = first->findChild<QScrollArea*>();
    QVERIFY(area);
    QCOMPARE(area->widget(), static_cast<QWidget*>(wizard.sources));
    QVERIFY(area->widgetResizable());
    QCOMPARE(area->frameShape(), QFrame::NoFrame);
    // Making the wizard must not start the reads of the page; showing it does.
    QCOMPARE(wizard.sources->answered, 0);
    QVERIFY(!wizard.sources->refreshing);

    wizard.show();
    QCOMPARE(wizard.currentId(), 0);
    QVERIFY(wizard.sources->refreshing);
    QTRY_VERIFY(AiModelsTestKit::Read(*wizard.sources));
    // Read covers only the six answers of the page. The wizard's own questions may still be
    // running, and the log is complete only once no verb is left.
    QTRY_COMPARE(Engine::VerbsRunning(), 0);
    QCOMPARE(AiSetupRuns(QStringLiteral("sources.log")), AiSetupFirstRuns());
    // At first view the sources end where a line ends: no heading's sentence shows cut
    // across the foot of the view.
    QTRY_VERIFY(area->viewport()->height() > 0);
    // Lets pending layout work finish, so that the positions measured next are the final ones.
    QApplication::processEvents();
    const QRect view = area->viewport()->rect();
    QStringList cut;
    // Looks at each label with text and each button that would show with the page, and collects
    // those that straddle the lower edge of the view. One that lies wholly below the edge is fine,
    // as scrolling brings it up.
    for (const QWidget* line : wizard.sources->findChildren<QWidget*>()) {
      const auto* label = qobject_cast<const QLabel*>(line);
      const auto* button = qobject_cast<const QAbstractButton*>(line);
      if ((!label || label->text().isEmpty()) && !button) continue;
      if (!line->isVisibleTo(wizard.sources)) continue;
      const QRect at(line->mapTo(area->viewport(), QPoint(0, 0)), line->size());
      // QRect::bottom() is top + height - 1. In a view 400 high the bottom is 399: a label at 390
      // with height 20 ends at 409 and is cut, one at 380 ends at 399 and fits, and one that
      // starts at 399 is not counted.
      if (at.top() < view.bottom() && at.bottom() > view.bottom()) cut << (label ? label->text() : button->text());
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(" | ")));
    wizard.next();
    QCOMPARE(wizard.currentId(), 1);
    wizard.back();
    QCOMPARE(wizard.currentId(), 0);
    QVERIFY(!wizard.sources->refreshing);
    QCOMPARE(Engine::VerbsRunning(), 0);
    // The log is unchanged after going forward and back, so the return started neither the page's
    // reads nor the wizard's questions again.
    QCOMPARE(AiSetupRuns(QStringLiteral("sources.log")), AiSetupFirstRuns());
    // Its Refresh button still reads at any time.
    AiModelsTestKit::Control<QPushButton>(QStringLiteral("ai-models.refresh"))->click();
    QTRY_VERIFY(AiModelsTestKit::Read(*wizard.sources));
    QTRY_COMPARE(Engine::VerbsRunning(), 0);
    // The six reads and the local model report once more.
    QCOMPARE(AiSetupRuns(QStringLiteral("sources.log")).size(), AiSetupFirstRuns().size() + 7);
  }

  // The privacy section of the embedded page speaks of the wizard's project, not of a
  // project some page was opened for earlier.
  void SourcesSpeakOfTheWizardsProject() {
    QTemporaryDir earlier;
    QTemporaryDir project;
    Preferences::The()->SetAiPrivacy(QStringLiteral("local"), QString());
    // The project of the page is static. It is set to the other folder first, so the check below
    // passes only if the wizard's constructor replaces it.
    AiModelsPage::SetProject(earlier.path());
    AiSetupWizard wizard(nullptr, project.path());
    QCOMPARE(AiModelsPage::Project(), project.path());
    auto* chooser = AiModelsTestKit::Control<QComboBox>(QStringLiteral("ai-models.privacy"));
    QVERIFY(chooser);
    QVERIFY(wizard.sources->isAncestorOf(chooser));
    // QComboBox emits activated only for a pick by the user, not for an index set by code, so the
    // test emits it itself; index 2 is "any".
    emit chooser->activated(2);
    QCOMPARE(Preferences::The()->AiPrivacy(project.path()), QStringLiteral("any"));
    // Neither the earlier project nor the default was touched by the pick, so both still read the
    // "local" stored at the start.
    QCOMPARE(Preferences::The()->AiPrivacy(earlier.path()), QStringLiteral("local"));
    QCOMPARE(Preferences::The()->AiPrivacy(QString()), QStringLiteral("local"));
    // Clears the static project, or later tests would start with the path of a folder that is
    // deleted here.
    AiModelsPage::SetProject(QString());
  }

  // Each row gives the choices made, the values the engine reported before them, and the exact
  // verbs expected, in order.
  void VerbsOfTheChoices_data() {
    QTest::addColumn<QStringList>("plans");      // tool=plan
    QTest::addColumn<QStringList>("providers");  // kind=id, in the order the engine lists them
    QTest::addColumn<double>("ceiling");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("mode");
    // The ceiling and the autonomy the engine answered with, as its JSON values; empty
    // for no answer.
    QTest::addColumn<QByteArray>("ceilingInForce");
    QTest::addColumn<QString>("modeInForce");
    QTest::addColumn<QStringList>("verbs");
    QTest::newRow("nothing chosen") << QStringList{} << QStringList{} << 0.0 << QString() << QString() << QByteArray()
                                    << QString() << QStringList{};
    // Two providers of kind codex are listed and the later one, "mine", is used. As one exists, no
    // "models add" comes first.
    QTest::newRow("a plan on a listed provider, the last of its kind")
        << QStringList{"codex=chatgpt-plus"} << QStringList{"codex=first", "codex=mine"} << 0.0 << QString()
        << QString() << QByteArray() << QString()
        << QStringList{"route plan add chatgpt-plus --from-catalog chatgpt-plus --provider mine"};
    // The provider is added before the plan that names it. Gemini is chosen first here, yet
    // claude-code leads the verbs, so the order of choosing does not matter.
    QTest::newRow("a plan with no provider yet, tools in their order")
        << QStringList{"gemini-cli=metered", "claude-code=claude-pro"} << QStringList{} << 0.0 << QString()
        << QString() << QByteArray() << QString()
        << QStringList{"models add claude-code",
                       "route plan add claude-pro --from-catalog claude-pro --provider claude-code",
                       "models add gemini-cli", "route plan add metered --from-catalog metered --provider gemini-cli"};
    // The amount must be written in full: at six significant digits 99999.99 would turn into
    // 100000. One thinking model gives two route verbs, for verifier and for marathon.
    QTest::newRow("ceiling, thinking model and autonomy")
        << QStringList{} << QStringList{} << 99999.99 << QStringLiteral("local/qwen") << QStringLiteral("together")
        << QByteArray() << QString()
        << QStringList{"config set models.budgetCapUsd 99999.99", "route set verifier --model local/qwen",
                       "route set marathon --model local/qwen", "autonomy together"};
    QTest::newRow("a mode no button carries keeps the choice")
        << QStringList{} << QStringList{} << 12.5 << QString() << QStringLiteral("bold") << QByteArray() << QString()
        << QStringList{"config set models.budgetCapUsd 12.5"};
    // Finishing again with nothing changed sends neither back.
    QTest::newRow("the values in force, untouched") << QStringList{} << QStringList{} << -1.0 << QString() << QString()
                                                    << QByteArray(R"("25")") << "solo" << QStringList{};
    // The ceiling in force comes here as the number 25 and in the row above as the string "25";
    // both must count as equal to a box showing 25.
    QTest::newRow("the values in force, chosen again")
        << QStringList{} << QStringList{} << 25.0 << QString() << QStringLiteral("solo") << QByteArray("25")
        << "solo" << QStringList{};
    // Going from 25 to 0 is a change and is sent, whereas 0 with no answer in force sends nothing,
    // as in the first row. The autonomy has no new choice and stays out.
    QTest::newRow("only what changed")
        << QStringList{} << QStringList{} << 0.0 << QString() << QString() << QByteArray(R"("25")") << "together"
        << QStringList{"config set models.budgetCapUsd 0"};
    QTest::newRow("back to key gates") << QStringList{} << QStringList{} << -1.0 << QString()
                                       << QStringLiteral("checkin") << QByteArray("12.345") << "solo"
                                       << QStringList{"autonomy checkin"};
    // "lots" is not a number and "bold" is not a known mode; neither may end up in a verb.
    QTest::newRow("an answer that is no ceiling or mode")
        << QStringList{} << QStringList{} << -1.0 << QString() << QString() << QByteArray(R"("lots")") << "bold"
        << QStringList{};
  }

  void VerbsOfTheChoices() {
    QFETCH(QStringList, plans);
    QFETCH(QStringList, providers);
    QFETCH(double, ceiling);
    QFETCH(QString, model);
    QFETCH(QString, mode);
    QFETCH(QByteArray, ceilingInForce);
    QFETCH(QString, modeInForce);
    QFETCH(QStringList, verbs);
    AiSetupWizard wizard(nullptr, QString());
    // QJsonDocument parses an array or object at the top level, so a bare value such as 25 is
    // wrapped as [25] and taken out again.
    if (!ceilingInForce.isEmpty())
      wizard.TakeCeiling(QJsonDocument::fromJson("[" + ceilingInForce + "]").array().first());
    if (!modeInForce.isEmpty()) wizard.TakeAutonomy(modeInForce);
    QJsonArray listed;
    for (const QString& each : providers) {
      // The first "=" splits kind from id, and whatever follows it belongs to the id.
      listed.append(QJsonObject{{"kind", each.section('=', 0, 0)}, {"id", each.section('=', 1)}});
    }
    // Given even when empty, and before the plans are chosen, so the verbs are built against a
    // known list of providers.
    wizard.TakeProviders(listed);
    for (const QString& each : plans) wizard.ChoosePlan(each.section('=', 0, 0), each.section('=', 1));
    // A negative ceiling stands for a box left as it was.
    if (ceiling >= 0) wizard.ceiling->setValue(ceiling);
    if (!model.isEmpty()) wizard.ChooseThinking(model);
    if (!mode.isEmpty()) wizard.ChooseAutonomy(mode);
    QCOMPARE(AiSetupVerbLines(wizard), verbs);
  }

  // The catalog covers the odd shapes: a missing name or one that is not a string falls back to
  // the id, and clients "any" offers the plan to every tool. Clients match by display name, so
  // "by-id", which lists "codex" instead of "Codex", shows up nowhere.
  void AnswersFillTheChoices() {
    AiSetupWizard wizard(nullptr, QString());
    const QJsonArray catalog = QJsonDocument::fromJson(R"([
      {"id": "pro", "name": "Pro", "clients": ["Claude Code", "Codex"]},
      {"id": "bare", "clients": ["Gemini CLI"]},
      {"id": "every", "name": 7, "clients": "any"},
      {"id": "by-id", "name": "By id", "clients": ["codex"]}
    ])").array();
    wizard.TakeCatalog(catalog);
    QCOMPARE(AiSetupItems(wizard.plans.value("claude-code")),
             (QStringList{"None=", "Pro  (pro)=pro", "every  (every)=every"}));
    QCOMPARE(AiSetupItems(wizard.plans.value("codex")), (QStringList{"None=", "Pro  (pro)=pro", "every  (every)=every"}));
    QCOMPARE(AiSetupItems(wizard.plans.value("gemini-cli")),
             (QStringList{"None=", "bare  (bare)=bare", "every  (every)=every"}));
    // A provider without models is offered by its id alone, one with models once per model as
    // "id/model". The claude-code one is left out of the thinking choices and is recorded as that
    // tool's provider instead.
    const QJsonArray providers = QJsonDocument::fromJson(R"([
      {"id": "ollama", "kind": "local", "models": []},
      {"id": "cloud", "kind": "api", "models": ["big", "small"]},
      {"id": "cc", "kind": "claude-code", "models": ["x"]}
    ])").array();
    wizard.TakeProviders(providers);
    QCOMPARE(AiSetupItems(wizard.thinking),
             (QStringList{"Let the router choose=", "ollama=ollama", "cloud/big=cloud/big", "cloud/small=cloud/small"}));
    QCOMPARE(wizard.toolProviders, (QMap<QString, QString>{{"claude-code", "cc"}}));
  }

  // The engine's answers arrive after the wizard is made, and fill it.
  void FilledFromTheEngine() {
    // The wizard is never shown here, so its questions must go out without a page being opened.
    AiSetupWizard wizard(nullptr, QString());
    QTRY_COMPARE_WITH_TIMEOUT(AiSetupItems(wizard.plans.value("codex")),
                              (QStringList{"None=", "ChatGPT Plus  (chatgpt-plus)=chatgpt-plus", "metered  (metered)=metered"}),
                              10000);
  }

  void PrivacyStartsFromThePreferences_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("checked");
    QTest::newRow("public") << "public" << "public";
    QTest::newRow("local") << "local" << "local";
    QTest::newRow("any") << "any" << "any";
  }

  // The level is stored before the wizard is made, since the wizard picks its button from it. With
  // no project open, the confidential box is disabled and its tooltip says why.
  void PrivacyStartsFromThePreferences() {
    QFETCH(QString, stored);
    QFETCH(QString, checked);
    Preferences::The()->SetAiPrivacy(stored, QString());
    AiSetupWizard wizard(nullptr, QString());
    QCOMPARE(AiSetupChecked(wizard.privacy, "level"), checked);
    QVERIFY(!wizard.confidential->isEnabled());
    QCOMPARE(wizard.confidential->toolTip(), QStringLiteral("Open a project first; this is set per project."));
  }

  // Finish writes the preferences at once, then runs every verb, a refused one too, and
  // says each in its line; a wizard closed for deletion waits for that.
  void FinishRunsEveryVerbAndSaysEach() {
    const QString project = QDir::temp().filePath(QStringLiteral("ai-setup-project"));
    Preferences::The()->SetAiPrivacy(QStringLiteral("local"), QString());
    Preferences::The()->SetAiSetupDone(false);
    // The pointer turns null when the wizard is deleted, which the last check waits for.
    QPointer<AiSetupWizard> wizard = new AiSetupWizard(nullptr, project);
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    QSignalSpy applied(wizard.data(), &AiSetupWizard::Applied);
    // A plan the catalog does not hold makes the engine refuse one verb in the middle, which shows
    // that the verbs after it still run.
    wizard->ChoosePlan(QStringLiteral("claude-code"), QStringLiteral("no-such-plan"));
    wizard->ceiling->setValue(7.5);
    wizard->ChooseAutonomy(QStringLiteral("together"));
    wizard->ChoosePrivacy(QStringLiteral("any"));
    wizard->confidential->setChecked(true);
    wizard->show();
    wizard->accept();
    // Checked straight after accept, with no event loop in between, so the preferences cannot
    // depend on the engine's replies.
    QCOMPARE(Preferences::The()->AiPrivacy(QString()), QStringLiteral("any"));
    QVERIFY(Preferences::The()->AiProjectConfidential(project));
    QVERIFY(Preferences::The()->AiSetupDone());
    // Six runs of the engine one after another: while the suite starts on a busy machine
    // they take far longer than alone, and the wait ends as soon as they are said.
    QVERIFY(applied.wait(90000));
    QCOMPARE(applied.first().first().toStringList(),
             (QStringList{"kesk models add claude-code: ok",
                          "kesk route plan add no-such-plan --from-catalog no-such-plan --provider claude-code: "
                          "the plan catalog holds no plan called no-such-plan",
                          "kesk config set models.budgetCapUsd 7.5: ok", "kesk autonomy together: ok"}));
    // Deletion may come only after Applied; the wizard has to outlive its own close until the last
    // verb has answered.
    QTRY_VERIFY(wizard.isNull());
  }

  // A second Finish starts from the ceiling and the autonomy in force and, with nothing
  // changed, leaves both as they are in the engine.
  void FinishingAgainKeepsTheValuesInForce() {
    // Both values are put in the engine before the wizard is made, so its opening questions bring
    // them back.
    QCOMPARE(Engine::Run({"config", "set", "models.budgetCapUsd", "25"}, 30000).exitCode, 0);
    QCOMPARE(Engine::Run({"autonomy", "solo"}, 30000).exitCode, 0);
    AiSetupWizard wizard(nullptr, QString());
    QSignalSpy applied(&wizard, &AiSetupWizard::Applied);
    // Finish is pressed only after both answers have reached the controls; otherwise the test
    // would not be about values in force.
    QTRY_COMPARE(wizard.ceiling->value(), 25.0);
    QTRY_COMPARE(AiSetupChecked(wizard.autonomy, "mode"), QStringLiteral("solo"));
    wizard.accept();
    // Counting the signals works whether Applied comes during accept or later; with no verbs to
    // run, a wait started after accept could miss it.
    QTRY_COMPARE(applied.size(), 1);
    QCOMPARE(applied.first().first().toStringList(), QStringList());
    // Asks the engine itself, as an empty list of lines alone does not prove that the stored
    // values stayed the same.
    const EngineReply cap = Engine::RunJson({"config", "get", "models.budgetCapUsd"}, 30000);
    QCOMPARE(cap.json.object().value("value").toString(), QStringLiteral("25"));
    const EngineReply mode = Engine::RunJson({"autonomy"}, 30000);
    QCOMPARE(mode.json.object().value("mode").toString(), QStringLiteral("solo"));
  }
};

// The moc include that follows is needed because a class with Q_OBJECT is defined in a .cpp file.
KESK_TEST(AiSetupWizardTest)
#include "AiSetupWizardTest.moc"
