/*
 * Runs engine commands in the background, stores what they answer and rebuilds the column from the
 * stored members. The route, budget and stats answers take one path: the state becomes Asking and
 * a counter goes up, the handler drops an outdated reply, RouteFailed sorts out failures, the
 * JSON's shape is checked, and Redraw follows. The route explanation leads further: when it names
 * no model, the doctor may be run for a sentence to show instead. A pin or unpin ends by asking
 * the explanation again. The Show methods fill the same members without running anything.
 */
#include "assist/RoutePanel.h"

#include "assist/AssistCells.h"
#include "assist/SlmState.h"
#include "common/EngineWords.h"
#include "common/Explain.h"
#include "common/HandId.h"
#include "common/Style.h"
#include "engine/Engine.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor kRouteDim(0x8a, 0x8f, 0x98);
const QColor kRouteValue(0xc0, 0xc0, 0xc0);
const QColor kRouteChosen(0xff, 0xff, 0xff);

// Reading runs are given two minutes, a pin or unpin half a minute.
constexpr int kRouteRunMs = 120000;
constexpr int kRoutePinMs = 30000;
// A routing-cost record is a page of figures; a file far past that is not one, and is
// not read into the window.
constexpr qint64 kRouteCostRecordBytes = qint64(8) << 20;

// What a run's reply leaves for its section: the state and, unless read, the reason.
struct RouteOutcome {
  SheetRows::ReadState state = SheetRows::ReadState::Read;
  QString reason;
};

// The run did not start or was stopped, or the verb refused: refused; JSON of
// another shape, or no JSON at all from a verb that ended well: unreadable.
bool RouteFailed(const EngineReply& reply, RouteOutcome& outcome) {
  if (!reply.ran) {
    outcome = {SheetRows::ReadState::Refused, reply.reason};
    return true;
  }
  // Exit code -2 is not taken as a refusal: like 0, it returns false and leaves the caller to
  // judge the JSON. So code 1 gives Refused with the reply's sentence, while -2 without the
  // expected object or list gives Unreadable.
  if (reply.exitCode != 0 && reply.exitCode != -2) {
    outcome = {SheetRows::ReadState::Refused, reply.sentence()};
    return true;
  }
  return false;
}

// The note lands at the current end of the column, so the place of the call decides where it
// shows. Plain text keeps engine output from being read as markup.
QLabel* RouteNote(QWidget* parent, QVBoxLayout* column, const QString& objectName, const QString& text) {
  auto* note = new QLabel(text, parent);
  note->setObjectName(objectName);
  note->setTextFormat(Qt::PlainText);
  note->setWordWrap(true);
  note->setStyleSheet(Style::Barred(kRouteDim));
  column->addWidget(note);
  return note;
}

}  // namespace

RoutePanel::RoutePanel(SlmState* state, QLabel* infoLabel, QWidget* parent)
    : QWidget(parent), slmState(state), info(infoLabel) {
  column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // The size and server rows look the provider up in slmState, whose list may arrive after the
  // explanation; without this redraw they would keep showing "-". A null state is allowed and
  // leaves the provider unknown.
  if (slmState) connect(slmState, &SlmState::ProvidersRead, this, &RoutePanel::Redraw);
  Redraw();
}

RoutePanel::~RoutePanel() = default;

// ---- reading ----

void RoutePanel::Read(const QString& folder, bool privately) {
  // Set before the runs start because the budget is asked in this folder; the explanation and the
  // stats are asked without one.
  directory = folder;
  ReadExplain(privately);

  budgetState = SheetRows::ReadState::Asking;
  const int budgetAsk = ++budgetAsks;
  Engine::RunJsonAsyncIn(
      this, directory, {QStringLiteral("budget")},
      [this, budgetAsk](const EngineReply& reply) {
        // If Read is called twice, the runs carry 1 and 2 and budgetAsks is 2, so the answer to
        // run 1 is dropped even when it comes in last.
        if (budgetAsk != budgetAsks) return;
        RouteOutcome outcome;
        if (RouteFailed(reply, outcome)) {
          // A failure changes only the state and the reason. Figures from an earlier read stay in
          // budget, so it is budgetState that tells whether they are current.
          budgetState = outcome.state;
          budgetReason = outcome.reason;
        } else if (reply.json.isObject()) {
          budgetState = SheetRows::ReadState::Read;
          budget = ReadBudget(reply.json.object());
        } else {
          budgetState = SheetRows::ReadState::Unreadable;
          budgetReason = EngineReply::NotShaped(QStringLiteral("kesk budget"), QStringLiteral("the object it documents"));
        }
        Redraw();
      },
      kRouteRunMs);

  statsState = SheetRows::ReadState::Asking;
  const int statsAsk = ++statsAsks;
  Engine::RunJsonAsync(
      this, {QStringLiteral("models"), QStringLiteral("stats")},
      [this, statsAsk](const EngineReply& reply) {
        if (statsAsk != statsAsks) return;
        RouteOutcome outcome;
        if (RouteFailed(reply, outcome)) {
          statsState = outcome.state;
          // As with the budget, rows read earlier stay in stats after a failure.
          statsReason = outcome.reason;
        } else if (reply.json.isArray()) {
          statsState = SheetRows::ReadState::Read;
          stats = ReadStatRows(reply.json.array());
        } else {
          statsState = SheetRows::ReadState::Unreadable;
          statsReason =
              EngineReply::NotShaped(QStringLiteral("kesk models stats"), QStringLiteral("the list it documents"));
        }
        Redraw();
      },
      kRouteRunMs);

  // Read here and now, from a file: no answer of it can come after a later read's.
  ReadCostRecordFile();
  // ReadExplain has already redrawn, but before the budget and stats were marked as asking and
  // before the cost record was read; this draw brings those in.
  Redraw();
}

void RoutePanel::ReadCostRecordFile() {
  // Emptied first, so that each early return below leaves no record rather than the previous one.
  costRecord = AssistCostRecord();
  const QString path = NewestCostRecordPath();
  if (path.isEmpty()) return;
  const QFileInfo file(path);
  if (!file.isFile() || file.size() > kRouteCostRecordBytes) return;
  QFile opened(path);
  if (!opened.open(QIODevice::ReadOnly)) return;
  // The read is capped as well as the size check, so a file that grows in between is still not
  // read past the limit. Content that is not JSON yields an empty object here, not an error.
  costRecord = ReadCostRecord(QJsonDocument::fromJson(opened.read(kRouteCostRecordBytes)).object(), file.fileName());
}

void RoutePanel::ReadExplain(bool privately) {
  // Kept because RunPin asks the explanation again afterwards and must ask it for the same kind of
  // question.
  askPrivately = privately;
  explainState = SheetRows::ReadState::Asking;
  QStringList words{QStringLiteral("route"), QStringLiteral("explain"), QStringLiteral("ask")};
  if (askPrivately) words << QStringLiteral("--task") << QStringLiteral("private");
  const int ask = ++explainAsks;
  Engine::RunJsonAsync(
      this, words,
      [this, ask](const EngineReply& reply) {
        if (ask != explainAsks) return;
        RouteOutcome outcome;
        if (RouteFailed(reply, outcome)) {
          // An empty explanation is passed along with the failure, so the model of an earlier read
          // is not left behind.
          ShowExplain(outcome.state, AskRecord::Explained(), outcome.reason);
        } else if (reply.json.isObject()) {
          AskRecord::Explained read;
          QString why;
          if (AskRecord::ReadExplain(reply.json.object(), read, why))
            ShowExplain(SheetRows::ReadState::Read, read, QString());
          else
            ShowExplain(SheetRows::ReadState::Unreadable, read, why);
        } else {
          ShowExplain(SheetRows::ReadState::Unreadable, AskRecord::Explained(),
                      EngineReply::NotShaped(QStringLiteral("kesk route explain"),
                                             QStringLiteral("the object it documents")));
        }
        // The doctor is run only when the explanation was read, it names no model, no sentence is
        // held yet and no doctor run is out. Since a sentence once received is kept, a later
        // explanation without a model reuses it and starts no new run.
        if (explainState != SheetRows::ReadState::Read || !explained.model.isEmpty() || !withoutModel.isEmpty() ||
            doctorAsked)
          return;
        // No model can answer: the doctor says what still works without one.
        doctorAsked = true;
        Engine::RunJsonAsync(
            this, {QStringLiteral("doctor")},
            [this](const EngineReply& doctor) {
              // Cleared whatever the outcome, since Settled waits for it. After a failed run no
              // sentence is held, so the next explanation without a model asks the doctor again.
              doctorAsked = false;
              if (doctor.ran && doctor.exitCode == 0 && doctor.json.isObject())
                ShowWithoutModel(AskRecord::WithoutModelSay(doctor.json.object()));
              else
                Redraw();
            },
            kRouteRunMs);
      },
      kRouteRunMs);
  Redraw();
}

// ---- setters ----

void RoutePanel::ShowExplain(SheetRows::ReadState state, const AskRecord::Explained& explanation,
                             const QString& reason) {
  explainState = state;
  explained = explanation;
  explainReason = reason;
  Redraw();
}

void RoutePanel::ShowWithoutModel(const QString& sentence) {
  if (!sentence.isEmpty()) withoutModel = sentence;
  Redraw();
}

// budgetAsks is not raised here, so a budget run still out will replace these values when it
// answers. The same holds for ShowExplain and ShowStats with their own counters.
void RoutePanel::ShowBudget(SheetRows::ReadState state, const AssistBudget& answer, const QString& reason) {
  budgetState = state;
  budget = answer;
  budgetReason = reason;
  Redraw();
}

void RoutePanel::ShowStats(SheetRows::ReadState state, const QList<AssistStatRow>& rows, const QString& reason) {
  statsState = state;
  stats = rows;
  statsReason = reason;
  Redraw();
}

void RoutePanel::ShowCostRecord(const AssistCostRecord& record) {
  costRecord = record;
  Redraw();
}

// Starts no run: the choice affects the Chosen row, the Pin button and the reason on the button
// row, while the Model row goes on showing the engine's pick.
void RoutePanel::SetChosen(const QString& model) {
  chosen = model;
  Redraw();
}

void RoutePanel::ShowFreePool(const QJsonArray& pool, const QString& reason) {
  freePool = pool;
  freePoolReason = reason;
  Redraw();
}

// NotAsked counts as settled, so a panel that has read nothing yet is settled. A run of
// RefreshFreePool is not looked at here.
bool RoutePanel::Settled() const {
  return explainState != SheetRows::ReadState::Asking && budgetState != SheetRows::ReadState::Asking &&
         statsState != SheetRows::ReadState::Asking && !doctorAsked && !pinning;
}

QString RoutePanel::NextSays() const {
  return explainState == SheetRows::ReadState::Read && !explained.cost.isEmpty() ? explained.cost
                                                                                 : QStringLiteral("-");
}

// ---- pinning ----

void RoutePanel::RunPin(const QStringList& words) {
  // Pin and Unpin are greyed while a run is out; one at a time keeps its outcome its own.
  if (pinning) return;
  // Set before the redraw, which is what greys both buttons while the run is out.
  pinning = true;
  Redraw();
  Engine::RunReadableAsync(
      this, words,
      [this](const EngineReply& reply) {
        // Cleared before ReadExplain, whose redraws then find the buttons free again.
        pinning = false;
        // Both output streams are joined, so the outcome is shown whichever one the verb wrote to;
        // a run that never started has only its reason.
        const QString said = reply.ran ? reply.out + reply.err : reply.reason;
        pinSaid = WindowWords(said.trimmed());
        // Emitted after a failed run too, so a listener cannot take it as proof that the route
        // changed.
        emit RouteChanged();
        ReadExplain(askPrivately);
      },
      kRoutePinMs);
}

void RoutePanel::RefreshFreePool() {
  const int ask = ++freePoolAsks;
  Engine::RunJsonAsync(
      this, {QStringLiteral("models"), QStringLiteral("free")},
      [this, ask](const EngineReply& reply) {
        if (ask != freePoolAsks) return;
        // The list and the reason are judged apart. A list that comes with exit code 1 is still
        // shown, together with the reply's sentence; exit code 0 without a list gives an empty
        // pool and the sentence.
        const bool answered = reply.ran && reply.exitCode == 0 && reply.json.isArray();
        ShowFreePool(reply.json.isArray() ? reply.json.array() : QJsonArray(),
                     answered ? QString() : reply.sentence());
      },
      kRouteRunMs);
}

// ---- drawing ----

void RoutePanel::Redraw() {
  // Reworded for this draw only: the stored texts stay as they were read.
  worded.explainReason = WindowWords(explainReason);
  worded.budgetReason = WindowWords(budgetReason);
  worded.statsReason = WindowWords(statsReason);
  worded.withoutModel = WindowWords(withoutModel);
  worded.why = WindowWords(explained.why);
  // The spoken lines and the widgets are emptied together because the sections refill both. The
  // worded texts must be ready by now, as DrawPick reads them.
  said.clear();
  AssistCells::Wipe(column);
  DrawPick();
  DrawWhy();
  DrawCost();
  DrawBudget();
  DrawTrackRecord();
  DrawFreePool();
  // The stretch comes last and takes the spare height, which keeps the sections at the top.
  column->addStretch(1);
}

void RoutePanel::Reasoned(QLabel* cell, const QString& objectName, const QString& reason) {
  SheetRows::MarkReasoned(cell, info, objectName, reason);
}

// In every state but Read this draws one row and returns, so the buttons and the last pin's
// outcome are absent until an explanation has been read. After a pin, its outcome therefore
// appears when the renewed explanation arrives, not before.
void RoutePanel::DrawPick() {
  // Each row goes three ways at once: into the column, into said under "route", and with its
  // reason to the info label.
  const auto row = [this](const QString& name, const QStringList& values, const QList<QColor>& colours,
                          const QString& objectName, const QString& reason) {
    Reasoned(AssistCells::Pairs(this, column, said, QStringLiteral("route"), name, values, colours, false), objectName,
             reason);
  };
  const QString model = QStringLiteral("Model");
  const QString modelRow = QStringLiteral("AssistRouteModel");
  AssistCells::Heading(this, column, said, QStringLiteral("Model Choice"), QString(), kRouteDim);

  switch (explainState) {
    case SheetRows::ReadState::Asking:
      row(model, {QStringLiteral("asking")}, {kRouteDim}, modelRow,
          QStringLiteral("Reading the model choices for this question."));
      return;
    case SheetRows::ReadState::NotAsked:
      row(model, {QStringLiteral("-")}, {kRouteDim}, modelRow, QStringLiteral("state -"));
      return;
    case SheetRows::ReadState::Refused:
    case SheetRows::ReadState::Unreadable: {
      const SheetRows::NothingRow nothing = SheetRows::SayNothing(explainState, worded.explainReason);
      row(model, {nothing.name}, {nothing.colour}, modelRow, worded.explainReason);
      return;
    }
    case SheetRows::ReadState::Read:
      break;
  }

  // The doctor's sentence is preferred as the reason; until it arrives the explanation's own why
  // stands in. The Picked, Next and Plan rows below are drawn in this case as well.
  if (explained.model.isEmpty()) {
    row(model, {QStringLiteral("nothing")}, {kRouteDim}, modelRow,
        worded.withoutModel.isEmpty() ? worded.why : worded.withoutModel);
    if (!worded.withoutModel.isEmpty()) {
      RouteNote(this, column, QStringLiteral("AssistRouteWithoutModel"), worded.withoutModel);
      said << QStringLiteral("reason\t%1").arg(worded.withoutModel);
    }
  } else {
    const SlmProvider* provider = nullptr;
    if (slmState)
      for (const SlmProvider& each : slmState->Providers())
        if (each.id == explained.provider) provider = &each;
    row(model, {QStringLiteral("%1/%2").arg(explained.provider, explained.model)}, {kRouteValue}, modelRow,
        QStringLiteral("Provider: %1. Model: %2.").arg(explained.provider, explained.model));
    // provider is null when there is no slmState or no registered provider has this id. The size
    // is then "-" and the server row says that the provider is gone.
    const QString tier = provider && !provider->tier.isEmpty() ? provider->tier.toUpper() : QStringLiteral("-");
    row(QStringLiteral("Model Size"), {tier}, {kRouteValue}, QStringLiteral("AssistRouteRung"),
        QStringLiteral("The local tier registered for this model."));
    // The host named by the explanation comes first; the registered endpoint is only a fallback,
    // and "-" shows when neither gives one.
    QString host = explained.host;
    if (host.isEmpty() && provider) host = AssistCells::HostOf(provider->endpoint);
    QStringList where{host.isEmpty() ? QStringLiteral("-") : host};
    if (provider && !provider->tags.isEmpty()) where << provider->tags.join(QStringLiteral("  "));
    row(QStringLiteral("Server"), where, {kRouteValue, kRouteDim}, QStringLiteral("AssistRouteWhere"),
        provider ? QStringLiteral("endpoint %1  tags %2")
                       .arg(provider->endpoint.isEmpty() ? QStringLiteral("-") : provider->endpoint,
                            provider->tags.join(QLatin1Char(' ')))
                 : QStringLiteral("This provider is no longer registered."));
  }

  row(QStringLiteral("Picked"), {explained.source.isEmpty() ? QStringLiteral("-") : explained.source}, {kRouteValue},
      QStringLiteral("AssistRoutePicked"), worded.why);
  row(QStringLiteral("Next"), {NextSays()}, {kRouteValue}, QStringLiteral("AssistRouteNext"),
      QStringLiteral("The estimated cost of the next call."));
  row(QStringLiteral("Plan"),
      {explained.planId.isEmpty() ? QStringLiteral("-")
                                  : QStringLiteral("%1  %2").arg(explained.planId, explained.planState)},
      {kRouteValue}, QStringLiteral("AssistRoutePlan"), QStringLiteral("The plan covering this model."));
  if (!chosen.isEmpty())
    row(QStringLiteral("Chosen"), {chosen}, {kRouteChosen}, QStringLiteral("AssistRouteChosen"),
        QStringLiteral("Use %1 for this question.").arg(chosen));

  // Either sentence may be present without the other. They are reworded here because the worded
  // set does not hold them.
  for (const QString& refusal : {explained.refused, explained.blockedSay}) {
    if (refusal.isEmpty()) continue;
    const QString refusalSaid = WindowWords(refusal);
    RouteNote(this, column, QStringLiteral("AssistRouteRefused"), refusalSaid);
    said << QStringLiteral("refused\t%1").arg(refusalSaid);
  }

  QHBoxLayout* doorsLayout = nullptr;
  QWidget* doors = AssistCells::Row(this, doorsLayout);
  doors->setObjectName(QStringLiteral("AssistRouteDoors"));
  // A disabled button cannot take focus in Qt, so the row itself does, which keeps the reason
  // within reach of the keyboard when both buttons are greyed.
  TakesTabFocusForItsReason(doors);
  const QString fromSource = QStringLiteral("The current choice comes from %1.")
                                 .arg(explained.source.isEmpty() ? QStringLiteral("-") : explained.source);
  Explain::For(doors, info, chosen.isEmpty() ? fromSource : QStringLiteral("Use %1 for future questions.").arg(chosen));
  // Looked up afresh on each draw. An empty result greys Pin and Unpin, as neither could run.
  const bool engineHere = !Engine::Locate().isEmpty();
  // Only a route whose source is exactly "pin" can be unpinned; for another source Unpin stays
  // greyed and its tooltip names that source.
  const bool pinned = explained.source == QLatin1String("pin");

  auto* pin = new QPushButton(QStringLiteral("Pin"), doors);
  HandId(pin, QStringLiteral("assist.route.pin"));
  // Kept in a variable because the line for the hand below must say the same as the button shows;
  // unpinAble is used likewise.
  const bool pinAble = !chosen.isEmpty() && !pinning && engineHere;
  pin->setEnabled(pinAble);
  pin->setToolTip(PlainTip(chosen.isEmpty() ? QStringLiteral("Choose a model before pinning it.")
                                            : QStringLiteral("Use %1 for future questions.").arg(chosen)));
  // The choice is read at the moment of the press. With "local/small" chosen, the words run are
  // route set ask --model local/small.
  connect(pin, &QPushButton::clicked, this, [this] {
    if (chosen.isEmpty()) return;
    RunPin({QStringLiteral("route"), QStringLiteral("set"), QStringLiteral("ask"), QStringLiteral("--model"), chosen});
  });
  doorsLayout->addWidget(pin);

  auto* unpin = new QPushButton(QStringLiteral("Unpin"), doors);
  HandId(unpin, QStringLiteral("assist.route.unpin"));
  const bool unpinAble = pinned && !pinning && engineHere;
  unpin->setEnabled(unpinAble);
  unpin->setToolTip(PlainTip(pinned ? QStringLiteral("Let Kesk choose models for future questions.") : fromSource));
  connect(unpin, &QPushButton::clicked, this,
          [this] { RunPin({QStringLiteral("route"), QStringLiteral("unset"), QStringLiteral("ask")}); });
  doorsLayout->addWidget(unpin);

  auto* models = new QPushButton(QStringLiteral("Models..."), doors);
  HandId(models, QStringLiteral("assist.route.models"));
  // Only announces the wish, and needs neither a choice nor the engine, so this button is not
  // greyed.
  connect(models, &QPushButton::clicked, this, &RoutePanel::ModelsWanted);
  doorsLayout->addWidget(models);
  doorsLayout->addStretch(1);
  column->addWidget(doors);
  said << QStringLiteral("door\tPin\t%1\tUnpin\t%2")
              .arg(pinAble ? QStringLiteral("able") : QStringLiteral("greyed"),
                   unpinAble ? QStringLiteral("able") : QStringLiteral("greyed"));

  // Already in the window's words when stored, unlike the reasons above. It stays through later
  // reads, until the next pin or unpin ends and replaces it.
  if (!pinSaid.isEmpty()) {
    RouteNote(this, column, QStringLiteral("AssistRoutePinSaid"), pinSaid);
    said << QStringLiteral("pin\t%1").arg(pinSaid);
  }
}
