#include "KeskTest.h"

#include "assist/AiSetupWizard.h"
#include "common/Preferences.h"
#include "engine/EngineInternal.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QCheckBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

namespace {

QStringList AiSetupItems(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i) + QLatin1Char('=') + box->itemData(i).toString();
  return items;
}

QStringList AiSetupVerbLines(const AiSetupWizard& wizard) {
  QStringList lines;
  for (const QStringList& verb : wizard.Verbs()) lines << verb.join(QLatin1Char(' '));
  return lines;
}

QString AiSetupChecked(const QButtonGroup* group, const char* property) {
  QAbstractButton* checked = group->checkedButton();
  return checked ? checked->property(property).toString() : QString();
}

}  // namespace

class AiSetupWizardTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  void VerbsOfTheChoices_data() {
    QTest::addColumn<QStringList>("plans");      // tool=plan
    QTest::addColumn<QStringList>("providers");  // kind=id, in the order the engine lists them
    QTest::addColumn<double>("ceiling");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("verbs");
    QTest::newRow("nothing chosen") << QStringList{} << QStringList{} << 0.0 << QString() << QString()
                                    << QStringList{"config set models.budgetCapUsd 0", "autonomy checkin"};
    QTest::newRow("a plan on a listed provider, the last of its kind")
        << QStringList{"codex=chatgpt-plus"} << QStringList{"codex=first", "codex=mine"} << 0.0 << QString()
        << QString()
        << QStringList{"route plan add chatgpt-plus --from-catalog chatgpt-plus --provider mine",
                       "config set models.budgetCapUsd 0", "autonomy checkin"};
    QTest::newRow("a plan with no provider yet, tools in their order")
        << QStringList{"gemini-cli=metered", "claude-code=claude-pro"} << QStringList{} << 0.0 << QString()
        << QString()
        << QStringList{"models add claude-code",
                       "route plan add claude-pro --from-catalog claude-pro --provider claude-code",
                       "models add gemini-cli", "route plan add metered --from-catalog metered --provider gemini-cli",
                       "config set models.budgetCapUsd 0", "autonomy checkin"};
    QTest::newRow("ceiling, thinking model and autonomy")
        << QStringList{} << QStringList{} << 99999.99 << QStringLiteral("local/qwen") << QStringLiteral("together")
        << QStringList{"config set models.budgetCapUsd 99999.99", "route set verifier --model local/qwen",
                       "route set marathon --model local/qwen", "autonomy together"};
    QTest::newRow("a mode no button carries keeps the choice")
        << QStringList{} << QStringList{} << 12.5 << QString() << QStringLiteral("bold")
        << QStringList{"config set models.budgetCapUsd 12.5", "autonomy checkin"};
  }

  void VerbsOfTheChoices() {
    QFETCH(QStringList, plans);
    QFETCH(QStringList, providers);
    QFETCH(double, ceiling);
    QFETCH(QString, model);
    QFETCH(QString, mode);
    QFETCH(QStringList, verbs);
    AiSetupWizard wizard(nullptr, QString());
    QJsonArray listed;
    for (const QString& each : providers) {
      listed.append(QJsonObject{{"kind", each.section('=', 0, 0)}, {"id", each.section('=', 1)}});
    }
    wizard.TakeProviders(listed);
    for (const QString& each : plans) wizard.ChoosePlan(each.section('=', 0, 0), each.section('=', 1));
    wizard.ceiling->setValue(ceiling);
    if (!model.isEmpty()) wizard.ChooseThinking(model);
    if (!mode.isEmpty()) wizard.ChooseAutonomy(mode);
    QCOMPARE(AiSetupVerbLines(wizard), verbs);
  }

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
    QPointer<AiSetupWizard> wizard = new AiSetupWizard(nullptr, project);
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    QSignalSpy applied(wizard.data(), &AiSetupWizard::Applied);
    wizard->ChoosePlan(QStringLiteral("claude-code"), QStringLiteral("no-such-plan"));
    wizard->ChoosePrivacy(QStringLiteral("any"));
    wizard->confidential->setChecked(true);
    wizard->show();
    wizard->accept();
    QCOMPARE(Preferences::The()->AiPrivacy(QString()), QStringLiteral("any"));
    QVERIFY(Preferences::The()->AiProjectConfidential(project));
    QVERIFY(Preferences::The()->AiSetupDone());
    QVERIFY(applied.wait(20000));
    QCOMPARE(applied.first().first().toStringList(),
             (QStringList{"kesk models add claude-code: ok",
                          "kesk route plan add no-such-plan --from-catalog no-such-plan --provider claude-code: "
                          "the plan catalog holds no plan called no-such-plan",
                          "kesk config set models.budgetCapUsd 0: ok", "kesk autonomy checkin: ok"}));
    QTRY_VERIFY(wizard.isNull());
  }
};

KESK_TEST(AiSetupWizardTest)
#include "AiSetupWizardTest.moc"
