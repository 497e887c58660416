/*
 * Leads a person through five pages of AI settings and, on Finish, turns the answers into
 * preferences and a queue of kesk verbs. The constructor builds the pages with defaults, and four
 * engine questions then fill in choices and the values in force whenever their answers arrive.
 * Verbs compares the controls with those values and leaves out the ceiling and the autonomy when
 * they are unchanged. Apply stores the privacy choices directly and starts the queue; RunNextVerb
 * sends one verb, waits for its reply and goes on until the queue is empty, then emits Applied. A
 * keeper object holds back the wizard's deferred deletion meanwhile.
 */
#include "assist/AiSetupWizard.h"

#include "common/WheelHold.h"
#include "assist/AiModelsPage.h"
#include "common/HandId.h"
#include "common/Preferences.h"
#include "engine/Engine.h"
#include "render/WholeRowsScroll.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QJsonObject>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWizardPage>

namespace {

// Milliseconds passed with the engine calls: two minutes for each question FillFromEngine asks,
// and half a minute for each verb sent after Finish.
constexpr int kAiSetupAskMs = 120000;
constexpr int kAiSetupVerbMs = 30000;
// QWizard numbers pages from 0 in the order addPage is called, so this holds only while Sources is
// the first page added.
constexpr int kSourcesPage = 0;

QWizardPage* AiSetupPage(QWizard* wizard, const QString& title, const QString& subtitle) {
  auto* page = new QWizardPage(wizard);
  page->setTitle(title);
  page->setSubTitle(subtitle);
  return page;
}

// The meaning of a choice is kept in a dynamic property, not in its text or id: AiSetupChoose,
// Apply and Verbs read back "level" or "mode". The texts can thus be reworded freely, but a
// property value cannot, as it is what gets stored or sent. The button is returned so that a
// caller can check it as the default.
QRadioButton* AiSetupChoice(QWidget* page, QVBoxLayout* layout, QButtonGroup* group, int id, const QString& text,
                            const char* property, const QString& value, const QString& handPrefix) {
  auto* button = new QRadioButton(text, page);
  button->setProperty(property, value);
  HandId(button, handPrefix + value);
  group->addButton(button, id);
  layout->addWidget(button);
  return button;
}

// The array an answer holds: the whole document, or nothing usable.
bool AiSetupArrayOf(const EngineReply& reply, QJsonArray& out) {
  // An answer counts only if the engine ran, exited with 0 and sent an array. Otherwise out is
  // left untouched and the caller keeps its page as it was.
  if (!reply.ran || reply.exitCode != 0 || !reply.json.isArray()) return false;
  out = reply.json.array();
  return true;
}

void AiSetupChoose(QButtonGroup* group, const char* property, const QString& value) {
  bool any = false;
  // The first pass only looks for the value, so nothing has changed yet when it turns out to be
  // unknown.
  for (QAbstractButton* button : group->buttons()) any = any || button->property(property).toString() == value;
  // The group is exclusive: a value no button carries leaves the choice as it was.
  if (!any) return;
  // The order of the buttons does not matter: an exclusive group ignores an attempt to uncheck its
  // checked button, and checking the matching one clears the other.
  for (QAbstractButton* button : group->buttons()) button->setChecked(button->property(property).toString() == value);
}

// Keeps a finished wizard alive while its verbs run: a deletion asked for meanwhile
// (delete-on-close, once Finish has hidden it) waits until Applied has been said.
class AiSetupKeeper : public QObject {
 public:
  // The wizard is both the parent and the watched object, so the keeper lives exactly as long as
  // the wizard does and needs no clean-up of its own.
  explicit AiSetupKeeper(QObject* wizard) : QObject(wizard) { wizard->installEventFilter(this); }
  // Set by Apply before the first verb and cleared by RunNextVerb once the queue is empty. While
  // it is false, deletions pass as usual.
  bool busy = false;
  bool deleteWhenDone = false;

  // Returning true swallows the event, and the deletion asked for is then lost. That is why it is
  // noted in deleteWhenDone, for RunNextVerb to ask for it again. A direct delete sends no such
  // event and is not held back.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::DeferredDelete || !busy) return false;
    deleteWhenDone = true;
    Q_UNUSED(watched);
    return true;
  }
};

}  // namespace

// These ids serve as keys for the plan boxes, as the provider kinds TakeProviders looks for and as
// arguments of the verbs. Their order is the order of the rows on the plan page and of the plan
// verbs.
const QStringList& AiSetupWizard::Tools() {
  static const QStringList tools{QStringLiteral("claude-code"), QStringLiteral("codex"), QStringLiteral("gemini-cli")};
  return tools;
}

// These names are more than labels: TakeCatalog compares them with the clients a plan lists, so a
// change in spelling would leave that tool without its plans. An unknown id comes back as it is.
QString AiSetupWizard::ClientName(const QString& id) {
  if (id == QLatin1String("claude-code")) return QStringLiteral("Claude Code");
  if (id == QLatin1String("codex")) return QStringLiteral("Codex");
  if (id == QLatin1String("gemini-cli")) return QStringLiteral("Gemini CLI");
  return id;
}

// Ten significant digits without trailing zeros: 20.00 becomes "20" and 12.50 becomes "12.5". The
// box holds at most 100000.00, which is eight digits, so no cents are lost and no exponent
// appears.
QString AiSetupWizard::CeilingText(double dollars) { return QString::number(dollars, 'g', 10); }

AiSetupWizard::AiSetupWizard(QWidget* parent, const QString& project) : QWizard(parent), project(project) {
  setWindowTitle(QStringLiteral("AI Setup"));
  HandId(this, QStringLiteral("ai-setup"));
  // Keeps Cancel on the last page too, so a person can still leave there without applying the
  // answers.
  setOption(QWizard::NoCancelButtonOnLastPage, false);
  resize(860, 640);

  // Sources: the AI models page itself, whose privacy section speaks of this wizard's
  // project, so that a choice made here never lands on a project opened earlier.
  AiModelsPage::SetProject(project);
  QWizardPage* sourcesPage =
      AiSetupPage(this, QStringLiteral("Sources"),
                  QStringLiteral("What this machine can use. Set up a model or set a key for what you want Kesk to use; each source "
                                 "added gets a Test button."));
  auto* sourcesLayout = new QVBoxLayout(sourcesPage);
  // The first view ends where a line ends, so no section's sentence shows cut in half.
  auto* scroll = new WholeRowsScroll(sourcesPage);
  WheelOnlyWhenFocused(scroll);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  // The page is kept in a member because the page-change handler below asks it how many answers it
  // has and refreshes it.
  sources = new AiModelsPage(scroll);
  scroll->setWidget(sources);
  sourcesLayout->addWidget(scroll);
  addPage(sourcesPage);

  // Plans and limits.
  QWizardPage* planPage = AiSetupPage(this, QStringLiteral("Plans and limits"),
                                      QStringLiteral("The subscription each tool runs on, so Kesk counts its use "
                                                     "against the plan; and the most it may spend in money each month."));
  auto* planForm = new QFormLayout(planPage);
  // Each tool gets a box whose first entry has empty data. Verbs takes that as no plan and sends
  // nothing for the tool, so an engine that does not answer leaves harmless defaults. TakeCatalog
  // adds the real plans behind it.
  for (const QString& tool : Tools()) {
    auto* box = new QComboBox(planPage);
    box->addItem(QStringLiteral("None"), QString());
    HandId(box, QStringLiteral("ai-setup.plan.%1").arg(tool));
    planForm->addRow(ClientName(tool), box);
    plans.insert(tool, box);
  }
  ceiling = new QDoubleSpinBox(planPage);
  ceiling->setRange(0, 100000);
  ceiling->setDecimals(2);
  ceiling->setPrefix(QStringLiteral("$ "));
  // Qt shows this text in place of the number at the box's minimum, here 0, so a ceiling of zero
  // reads as a choice and not as an empty field.
  ceiling->setSpecialValueText(QStringLiteral("No money spent"));
  ceiling->setValue(0);
  HandId(ceiling, QStringLiteral("ai-setup.ceiling"));
  planForm->addRow(QStringLiteral("Monthly money ceiling"), ceiling);
  addPage(planPage);

  // Privacy.
  QWizardPage* privacyPage =
      AiSetupPage(this, QStringLiteral("Privacy"), QStringLiteral("Where a question and the files it names may go."));
  auto* privacyLayout = new QVBoxLayout(privacyPage);
  privacy = new QButtonGroup(privacyPage);
  const QString privacyId = QStringLiteral("ai-setup.privacy.");
  AiSetupChoice(privacyPage, privacyLayout, privacy, 0,
                QStringLiteral("This computer only: prompts stay on machines you own"), "level",
                QStringLiteral("local"), privacyId);
  AiSetupChoice(privacyPage, privacyLayout, privacy, 1, QStringLiteral("Cloud, except confidential projects"), "level",
                QStringLiteral("public"), privacyId);
  AiSetupChoice(privacyPage, privacyLayout, privacy, 2, QStringLiteral("Cloud for every project"), "level",
                QStringLiteral("any"), privacyId);
  // Comes after the three buttons because the choice is looked up among them. If the stored level
  // matches none, no button is checked, and Apply then leaves the preference alone.
  ChoosePrivacy(Preferences::The()->AiPrivacy(QString()));
  privacyLayout->addSpacing(8);
  confidential = new QCheckBox(QStringLiteral("This project is confidential"), privacyPage);
  HandId(confidential, QStringLiteral("ai-setup.confidential"));
  // Confidentiality belongs to a project. Without one the box is cleared and greyed, and Apply
  // skips the setting as well.
  if (project.isEmpty()) {
    confidential->setEnabled(false);
    confidential->setChecked(false);
    confidential->setToolTip(QStringLiteral("Open a project first; this is set per project."));
  } else {
    confidential->setToolTip(project);
    confidential->setChecked(Preferences::The()->AiProjectConfidential(project));
  }
  privacyLayout->addWidget(confidential);
  auto* cloudNote = new QLabel(QStringLiteral("Cloud sources are used only after you choose a cloud level here."),
                               privacyPage);
  cloudNote->setWordWrap(true);
  cloudNote->setStyleSheet(QStringLiteral("color: %1;").arg(QStringLiteral("#8a8f98")));
  privacyLayout->addWidget(cloudNote);
  privacyLayout->addStretch(1);
  addPage(privacyPage);

  // Thinking model.
  QWizardPage* thinkingPage =
      AiSetupPage(this, QStringLiteral("Thinking model"),
                  QStringLiteral("The model the verifier and long runs use. The router picks when none is chosen."));
  auto* thinkingForm = new QFormLayout(thinkingPage);
  thinking = new QComboBox(thinkingPage);
  // The empty data marks no choice. Verbs then sends no route verbs, so routes set earlier stay as
  // they are.
  thinking->addItem(QStringLiteral("Let the router choose"), QString());
  HandId(thinking, QStringLiteral("ai-setup.thinking"));
  thinkingForm->addRow(QStringLiteral("Thinking model"), thinking);
  addPage(thinkingPage);

  // Autonomy.
  QWizardPage* autonomyPage =
      AiSetupPage(this, QStringLiteral("Autonomy"), QStringLiteral("How often Kesk stops for you on a long job."));
  auto* autonomyLayout = new QVBoxLayout(autonomyPage);
  autonomy = new QButtonGroup(autonomyPage);
  const QString autonomyId = QStringLiteral("ai-setup.autonomy.");
  AiSetupChoice(autonomyPage, autonomyLayout, autonomy, 0,
                QStringLiteral("Auto: Kesk runs the job and reports at the end"), "mode", QStringLiteral("solo"),
                autonomyId);
  // Checked as the starting choice until TakeAutonomy learns the mode in force. It must be added
  // to the group before it is checked, which AiSetupChoice sees to.
  AiSetupChoice(autonomyPage, autonomyLayout, autonomy, 1,
                QStringLiteral("Key gates: Kesk stops at the decisions that matter (default)"), "mode",
                QStringLiteral("checkin"), autonomyId)
      ->setChecked(true);
  AiSetupChoice(autonomyPage, autonomyLayout, autonomy, 2,
                QStringLiteral("Every phase: Kesk stops after each phase for you"), "mode", QStringLiteral("together"),
                autonomyId);
  autonomyLayout->addStretch(1);
  addPage(autonomyPage);

  HandId(button(QWizard::NextButton), QStringLiteral("ai-setup.next"));
  HandId(button(QWizard::BackButton), QStringLiteral("ai-setup.back"));
  HandId(button(QWizard::FinishButton), QStringLiteral("ai-setup.finish"));
  HandId(button(QWizard::CancelButton), QStringLiteral("ai-setup.cancel"));

  // Must exist before Finish can be pressed, since Apply sets its busy flag without a test for
  // null.
  keeper = new AiSetupKeeper(this);
  connect(this, &QDialog::accepted, this, &AiSetupWizard::Apply);
  // The sources are read when their page first shows and whenever it is turned to
  // again before all six answers are in; a page that has read them is not read again.
  connect(this, &QWizard::currentIdChanged, this, [this](int id) {
    if (id == kSourcesPage && sources->answered != 6) sources->Refresh();
  });
  // Comes last, as the answers write into the boxes and groups built above.
  FillFromEngine();
}

// The four answers may come in any order, since no handler needs what another one stored. A
// question that fails changes nothing, and its page stays usable with what it already shows.
void AiSetupWizard::FillFromEngine() {
  // The questions go out at once; each answer fills its own choices whenever it comes.
  Engine::RunJsonAsync(
      this, {QStringLiteral("route"), QStringLiteral("plan"), QStringLiteral("catalog")},
      [this](const EngineReply& reply) {
        QJsonArray catalog;
        if (AiSetupArrayOf(reply, catalog)) TakeCatalog(catalog);
      },
      kAiSetupAskMs);
  Engine::RunJsonAsync(
      this, {QStringLiteral("models")},
      [this](const EngineReply& reply) {
        QJsonArray providers;
        if (AiSetupArrayOf(reply, providers)) TakeProviders(providers);
      },
      kAiSetupAskMs);
  // The ceiling and the autonomy in force: Finish sends them only when they were changed.
  Engine::RunJsonAsync(
      this, {QStringLiteral("config"), QStringLiteral("get"), QStringLiteral("models.budgetCapUsd")},
      [this](const EngineReply& reply) {
        if (reply.ran && reply.exitCode == 0 && reply.json.isObject())
          TakeCeiling(reply.json.object().value(QLatin1String("value")));
      },
      kAiSetupAskMs);
  Engine::RunJsonAsync(
      this, {QStringLiteral("autonomy")},
      [this](const EngineReply& reply) {
        if (reply.ran && reply.exitCode == 0 && reply.json.isObject())
          TakeAutonomy(reply.json.object().value(QLatin1String("mode")).toString());
      },
      kAiSetupAskMs);
}

// Takes a number or a text that holds one, so 25.5 and " 25.5 " give the same ceiling. Anything
// else is ignored, as is a negative amount. The test is written as a negated comparison because
// NaN fails every comparison and is turned away by it too.
void AiSetupWizard::TakeCeiling(const QJsonValue& value) {
  bool number = value.isDouble();
  double dollars = value.toDouble();
  if (value.isString()) dollars = value.toString().trimmed().toDouble(&number);
  if (!number || !(dollars >= 0)) return;
  const double chosen = ceiling->value();
  // Must be read before the box is overwritten. If 0 was in force, the person has set 50 and the
  // engine answers 20, then ceilingInForce becomes 20 and the box goes back to 50, so Verbs sends
  // 50. An untouched box would show 20 and send nothing.
  const bool untouched = chosen == ceilingInForce;
  ceiling->setValue(dollars);
  // Kept as the box holds it (to the cent, within its range), so that an untouched box
  // never reads as a change; a ceiling the person has changed already stays as they set it.
  ceilingInForce = ceiling->value();
  if (!untouched) ceiling->setValue(chosen);
}

// A mode that no button carries is ignored, so autonomyInForce stays a value the page can be
// compared with.
void AiSetupWizard::TakeAutonomy(const QString& mode) {
  bool known = false;
  for (QAbstractButton* button : autonomy->buttons()) known = known || button->property("mode").toString() == mode;
  if (!known) return;
  QAbstractButton* checked = autonomy->checkedButton();
  // The choice moves only while it still equals the former value in force, which means the person
  // has not changed it. The comparison must therefore come before autonomyInForce is overwritten.
  // That happens either way, so Verbs measures a choice already made against the engine's real
  // mode.
  if (checked && checked->property("mode").toString() == autonomyInForce) ChooseAutonomy(mode);
  autonomyInForce = mode;
}

// Each plan is offered to the tools it fits: to all of them if clients is the text "any",
// otherwise to those whose ClientName is in the list. A plan for Codex and Gemini CLI lands in two
// of the three boxes.
void AiSetupWizard::TakeCatalog(const QJsonArray& catalog) {
  for (const QJsonValue& value : catalog) {
    const QJsonObject plan = value.toObject();
    const QString id = plan.value(QLatin1String("id")).toString();
    const QJsonValue nameValue = plan.value(QLatin1String("name"));
    // A plan without a usable name is listed by its id, so that its entry is not blank.
    const QString name = nameValue.isString() ? nameValue.toString() : id;
    const QJsonValue clients = plan.value(QLatin1String("clients"));
    const bool fitsAny = clients.isString() && clients.toString() == QLatin1String("any");
    QStringList names;
    // toArray gives an empty array for a value that is not one, so the text "any" adds no names
    // here and is left to fitsAny.
    for (const QJsonValue& client : clients.toArray()) names << client.toString();
    for (const QString& tool : Tools()) {
      if (!fitsAny && !names.contains(ClientName(tool))) continue;
      // The box is there for each tool because the constructor filled plans from the same list.
      // The id is the entry's data, which is what Verbs sends.
      plans.value(tool)->addItem(QStringLiteral("%1  (%2)").arg(name, id), id);
    }
  }
}

// Sorts the providers into two uses. One whose kind is a tool is remembered as the target for that
// tool's plan and is not offered for thinking. The rest become entries in the thinking box.
void AiSetupWizard::TakeProviders(const QJsonArray& providers) {
  for (const QJsonValue& value : providers) {
    const QJsonObject provider = value.toObject();
    const QString kind = provider.value(QLatin1String("kind")).toString();
    const QString id = provider.value(QLatin1String("id")).toString();
    if (Tools().contains(kind)) {
      // The provider listed last for a tool is the one its plan goes to.
      toolProviders.insert(kind, id);
      continue;
    }
    const QJsonArray models = provider.value(QLatin1String("models")).toArray();
    // A provider that lists no models is offered by its id alone. One called p with models a and b
    // gives "p/a" and "p/b" instead.
    if (models.isEmpty()) {
      thinking->addItem(id, id);
      continue;
    }
    for (const QJsonValue& model : models) {
      const QString pair = QStringLiteral("%1/%2").arg(id, model.toString());
      thinking->addItem(pair, pair);
    }
  }
}

// Works out the verbs from the controls as they stand and changes nothing itself. The order of the
// list counts, since RunNextVerb sends it from front to back.
QList<QStringList> AiSetupWizard::Verbs() const {
  QList<QStringList> verbs;
  for (const QString& tool : Tools()) {
    const QString plan = plans.value(tool)->currentData().toString();
    if (plan.isEmpty()) continue;
    // A tool without a known provider is added first, because the plan verb after it names a
    // provider. With plan x for codex the two are "models add codex" and "route plan add x
    // --from-catalog x --provider codex"; the tool's own id stands in as the provider id.
    if (!toolProviders.contains(tool)) verbs.append({QStringLiteral("models"), QStringLiteral("add"), tool});
    verbs.append({QStringLiteral("route"), QStringLiteral("plan"), QStringLiteral("add"), plan,
                  QStringLiteral("--from-catalog"), plan, QStringLiteral("--provider"),
                  toolProviders.value(tool, tool)});
  }
  // Both amounts are compared in the form they would be sent, so a verb goes out only when its
  // text would differ from the one in force.
  if (CeilingText(ceiling->value()) != CeilingText(ceilingInForce))
    verbs.append({QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("models.budgetCapUsd"),
                  CeilingText(ceiling->value())});
  const QString model = thinking->currentData().toString();
  // One choice on the page sets two routes, the verifier and the marathon, so they are sent as a
  // pair with the same model.
  if (!model.isEmpty()) {
    verbs.append({QStringLiteral("route"), QStringLiteral("set"), QStringLiteral("verifier"), QStringLiteral("--model"),
                  model});
    verbs.append({QStringLiteral("route"), QStringLiteral("set"), QStringLiteral("marathon"), QStringLiteral("--model"),
                  model});
  }
  QAbstractButton* mode = autonomy->checkedButton();
  // Sending the mode only when it differs keeps an untouched page from writing a setting.
  if (mode && mode->property("mode").toString() != autonomyInForce)
    verbs.append({QStringLiteral("autonomy"), mode->property("mode").toString()});
  return verbs;
}

// Runs when the wizard is accepted; a cancelled wizard does not get here. The preferences are
// stored at once, before any verb, so a failing verb does not undo them.
void AiSetupWizard::Apply() {
  // With no level checked the stored one stays. It is written with the same empty project the
  // constructor read it with.
  if (QAbstractButton* level = privacy->checkedButton()) {
    Preferences::The()->SetAiPrivacy(level->property("level").toString(), QString());
  }
  if (!project.isEmpty()) Preferences::The()->SetAiProjectConfidential(project, confidential->isChecked());
  // Marked done before the verbs run, so their outcome has no say in it.
  Preferences::The()->SetAiSetupDone(true);
  said.clear();
  queue = Verbs();
  // Set before the first verb, so that the deletion which follows a finished wizard already finds
  // the keeper at work. The cast holds because the constructor makes keeper as this type.
  static_cast<AiSetupKeeper*>(keeper)->busy = true;
  RunNextVerb();
}

// Handles one verb per call and is called again from the reply, so two verbs are not under way
// together and a provider is added before its plan names it. An empty queue, even right after
// Finish, goes straight to Applied.
void AiSetupWizard::RunNextVerb() {
  if (queue.isEmpty()) {
    auto* kept = static_cast<AiSetupKeeper*>(keeper);
    kept->busy = false;
    // Whoever receives Applied may delete the wizard, and the keeper is its child and would go
    // with it. The guarded pointer is therefore tested before kept is read again. The busy flag is
    // cleared before the signal so that a deletion asked for from there is no longer held back.
    QPointer<AiSetupWizard> self(this);
    emit Applied(said);
    // A deletion held back while the verbs ran happens now, on the next turn.
    if (self && kept->deleteWhenDone) self->deleteLater();
    return;
  }
  const QStringList verb = queue.takeFirst();
  // A failed verb is said in its line; the verbs after it still run.
  Engine::RunReadableAsync(
      this, verb,
      [this, verb](const EngineReply& reply) {
        const bool ok = reply.ran && reply.exitCode == 0;
        // Each verb leaves one line, such as "kesk autonomy solo: ok", or the reply's sentence in
        // place of ok when it failed. The lines are in the order the verbs ran and go out together
        // with Applied.
        said << QStringLiteral("kesk %1: %2").arg(verb.join(QLatin1Char(' ')), ok ? QStringLiteral("ok") : reply.sentence());
        RunNextVerb();
      },
      kAiSetupVerbMs);
}

// Selects by the entry's data, and adds a model not listed yet, so it also works before
// TakeProviders has filled the box. An empty model finds the first entry, the router's own choice.
void AiSetupWizard::ChooseThinking(const QString& model) {
  int at = thinking->findData(model);
  if (at < 0) {
    thinking->addItem(model, model);
    at = thinking->count() - 1;
  }
  thinking->setCurrentIndex(at);
}

// Adds an unlisted plan under its bare id, as ChooseThinking does for models. A tool without a box
// is ignored.
void AiSetupWizard::ChoosePlan(const QString& tool, const QString& plan) {
  QComboBox* box = plans.value(tool);
  if (!box) return;
  int at = box->findData(plan);
  if (at < 0) {
    box->addItem(plan, plan);
    at = box->count() - 1;
  }
  box->setCurrentIndex(at);
}

// Unlike the two methods above, this one and ChoosePrivacy add nothing: a value that no button
// carries leaves the choice unchanged.
void AiSetupWizard::ChooseAutonomy(const QString& mode) { AiSetupChoose(autonomy, "mode", mode); }

void AiSetupWizard::ChoosePrivacy(const QString& level) { AiSetupChoose(privacy, "level", level); }
