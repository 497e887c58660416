/*
 * Lays out one page of columns for asking a model about a project and keeps those columns, the ask
 * box and the project's review in step. The constructor builds the widgets and wires their
 * signals; Read then points the columns at a folder and starts a review in the engine, whose reply
 * comes back through TakeReview. Most changes end in NoteAskBox, so that the ask box follows the
 * ground, the providers and the review. Steps to apply, pinning and page changes leave as signals
 * for the owner to act on, and the owner answers through StepsApplied and SetDocked. With
 * askElsewhere set and the draft callbacks given, the draft lives outside the page and is read and
 * written through them.
 */
#include "assist/AssistPage.h"

#include "common/WheelHold.h"
#include "assist/ActsColumn.h"
#include "assist/AsksColumn.h"
#include "assist/AssistCells.h"
#include "assist/GroundColumn.h"
#include "assist/LocalModelSetup.h"
#include "assist/LocalModelStep.h"
#include "assist/RoutePanel.h"
#include "assist/SlmState.h"
#include "common/HandId.h"
#include "common/Sentences.h"
#include "common/TabAfterContent.h"
#include "engine/Engine.h"
#include "project/History.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Two minutes, the limit handed to the engine with each review that Read starts.
constexpr int kReviewTimeoutMs = 120000;
// The side column's width on the full page. SetDocked lifts it in the dock and sets it again on
// the way back.
constexpr int kSideWidth = 320;

// A column in a scroll area of its own: the page's frame keeps its scroll bars off, so
// each column scrolls by itself. A column is best made in the viewport of the area given
// (made), where it stays: under the program's style sheet a column moved there would be
// styled again with all it holds.
QScrollArea* AssistPageScrolled(QWidget* widget, QWidget* parent, const QString& name, QScrollArea* made = nullptr) {
  // With an area given, the widget is already a child of its viewport and nothing moves; without
  // one, setWidget below reparents the widget into a new area.
  auto* area = made ? made : new QScrollArea(parent);
  WheelOnlyWhenFocused(area);
  area->setObjectName(name);
  area->setWidgetResizable(true);
  area->setMinimumWidth(0);
  widget->setMinimumWidth(0);
  // Ignored, together with the zero minimum width, lets the area squeeze the column to the
  // viewport's width. Otherwise a column with a wide size hint would stay wider than the viewport,
  // and with the horizontal bar off its right edge could not be reached.
  widget->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->viewport()->setAutoFillBackground(false);
  widget->setAutoFillBackground(false);
  area->setWidget(widget);
  if (made) TabAfterContent(area);
  return area;
}

// Copies the column's counts into a map ordered by key, the form NoteQuoted is given. A null
// column gives an empty map.
QMap<QString, int> AssistPageQuoted(const AsksColumn* asks) {
  QMap<QString, int> counts;
  if (!asks) return counts;
  const QHash<QString, int> bySha = asks->QuotedBySha();
  for (auto it = bySha.cbegin(); it != bySha.cend(); ++it) counts.insert(it.key(), it.value());
  return counts;
}

}  // namespace

// Builds from the outside in, and the order matters: the info line comes first because the columns
// are handed it, and the signals are connected once both asks and ground exist, since their
// handlers use each other. The state may be null; the page is then built without its signals.
AssistPage::AssistPage(SlmState* slmState, QWidget* parent) : QWidget(parent), state(slmState) {
  // 1. The frame: the columns scroll by themselves, so the page's own scroll area never does.
  const SheetRows::Page page = SheetRows::BuildPage(this, "AssistInfo");
  info = page.info;
  if (page.scroll) {
    page.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page.scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  page.rows->setContentsMargins(12, 10, 12, 8);
  setAcceptDrops(true);

  // 2. The body.
  auto* body = new QWidget(page.body);
  bodyRow = new QHBoxLayout(body);
  bodyRow->setContentsMargins(0, 0, 0, 0);
  bodyRow->setSpacing(16);

  // 3. The Model and Cost column.
  route = new RoutePanel(state, info, body);

  // 4. The main column.
  auto* main = new QWidget(body);
  main->setMinimumWidth(0);
  // The main column gives up its own width wishes, so long text in it cannot push the fixed side
  // column off the page.
  main->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  mainColumn = new QVBoxLayout(main);
  mainColumn->setContentsMargins(0, 0, 0, 0);
  mainColumn->setSpacing(6);

  // 5. The pane head: the connected models, the way to the page from the dock, the pin.
  paneHead = new QWidget(main);
  paneHead->setObjectName(QStringLiteral("AssistPaneHead"));
  paneHead->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  paneHeadLayout = new QHBoxLayout(paneHead);
  paneHeadLayout->setContentsMargins(0, 0, 0, 0);
  paneHeadLayout->setSpacing(6);
  paneHeadLayout->addStretch(1);
  connectedLabel = new QLabel(paneHead);
  connectedLabel->setObjectName(QStringLiteral("AssistConnected"));
  connectedLabel->setTextFormat(Qt::PlainText);
  connectedLabel->setStyleSheet(QStringLiteral("color: %1;").arg(QStringLiteral("#8a8f98")));
  connectedLabel->hide();
  paneHeadLayout->addWidget(connectedLabel);
  openPageButton = new QPushButton(QStringLiteral("Open Page"), paneHead);
  HandId(openPageButton, QStringLiteral("assist.open-page"));
  openPageButton->setToolTip(QStringLiteral("Opens the Assist page."));
  paneHeadLayout->addWidget(openPageButton);
  pinButton = new QPushButton(QStringLiteral("Pin Right"), paneHead);
  HandId(pinButton, QStringLiteral("assist.pin"));
  paneHeadLayout->addWidget(pinButton);
  connect(openPageButton, &QPushButton::clicked, this, [this] { emit PageWanted(); });
  // The click only asks for the opposite of the present place. The flag and the button's text
  // change when the owner calls SetDocked.
  connect(pinButton, &QPushButton::clicked, this, [this] { emit PinWanted(!docked); });
  mainColumn->addWidget(paneHead);

  // 6. The connection choice and the example questions.
  BuildConnectionChoice(mainColumn);

  // 7. The Asks column.
  auto* asksArea = new QScrollArea(main);
  // Made straight in the viewport of its future area, so that AssistPageScrolled has nothing to
  // move.
  asks = new AsksColumn(state, info, asksArea->viewport());
  asksScroll = AssistPageScrolled(asks, main, QStringLiteral("AssistAsksColumn"), asksArea);
  // The only stretch in the main column on the full page, so the asks take up the height left by
  // the rows around them.
  mainColumn->addWidget(asksScroll, 1);

  // 8. The local model strip.
  localStep = new LocalModelStep(LocalModelSetup::Instance(), LocalModelStep::Shape::Strip,
                                 QStringLiteral("assist.local-model"), info, main);
  // Starts hidden, and WhatItSays leaves its lines out for as long as it is.
  localStep->hide();
  mainColumn->addWidget(localStep, 0);

  // 9. The ask box.
  BuildAskBox(mainColumn);

  // 10.
  bodyRow->addWidget(main, 1);

  // 11. The side column: Ground, Model and Cost, Activity.
  side = new QWidget(body);
  side->setFixedWidth(kSideWidth);
  auto* sideLayout = new QVBoxLayout(side);
  sideLayout->setContentsMargins(0, 0, 0, 0);
  sideLayout->setSpacing(10);
  auto* groundArea = new QScrollArea(side);
  ground = new GroundColumn(info, groundArea->viewport());
  // The stretches 3, 2 and 2 share the side's height between ground, route and activity; the route
  // area is also capped at 360 pixels.
  sideLayout->addWidget(AssistPageScrolled(ground, side, QStringLiteral("AssistGroundColumn"), groundArea), 3);
  // The route panel was made in the body before the side column existed, so no area is given and
  // it is moved into a new one here.
  QScrollArea* routeScroll = AssistPageScrolled(route, side, QStringLiteral("AssistRouteColumn"));
  routeScroll->setMaximumHeight(360);
  sideLayout->addWidget(
      AssistCells::Expander(side, QStringLiteral("Model and Cost"), routeScroll, false, QStringLiteral("assist.details")), 0);
  sideLayout->addWidget(routeScroll, 2);
  auto* actsArea = new QScrollArea(side);
  acts = new ActsColumn(info, actsArea->viewport());
  QScrollArea* actsScroll = AssistPageScrolled(acts, side, QStringLiteral("AssistActsColumn"), actsArea);
  sideLayout->addWidget(
      AssistCells::Expander(side, QStringLiteral("Activity"), actsScroll, false, QStringLiteral("assist.activity")), 0);
  sideLayout->addWidget(actsScroll, 2);
  bodyRow->addWidget(side, 0);

  // 12.
  page.rows->addWidget(body, 1);

  // 13. The connections.
  if (state) {
    connect(state, &SlmState::AskChanged, this, [this] { TakeAsk(); });
    connect(state, &SlmState::ProvidersRead, this, [this] {
      FillChooser();
      NoteLocalStrip();
      NoteAskBox();
    });
    connect(state, &SlmState::PowerChanged, this, [this] { NoteAskBox(); });
  }
  // The setup is a shared instance that does not belong to the page. Giving this as the context
  // ends the connection when the page is destroyed.
  connect(LocalModelSetup::Instance(), &LocalModelSetup::Changed, this, [this] { NoteLocalStrip(); });
  connect(ground, &GroundColumn::Changed, this, [this] { NoteAskBox(); });
  connect(ground, &GroundColumn::ChoicesEdited, this, [this] { emit StateEdited(); });
  connect(ground, &GroundColumn::AttachWanted, this, [this] { AttachPressed(); });
  connect(ground, &GroundColumn::AskAbout, this, [this] {
    if (question) question->setFocus(Qt::OtherFocusReason);
  });
  connect(ground, &GroundColumn::Said, this, [this](const QString& sentence) { info->setText(sentence); });
  connect(asks, &AsksColumn::Said, this, [this](const QString& sentence) { info->setText(sentence); });
  // A grown conversation can quote more sources, so the ground column gets fresh counts before the
  // view scrolls to the newest entry.
  connect(asks, &AsksColumn::Grew, this, [this] {
    ground->NoteQuoted(AssistPageQuoted(asks));
    ScrollToNewest();
    NoteConnectionChoice();
  });
  connect(asks, &AsksColumn::OpenPlan, this, &AssistPage::OpenPlanWanted);
  connect(asks, &AsksColumn::ApplyWanted, this,
          [this](const QString& asked, const QString& key, const QList<AskAction>& steps) {
            // Marked as applying before the signal goes out: a listener may answer at once through
            // StepsApplied, and marking afterwards would put the busy state back over a failure
            // already reported.
            asks->Applying(key, true, QString());
            emit ApplyWanted(asked, key, steps);
          });
  // The first layout of the parts that move between page and dock. It needs the side column, the
  // asks and the pane head, so it cannot come earlier.
  SetDocked(false);
  connect(asks, &AsksColumn::PlanAgain, this, [this](const QString& text) { AskPlan(text); });
  connect(route, &RoutePanel::ModelsWanted, this, &AssistPage::ModelsWanted);
  // Selects the first chooser entry whose stored model equals the one chosen in the route panel.
  // When none matches, the present choice stays.
  connect(route, &RoutePanel::CandidateChosen, this, [this](const QString& model) {
    if (!chooser) return;
    for (int at = 0; at < chooser->count(); ++at) {
      if (chooser->itemData(at, Qt::UserRole).toString() != model) continue;
      chooser->setCurrentIndex(at);
      return;
    }
  });

  // 14. A question the state asked before the page was made shows as if it was heard.
  FillChooser();
  if (state && state->AskNow().asked) TakeAsk();
  NoteAskBox();
}

// Points the whole page at a folder. An empty folder is passed to the columns too, but no review
// is asked for and its state becomes NotAsked.
void AssistPage::Read(const QString& folder) {
  // Set before the review is started, because TakeReview compares each reply's folder with it.
  project = folder;
  if (state) state->ReadProviders();
  route->Read(project, privateBox && privateBox->isChecked());
  asks->Read(project);
  ground->Read(project);
  ground->NoteQuoted(AssistPageQuoted(asks));
  // The former project's review is emptied now, so it is not held as this one's while the engine
  // works.
  review = ReviewRecord();
  if (project.isEmpty()) {
    reviewState = SheetRows::ReadState::NotAsked;
    ground->ShowReview(reviewState, review, QString());
  } else {
    reviewState = SheetRows::ReadState::Asking;
    // A copy for the callback to carry: project may name another folder by the time the reply
    // arrives.
    const QString asked = project;
    // Asked from the project's own folder, where the engine states the reviewed folder as
    // "." whichever project was open before, so that an unchanged project's review is the
    // one it kept and its file is left as it is.
    Engine::RunJsonAsyncIn(
        this, asked, {QStringLiteral("review"), asked},
        [this, asked](const EngineReply& reply) { TakeReview(asked, reply); }, kReviewTimeoutMs);
  }
  NoteAskBox();
}

// Sorts a review reply into three outcomes. Exit code 0 with a JSON object is Read, or Unreadable
// when the record cannot be taken from it; exit code 0 with anything else is Unreadable; a program
// that did not run or ended with another code is Refused, with the reply's own sentence as the
// reason. Each outcome ends the Asking state that Settled waits on.
void AssistPage::TakeReview(const QString& asked, const EngineReply& reply) {
  // The page may have been read for another project since the question left.
  if (asked != project) return;
  QString reason;
  ReviewRecord taken;
  SheetRows::ReadState taking = SheetRows::ReadState::Refused;
  if (reply.ran && reply.exitCode == 0 && reply.json.isObject()) {
    taking = ReadReviewRecord(reply.json.object(), taken, reason) ? SheetRows::ReadState::Read
                                                                  : SheetRows::ReadState::Unreadable;
  } else if (reply.ran && reply.exitCode == 0) {
    taking = SheetRows::ReadState::Unreadable;
    reason = EngineReply::NotShaped(QStringLiteral("kesk review"), QStringLiteral("the object it documents"));
  } else {
    reason = reply.sentence();
  }
  reviewState = taking;
  // Stored on failure as well, so reviewState has to be looked at before the record is relied on.
  review = taken;
  ground->ShowReview(reviewState, review, reason);
  NoteAskBox();
}

// Changes only the folder the page holds and the ask box that depends on it. The columns are not
// read again and no review starts; Read does that.
void AssistPage::ProjectIs(const QString& folder) {
  project = folder;
  NoteAskBox();
}

// The four keys here are the ones RestoreState looks up, so a renamed key must change in both. The
// draft is taken from wherever the person is typing, through Draft.
QJsonObject AssistPage::SaveState() const {
  QJsonObject saved;
  saved.insert(QStringLiteral("draft"), Draft());
  saved.insert(QStringLiteral("ground"), ground->SavedChoices());
  saved.insert(QStringLiteral("attachments"), ground->SavedAttachments());
  saved.insert(QStringLiteral("refusals"), asks->SavedRefusals());
  return saved;
}

// A key missing from the saved object reads as an empty text, list or object, so restoring from an
// empty object clears the draft.
void AssistPage::RestoreState(const QJsonObject& saved) {
  // Setting the field's text is no edit by the person: textEdited stays silent.
  const QString draft = saved.value(QStringLiteral("draft")).toString();
  if (askElsewhere && draftPut) {
    // Raised only while the callback runs, so that code reached from inside it can tell text put
    // by the page from text typed by the person.
    puttingDraft = true;
    draftPut(draft);
    puttingDraft = false;
  }
  if (question) question->setText(draft);
  ground->RestoreAttachments(saved.value(QStringLiteral("attachments")).toArray());
  ground->RestoreChoices(saved.value(QStringLiteral("ground")).toObject());
  asks->RestoreRefusals(saved.value(QStringLiteral("refusals")).toArray());
  NoteAskBox();
}

// Tells whether the page holds anything of the person's: a draft, a shown conversation,
// attachments or ground choices. A draft of spaces alone does not count.
bool AssistPage::HasWork() const {
  if (!Draft().trimmed().isEmpty()) return true;
  if (!asks->Shown().isEmpty()) return true;
  return !ground->SavedAttachments().isEmpty() || ground->ChoicesGiven();
}

// Puts a question in the draft without sending it, replacing what was there. Asked elsewhere, the
// text goes to both places and the page's field does not take the focus.
void AssistPage::Prefill(const QString& text) {
  if (askElsewhere && draftPut) {
    // The text waits where the person asks, ready to be edited or sent; the page's own
    // field holds the same question.
    puttingDraft = true;
    draftPut(text);
    puttingDraft = false;
    if (question) question->setText(text);
    emit StateEdited();
    return;
  }
  if (!question) return;
  question->setText(text);
  question->setFocus(Qt::OtherFocusReason);
  // Emitted by hand, since setText does not fire the field's textEdited signal.
  emit StateEdited();
}

void AssistPage::FocusPlan() {
  if (!question) return;
  question->setFocus(Qt::OtherFocusReason);
  // With the whole text selected, typing replaces the draft and an arrow key keeps it.
  question->selectAll();
}

// The outside draft wins only when askElsewhere is set and a reader was given; otherwise the
// page's own field answers, or an empty text if there is no field.
QString AssistPage::Draft() const {
  if (askElsewhere && draftRead) return draftRead();
  return question ? question->text() : QString();
}

QString AssistPage::InfoLine() const { return info ? info->text() : QString(); }

void AssistPage::NoteConnectedModel(const QString& text) {
  connectedLabel->setText(text);
  connectedLabel->setVisible(!text.isEmpty());
}

QString AssistPage::ConnectedModel() const { return connectedLabel->text(); }

void AssistPage::AddGround(const QString& label, const QList<QString>& faces, const QString& note) {
  ground->AddRegion(label, faces, note);
  NoteAskBox();
}

QList<QString> AssistPage::Sources() const { return ground ? ground->Sources() : QList<QString>(); }

QList<QString> AssistPage::Attachments() const { return ground ? ground->Attach() : QList<QString>(); }

// Shows a review obtained by the caller, without running the engine. It sets the same state and
// record as TakeReview, so Settled and the ask box treat both alike.
void AssistPage::ShowReview(SheetRows::ReadState readState, const ReviewRecord& record, const QString& reason) {
  reviewState = readState;
  review = record;
  ground->ShowReview(readState, record, reason);
  NoteAskBox();
}

void AssistPage::ShowBudget(const AssistBudget& budget) {
  // A budget that is not known is shown as not asked, rather than as a reading with empty figures.
  route->ShowBudget(budget.known ? SheetRows::ReadState::Read : SheetRows::ReadState::NotAsked, budget, QString());
}

void AssistPage::ShowStats(SheetRows::ReadState readState, const QList<AssistStatRow>& rows, const QString& reason) {
  route->ShowStats(readState, rows, reason);
}

void AssistPage::ShowCostRecord(const AssistCostRecord& record) { route->ShowCostRecord(record); }

// Moves the same widgets between two arrangements instead of building a second set, so the
// question's text and the side columns' contents survive pinning. On the page the side column
// stands at the right; in the dock it sits under an expander just above the ask box.
void AssistPage::SetDocked(bool inDock) {
  docked = inDock;
  // Out of every layout first, so that the same call twice lays out the same page.
  QList<QWidget*> moving{modelRow, question, side};
  if (panelDetails) moving << panelDetails;
  // Tries each widget against each layout, because where it sits depends on the previous call.
  // Removing a widget from a layout that does not hold it does nothing, and a removed widget keeps
  // its parent.
  for (QLayout* layout : std::initializer_list<QLayout*>{paneHeadLayout, askBoxLayout, questionRow, mainColumn, bodyRow})
    for (QWidget* widget : moving)
      if (layout && widget) layout->removeWidget(widget);
  if (askBoxLayout && modelRow) askBoxLayout->insertWidget(0, modelRow);
  if (!inDock) {
    if (questionRow && question) {
      questionRow->insertWidget(0, question, 1);
      // Hidden in either arrangement while questions are asked elsewhere; the field still holds
      // its text.
      question->setVisible(!askElsewhere);
    }
    if (modelRow) modelRow->show();
    if (panelDetails) panelDetails->hide();
    side->setFixedWidth(kSideWidth);
    bodyRow->addWidget(side, 0);
    pinButton->setText(QStringLiteral("Pin Right"));
    pinButton->setToolTip(QStringLiteral("Keep Assist open on the right while you work."));
  } else {
    if (askBoxLayout && question) {
      // Looked up after the model row went in at 0, which shifts the rest: with the chips row now
      // at 1, the question lands at 2. If the chips row is not in this layout, indexOf gives -1
      // and the question goes to the top.
      askBoxLayout->insertWidget(askBoxLayout->indexOf(chipsRow) + 1, question, 0);
      question->setVisible(!askElsewhere);
    }
    if (modelRow) modelRow->show();
    // Made at the first docking and kept, so its toggle is connected once however often the page
    // is pinned.
    if (!panelDetails) {
      panelDetails = AssistCells::Expander(this, QStringLiteral("Sources and Cost"), nullptr, false,
                                           QStringLiteral("assist.panel-details"));
      HandId(panelDetails, QStringLiteral("assist.panel-details"));
      panelDetails->setToolTip(QStringLiteral("Sources, model choice, cost and activity."));
      connect(panelDetails, &QToolButton::toggled, this, [this] { NoteConnectionChoice(); });
    }
    // setFixedWidth had set both limits to 320, so both must be lifted before the side can follow
    // the dock's width.
    side->setMinimumWidth(0);
    side->setMaximumWidth(QWIDGETSIZE_MAX);
    // Taken before the two insertions, each of which pushes the ask box down: with the box at 5,
    // the expander goes to 5, the side to 6 and the box ends at 7.
    const int at = mainColumn->indexOf(askBox);
    mainColumn->insertWidget(at, panelDetails, 0);
    mainColumn->insertWidget(at + 1, side, 2);
    pinButton->setText(QStringLiteral("Unpin"));
    pinButton->setToolTip(QStringLiteral("Close the side panel and keep the conversation."));
  }
  openPageButton->setVisible(inDock);
  if (chipsRow) chipsRow->setVisible(!inDock);
  asks->SetCompact(inDock);
  if (chooser) chooser->setMinimumWidth(160);
  NoteConnectionChoice();
}

// The owner's answer to ApplyWanted, under the same key. A failure ends the applying mark with its
// reason; after either result the asks are read again when a project is open. StepsLanded goes out
// last, so its listeners find the page already told.
void AssistPage::StepsApplied(const QString& key, bool ok, const QString& why) {
  if (!ok) asks->Applying(key, false, why);
  if (!why.isEmpty()) info->setText(Sentences::StandingAlone(why));
  if (!project.isEmpty()) asks->Read(project);
  emit StepsLanded(key, ok, why);
}

// Passes a hand's acts on to both columns: the activity column binds to it itself, and the asks
// column gets a step for each act through the connection below. A null hand only ends the old
// binding.
void AssistPage::BindHand(ModelHand* hand, History* history) {
  if (acts) acts->Bind(hand, history);
  // A new binding replaces the old one: the hand before it reaches the column no more.
  if (boundHand) disconnect(boundHand, &ModelHand::Came, asks, nullptr);
  boundHand = hand;
  if (!hand) return;
  // The asks column is the context object, which is what lets the disconnect above find this
  // lambda. Binding the same hand twice therefore still adds one step per act.
  connect(hand, &ModelHand::Came, asks,
          [this](const HandAct& act) { AddHandStep(act, QDateTime::currentDateTimeUtc()); });
}

// Enters an act without a bound hand and at a given time. Both columns must be told here, as no
// Came signal does it.
void AssistPage::TakeHandAct(const HandAct& act, const QDateTime& came) {
  if (acts) acts->Add(act, came);
  AddHandStep(act, came.toUTC());
}

void AssistPage::AddHandStep(const HandAct& act, const QDateTime& came) {
  // The step stands at the moment the request began, not when its work came back.
  const qint64 took = act.tookMs < 0 ? 0 : act.tookMs;
  // An act that came back at 10:00:05.000 after 1500 ms is placed at 10:00:03.500. A negative
  // duration counts as zero, so a step never stands later than its arrival.
  asks->AddStep(act, came.addMSecs(-took));
}

QList<QString> AssistPage::WhatItSays() const {
  QList<QString> lines;
  lines << route->said << asks->Lines() << ground->lines << acts->said;
  // isHidden is true only if the strip itself was hidden, so its lines are still given while the
  // page around it is off screen.
  if (localStep && !localStep->isHidden()) lines << localStep->said;
  lines << boxLines;
  return lines;
}

// One line per hop of the present ask: provider/model, state and reason, parted by tabs. Without a
// state the list is empty.
QList<QString> AssistPage::RouteSaid() const {
  QList<QString> lines;
  if (!state) return lines;
  for (const SlmHop& hop : state->AskNow().route)
    lines << QStringLiteral("%1/%2\t%3\t%4").arg(hop.provider, hop.model, hop.State(), hop.why);
  return lines;
}

bool AssistPage::FocusControl(const QString& name, QString& said) {
  return SheetRows::Reach(this, info, "row", "assist page", name, said);
}

// True once none of the work tracked here is running: the route's reads, the ground's reads and
// drops, the goal asks and edits, the review and the ask itself. Work started in the background
// that is not tested here would let a caller go on too early.
bool AssistPage::Settled() const {
  if (!route->Settled()) return false;
  if (ground->keptState == SheetRows::ReadState::Asking || ground->readsRunning > 0 || ground->dropping) return false;
  if (asks->goalAsksRunning != 0 || asks->goalEditRunning) return false;
  if (reviewState == SheetRows::ReadState::Asking) return false;
  return !(state && state->Asking());
}
