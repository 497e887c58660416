/*
 * Builds one scrolling page of sections over a shared state object, with a strip below it that
 * explains the heading or line being pointed at. The constructor makes the widgets, then connects
 * them, then fills them from the state, and that order matters because the handlers use widgets
 * from several sections. Edits go from the widgets to the state, and the state's signals come back
 * to methods that repaint from it. Two flags, noting and taking, stop a repaint from being sent
 * back as if the user had made an edit.
 */
#include "assist/SlmHub.h"

#include "common/WheelHold.h"
#include "assist/AssistCells.h"
#include "assist/SlmState.h"
#include "common/Explain.h"
#include "common/HandId.h"

#include <QBrush>
#include <QCheckBox>
#include <QColor>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QColor kHubQuiet(0x8a, 0x8f, 0x98);
const QColor kHubWhite(0xff, 0xff, 0xff);
const QColor kHubPlain(0xc0, 0xc0, 0xc0);
const QColor kHubRoute(0xc8, 0xc8, 0xc8);
const QColor kHubStrip(0x24, 0x24, 0x24);

// Used twice on the info label, as its first text and as its "idle" property, so both start from
// the same words.
const char kHubIdle[] = "Hover a heading for its meaning";

QString HubInk(const QColor& colour) { return QStringLiteral("color: %1;").arg(colour.name()); }

// A word-wrapped quiet note.
QLabel* HubQuiet(QWidget* parent, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setStyleSheet(HubInk(kHubQuiet));
  return label;
}

// Starts empty; the labels made with it are filled later by the methods that read the state, which
// is why the constructor calls those at its end.
QLabel* HubLabel(QWidget* parent, const QColor& colour) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setStyleSheet(HubInk(colour));
  return label;
}

// The layout installs itself on the section given to it. Zero margins keep every section's left
// edge in line with the page, whose own margins are set on the outer column.
QVBoxLayout* HubSection(QWidget* section) {
  auto* column = new QVBoxLayout(section);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  return column;
}

// The by-hand routes: what a person does in place of asking, one row per task.
struct HubByHandRow {
  const char* task;
  const char* route;
};

const HubByHandRow kHubByHand[] = {
    {"Make a part from a shape", "File > New Part from Shape..."},
    {"Build a part from a spec", "File > Build Part...  (Ctrl+B)"},
    {"Put built parts together", "Assembly > Assemble...  (Ctrl+Shift+B)"},
    {"Drive a rig through the physics", "Motion > Run Rig...  (Ctrl+R)"},
    {"Cut the solid that is open", "Part > Section..."},
    {"Repeat the solid that is open", "Part > Pattern..."},
    {"Draw a mesh that already exists", "File > Open Part...  (Ctrl+O)"},
};

}  // namespace

// The state is kept as given and used at once, for the connections and by BuildWatching, so it
// must not be null. The destructor does not delete it.
SlmHub::SlmHub(SlmState* shown, QWidget* parent) : QWidget(parent), state(shown) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  // Made before any section because Titled hands this label to Explain::For for each heading; it
  // gets its place in the layout further down, in the strip.
  info = new QLabel(QString::fromLatin1(kHubIdle), this);
  info->setObjectName(QStringLiteral("SlmHubInfo"));
  info->setTextFormat(Qt::PlainText);
  info->setWordWrap(true);
  info->setProperty("idle", QString::fromLatin1(kHubIdle));
  info->setStyleSheet(HubInk(kHubQuiet));

  scroll = new QScrollArea(this);
  WheelOnlyWhenFocused(scroll);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  outer->addWidget(scroll, 1);
  // The strip is added to the outer layout and not to the scrolled content, so an explanation
  // stays in sight wherever the page is scrolled to.
  auto* strip = new QWidget(this);
  strip->setAttribute(Qt::WA_StyledBackground, true);
  strip->setStyleSheet(QStringLiteral("background: %1;").arg(kHubStrip.name()));
  auto* stripLayout = new QHBoxLayout(strip);
  stripLayout->setContentsMargins(32, 5, 32, 5);
  stripLayout->addWidget(info);
  outer->addWidget(strip);

  auto* content = new QWidget(scroll);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(32, 24, 32, 24);
  column->setSpacing(6);
  // The content already has its layout when it is handed over, as QScrollArea needs for sizing it.
  // Sections added afterwards still count, since the area is set to resize its widget.
  scroll->setWidget(content);

  column->addWidget(Titled(content, QStringLiteral("AI Jobs"),
                           QStringLiteral("the panel beside the Outliner is this same state in a smaller place, not a "
                                          "second one")));
  column->addSpacing(16);
  column->addWidget(BuildWays(content));
  column->addSpacing(16);

  auto* selection = new QWidget(content);
  auto* selectionColumn = HubSection(selection);
  selectionColumn->addWidget(Titled(selection, QStringLiteral("Selection"),
                                    QStringLiteral("a part picked in the viewport or a row in the Outliner is the "
                                                   "subject already")));
  subject = HubLabel(selection, kHubQuiet);
  selectionColumn->addWidget(subject);
  column->addWidget(selection);
  column->addSpacing(16);

  column->addWidget(BuildJob(content));
  column->addSpacing(16);
  column->addWidget(BuildEstimate(content));
  column->addSpacing(16);
  column->addWidget(BuildByHand(content));
  column->addSpacing(16);
  column->addWidget(BuildWatching(content));
  column->addSpacing(16);

  auto* done = new QWidget(content);
  auto* doneColumn = HubSection(done);
  doneColumn->addWidget(Titled(done, QStringLiteral("Actions"), QStringLiteral("Operations run by you or a model.")));
  acts = new QTreeWidget(done);
  HandId(acts, QStringLiteral("slm-hub.what-it-did"));
  acts->setHeaderLabels({QStringLiteral("Ran"), QStringLiteral("Asked by"), QStringLiteral("Answer")});
  acts->setAlternatingRowColors(true);
  acts->setRootIsDecorated(false);
  acts->setMinimumHeight(150);
  // The first two columns fit their contents and the answer takes the remaining width. Fitting
  // means measuring the rows, which is the cost that Redraw avoids by adding them in one go.
  acts->header()->setStretchLastSection(true);
  acts->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  acts->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  doneColumn->addWidget(acts);
  actsCount = HubLabel(done, kHubQuiet);
  doneColumn->addWidget(actsCount);
  column->addWidget(done);
  // Takes up the spare height in a tall window, so the sections stay together at the top and are
  // not spread apart.
  column->addStretch(1);

  // Connected after all sections are built, because these slots write to labels and boxes that
  // would not exist earlier.
  connect(state, &SlmState::PowerChanged, this, &SlmHub::NoteWays);
  connect(state, &SlmState::ProvidersRead, this, &SlmHub::NoteWays);
  connect(state, &SlmState::SubjectChanged, this, &SlmHub::NoteSubject);
  connect(state, &SlmState::Changed, this, &SlmHub::Redraw);
  connect(state, &SlmState::EstimateChanged, this, &SlmHub::NoteEstimate);
  connect(state, &SlmState::LimitsChanged, this, &SlmHub::TakeLimits);
  // Moving between Alone and Together toggles both buttons, so this runs twice for one click. Both
  // buttons already have their new state at the first run, so the two runs ask for the same thing.
  // The noting check keeps out changes that NoteWays makes itself.
  const auto chose = [this] {
    if (noting) return;
    state->TurnOn(!alone->isChecked());
    if (together->isChecked()) state->Work(SlmState::Way::Together);
  };
  connect(alone, &QRadioButton::toggled, this, chose);
  connect(together, &QRadioButton::toggled, this, chose);
  for (QCheckBox* box : {money, time, distance}) connect(box, &QCheckBox::toggled, this, &SlmHub::NoteLimits);
  connect(usd, &QDoubleSpinBox::valueChanged, this, &SlmHub::NoteLimits);
  connect(minutes, &QSpinBox::valueChanged, this, &SlmHub::NoteLimits);
  connect(steps, &QSpinBox::valueChanged, this, &SlmHub::NoteLimits);
  // The box got its first value in BuildWatching, before this connection, so opening the page does
  // not call Watch.
  connect(changeNotes, &QCheckBox::toggled, state, &SlmState::Watch);

  // The signals tell of later changes only, so the first filling is done by hand. TakeLimits is
  // the right direction here: it brings the state's limits into the fields, where NoteLimits would
  // overwrite them with the fields' starting values.
  NoteWays();
  NoteSubject();
  TakeLimits();
  NoteEstimate();
  Redraw();
}

SlmHub::~SlmHub() = default;

// The explanation belongs to the whole heading row, not just its text, so pointing at the empty
// part to the right works too. The heading takes Tab focus so that the meaning can be reached from
// the keyboard. Needs info to exist already.
QWidget* SlmHub::Titled(QWidget* parent, const QString& title, const QString& meaning) {
  auto* heading = new QWidget(parent);
  TakesTabFocusForItsReason(heading);
  auto* row = new QHBoxLayout(heading);
  row->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(title, heading);
  label->setTextFormat(Qt::PlainText);
  label->setStyleSheet(QStringLiteral("color: %1; font-size: 15px;").arg(kHubWhite.name()));
  row->addWidget(label);
  row->addStretch(1);
  Explain::For(heading, info, meaning);
  return heading;
}

QWidget* SlmHub::BuildWays(QWidget* parent) {
  auto* section = new QWidget(parent);
  auto* column = HubSection(section);
  column->addWidget(Titled(section, QStringLiteral("Working Mode"),
                           QStringLiteral("Alone is the AI turned off, which is what this window opens in")));
  alone = new QRadioButton(QStringLiteral("Alone"), section);
  alone->setToolTip(QStringLiteral("No model is used. Everything else still works."));
  HandId(alone, QStringLiteral("slm-hub.alone"));
  // Set before the constructor connects the buttons, so it does not turn anything off; NoteWays
  // corrects it right after if the power is on.
  alone->setChecked(true);
  together = new QRadioButton(QStringLiteral("Together"), section);
  together->setToolTip(QStringLiteral("You ask about your selection. You decide what happens."));
  HandId(together, QStringLiteral("slm-hub.together"));
  delegated = new QRadioButton(QStringLiteral("Delegated"), section);
  delegated->setToolTip(QStringLiteral("You set a goal and limits. The model does the work."));
  HandId(delegated, QStringLiteral("slm-hub.delegated"));
  // One text serves as the button's "handWhy" property and as the note shown under the buttons, so
  // both give the same reason for the greyed choice.
  const QString greyed = QStringLiteral("greyed: no verb here accepts a goal with money, time and step limits");
  delegated->setEnabled(false);
  delegated->setProperty("handWhy", greyed);
  // The three buttons exclude one another because they share the section as parent, which is how
  // Qt groups radio buttons by default. Giving one of them another parent would let two be checked
  // at once.
  for (QRadioButton* button : {alone, together, delegated}) column->addWidget(button);
  column->addWidget(HubQuiet(section, greyed));
  powerLine = HubLabel(section, kHubPlain);
  powerLine->setObjectName(QStringLiteral("SlmPowerLine"));
  // A label takes no focus by default. This lets Tab reach the line and the explanation that
  // NoteWays attaches to it; the provider line gets the same below.
  powerLine->setFocusPolicy(Qt::TabFocus);
  providerLine = HubLabel(section, kHubQuiet);
  providerLine->setObjectName(QStringLiteral("SlmProviderLine"));
  providerLine->setFocusPolicy(Qt::TabFocus);
  column->addWidget(powerLine);
  column->addWidget(providerLine);
  return section;
}

// Lays out three limits, each as a check box, a field and a note. The values set here are starting
// ones that TakeLimits replaces from the state before the constructor ends.
QWidget* SlmHub::BuildJob(QWidget* parent) {
  auto* section = new QWidget(parent);
  auto* column = HubSection(section);
  column->addWidget(Titled(section, QStringLiteral("Job and Budget"),
                           QStringLiteral("the limits are beside the request, not in a settings screen set once and "
                                          "forgotten")));
  purpose = new QLineEdit(section);
  purpose->setPlaceholderText(QStringLiteral("Job purpose"));
  HandId(purpose, QStringLiteral("slm-hub.job-purpose"));
  column->addWidget(purpose);

  auto* grid = new QGridLayout;
  grid->setContentsMargins(0, 4, 0, 4);
  grid->setHorizontalSpacing(8);
  grid->setColumnStretch(2, 1);
  money = new QCheckBox(QStringLiteral("Money"), section);
  HandId(money, QStringLiteral("slm-hub.money"));
  usd = new QDoubleSpinBox(section);
  HandId(usd, QStringLiteral("slm-hub.usd"));
  usd->setPrefix(QStringLiteral("$"));
  // Has to come before the range: a spin box rounds its bounds to its decimals, and with the
  // default two the lower bound 0.0001 would become 0.00.
  usd->setDecimals(4);
  usd->setRange(0.0001, 1000);
  usd->setValue(1);
  time = new QCheckBox(QStringLiteral("Time"), section);
  HandId(time, QStringLiteral("slm-hub.time"));
  minutes = new QSpinBox(section);
  HandId(minutes, QStringLiteral("slm-hub.minutes"));
  minutes->setSuffix(QStringLiteral(" min"));
  // The field cannot hold a value outside its range, so a limit of 0 coming from the state would
  // be shown as 1 min.
  minutes->setRange(1, 10000);
  minutes->setValue(10);
  distance = new QCheckBox(QStringLiteral("Distance"), section);
  HandId(distance, QStringLiteral("slm-hub.distance"));
  steps = new QSpinBox(section);
  HandId(steps, QStringLiteral("slm-hub.steps"));
  steps->setSuffix(QStringLiteral(" steps"));
  steps->setRange(1, 10000);
  steps->setValue(8);
  grid->addWidget(money, 0, 0);
  grid->addWidget(usd, 0, 1);
  grid->addWidget(HubQuiet(section, QStringLiteral("over the whole job")), 0, 2);
  grid->addWidget(time, 1, 0);
  grid->addWidget(minutes, 1, 1);
  grid->addWidget(HubQuiet(section, QStringLiteral("wall clock, from when it opened")), 1, 2);
  grid->addWidget(distance, 2, 0);
  grid->addWidget(steps, 2, 1);
  grid->addWidget(HubQuiet(section, QStringLiteral("before it comes back to you")), 2, 2);
  column->addLayout(grid);
  limitsSaid = HubLabel(section, kHubWhite);
  enforced = HubLabel(section, kHubQuiet);
  column->addWidget(limitsSaid);
  column->addWidget(enforced);
  return section;
}

QWidget* SlmHub::BuildEstimate(QWidget* parent) {
  auto* section = new QWidget(parent);
  auto* column = HubSection(section);
  column->addWidget(Titled(section, QStringLiteral("Cycle Cost"),
                           QStringLiteral("The cost estimate uses local files and prices; it calls no model.")));
  estimateTitle = new QLabel(section);
  estimateTitle->setTextFormat(Qt::PlainText);
  estimateTitle->setStyleSheet(HubInk(kHubWhite));
  estimateTitle->setTextInteractionFlags(Qt::TextSelectableByMouse);
  estimateBody = new QLabel(section);
  estimateBody->setTextFormat(Qt::PlainText);
  estimateBody->setWordWrap(true);
  estimateBody->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // A fixed-width font keeps columns in the estimate text lined up. NoteEstimate names the same
  // family again in the style sheet it sets.
  estimateBody->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  column->addWidget(estimateTitle);
  column->addWidget(estimateBody);
  return section;
}

QWidget* SlmHub::BuildByHand(QWidget* parent) {
  auto* section = new QWidget(parent);
  auto* column = HubSection(section);
  column->addWidget(Titled(section, QStringLiteral("By Hand"),
                           QStringLiteral("a row here with no hand route beside it would be the rule broken")));
  auto* grid = new QGridLayout;
  grid->setContentsMargins(0, 4, 0, 0);
  grid->setHorizontalSpacing(16);
  grid->setVerticalSpacing(2);
  // Column 2 holds nothing; it takes the spare width so that tasks and routes stay close together
  // on the left.
  grid->setColumnStretch(2, 1);
  // Captured by reference and raised by add, so the table's rows and the extra one after the loop
  // go on from the same count.
  int row = 0;
  const auto add = [&](const QString& task, const QString& route) {
    auto* taskLabel = new QLabel(task, section);
    taskLabel->setTextFormat(Qt::PlainText);
    auto* routeLabel = new QLabel(route, section);
    routeLabel->setTextFormat(Qt::PlainText);
    routeLabel->setStyleSheet(HubInk(kHubRoute));
    grid->addWidget(taskLabel, row, 0);
    grid->addWidget(routeLabel, row, 1);
    ++row;
  };
  for (const HubByHandRow& each : kHubByHand) add(QString::fromLatin1(each.task), QString::fromLatin1(each.route));
  // Kept out of the table above because its route is asked of AssistCells when the page is built
  // and is not a fixed literal.
  add(QStringLiteral("Model costs"), AssistCells::ModelsPath());
  column->addLayout(grid);
  return section;
}

QWidget* SlmHub::BuildWatching(QWidget* parent) {
  auto* section = new QWidget(parent);
  auto* column = HubSection(section);
  column->addWidget(Titled(section, QStringLiteral("Watching"),
                           QStringLiteral("Kesk keeps its own notes. No model is used and nothing leaves.")));
  changeNotes = new QCheckBox(QStringLiteral("Change Notes"), section);
  HandId(changeNotes, QStringLiteral("slm-hub.watching"));
  changeNotes->setChecked(state->Watching());
  column->addWidget(changeNotes);
  column->addWidget(HubQuiet(section, QStringLiteral("on by default; a model reading the notes still needs the AI turned on")));
  return section;
}

void SlmHub::ShowEstimate() { scroll->ensureWidgetVisible(estimateBody, 0, 0); }

// Makes the mode buttons and the two lines under them follow the state. It runs on power and
// provider changes and at the end of every Redraw, so it must be harmless to repeat; the buttons
// are touched only if they differ.
void SlmHub::NoteWays() {
  // Raised just around setChecked, whose signals arrive before it returns. Without it, chose would
  // send the state's own change back to it as a user's choice.
  noting = true;
  if (!state->Power()) {
    if (!alone->isChecked()) alone->setChecked(true);
    noting = false;
    powerLine->setText(QStringLiteral("Off"));
    powerLine->setStyleSheet(HubInk(kHubPlain));
    Explain::For(powerLine, info, QStringLiteral("No model is called while off"));
    providerLine->setText(QStringLiteral("No requests"));
    Explain::For(providerLine, info, QString());
    return;
  }
  // Power on is shown as Together whatever was checked before, since Delegated is disabled.
  if (!together->isChecked()) together->setChecked(true);
  noting = false;
  powerLine->setText(state->Asking() ? QStringLiteral("On, answering...") : QStringLiteral("On, idle"));
  powerLine->setStyleSheet(HubInk(kHubWhite));
  Explain::For(powerLine, info, state->Asking() ? QString() : QStringLiteral("A model is called only on an ask"));
  QString line;
  QString meaning;
  // The order of the tests matters: an empty provider list means "none registered" only once the
  // list has been read and was not refused. Tested first, it would claim that while the listing
  // was still under way.
  if (!state->ProvidersHaveBeenRead()) {
    line = QStringLiteral("Listing providers...");
  } else if (!state->ProvidersRefusal().isEmpty()) {
    line = state->ProvidersRefusal();
  } else if (!state->Providers().isEmpty()) {
    QStringList texts;
    for (const SlmProvider& provider : state->Providers())
      texts << QStringLiteral("%1 (%2, %3)").arg(provider.id, provider.models.join(QStringLiteral(", ")),
                                                 provider.KeySaid());
    // With two providers a and b the line reads "2 registered: a (models, key words); b (models,
    // key words)".
    line = QStringLiteral("%1 registered: %2")
               .arg(QString::number(state->Providers().size()), texts.join(QStringLiteral("; ")));
  } else {
    line = QStringLiteral("No providers registered");
    meaning = QStringLiteral("Add a model in %1.").arg(AssistCells::ModelsPath());
  }
  providerLine->setText(line);
  providerLine->setStyleSheet(HubInk(kHubQuiet));
  Explain::For(providerLine, info, meaning);
}

void SlmHub::NoteSubject() {
  const SlmSubject& now = state->SubjectNow();
  subject->setText(QStringLiteral("%1\n%2").arg(now.Say(), now.Ground()));
  // An empty address is taken as nothing being picked, and the text is then quiet instead of
  // white.
  subject->setStyleSheet(HubInk(now.address.isEmpty() ? kHubQuiet : kHubWhite));
}

// Brings the state's limits into the fields. It also hears the LimitsChanged that NoteLimits may
// cause through SetLimits; taking is already raised then, so it returns and does not rewrite a
// field the user is typing in.
void SlmHub::TakeLimits() {
  if (taking) return;
  taking = true;
  const SlmLimits& limits = state->Limits();
  {
    // Blocks all six widgets until the closing brace. Otherwise the first setChecked would signal
    // while the other fields still held old values. Blocking also means that nothing else reacts
    // to the new values, so FinishLimits has to be called afterwards.
    const QSignalBlocker a(money), b(time), c(distance), d(usd), e(minutes), f(steps);
    money->setChecked(limits.moneyOn);
    time->setChecked(limits.timeOn);
    distance->setChecked(limits.stepsOn);
    usd->setValue(limits.usd);
    minutes->setValue(limits.minutes);
    steps->setValue(limits.steps);
  }
  FinishLimits();
  taking = false;
}

// Any one edit sends all six values as a whole. The number of an unticked limit is sent too, so
// ticking it again brings back the same figure.
void SlmHub::NoteLimits() {
  if (taking) return;
  taking = true;
  SlmLimits limits;
  limits.moneyOn = money->isChecked();
  limits.usd = usd->value();
  limits.timeOn = time->isChecked();
  limits.minutes = minutes->value();
  limits.stepsOn = distance->isChecked();
  limits.steps = steps->value();
  state->SetLimits(limits);
  // Must follow SetLimits, because the sentences it shows are read from the state and not from the
  // fields.
  FinishLimits();
  taking = false;
}

void SlmHub::FinishLimits() {
  // Pairs each check box with the field it governs and the name used in the tooltip. A further
  // limit needs a row here, or its field would stay enabled while its box is off.
  const struct {
    QCheckBox* box;
    QWidget* field;
    const char* word;
  } rows[] = {{money, usd, "Money"}, {time, minutes, "Time"}, {distance, steps, "Distance"}};
  for (const auto& row : rows) {
    row.field->setEnabled(row.box->isChecked());
    row.field->setToolTip(row.box->isChecked() ? QString()
                                               : QStringLiteral("Turn on %1 to use this.").arg(QLatin1String(row.word)));
  }
  limitsSaid->setText(state->Limits().Say());
  const QString how = state->Limits().WhatIsEnforced();
  enforced->setText(how);
  // Hidden when there is nothing to say, so that an empty label does not leave a gap under the
  // limits.
  enforced->setVisible(!how.isEmpty());
}

void SlmHub::NoteEstimate() {
  estimateTitle->setText(QStringLiteral("Estimate"));
  const SlmEstimate& e = state->Estimate();
  const bool readable = !e.readable.isEmpty();
  // Three cases: a priced estimate is shown in the plain colour, an estimate without prices in the
  // quiet one, and with no estimate the state's reason takes its place, also quiet.
  estimateBody->setText(readable ? e.readable : state->EstimateWhy());
  estimateBody->setStyleSheet(QStringLiteral("color: %1; font-family: '%2';")
                                  .arg((readable && e.priced ? kHubPlain : kHubQuiet).name(),
                                       QFontDatabase::systemFont(QFontDatabase::FixedFont).family()));
}

void SlmHub::Redraw() {
  // Deletes the old items along with their notes, so no pointer to a row may be kept from one
  // Redraw to the next.
  acts->clear();
  // The rows are made apart from the tree and handed to it at once: added one by one,
  // each would have the tree measure its columns again over every row before it, and a
  // long log would hold the window for seconds on every act that begins or ends.
  QList<QTreeWidgetItem*> rows;
  rows.reserve(state->Acts().size());
  QList<QTreeWidgetItem*> noted;
  for (const SlmAct& act : state->Acts()) {
    // Made without a parent, so the row belongs to nobody until addTopLevelItems hands it to the
    // tree. An act that has not ended shows "running" in place of its answer.
    auto* row = new QTreeWidgetItem({act.handRoute, act.who, act.ended ? act.said : QStringLiteral("running")});
    // Both tests are needed: a running act has no result yet and must not be greyed as if it had
    // failed.
    if (act.ended && !act.ok) row->setForeground(2, QBrush(kHubQuiet));
    if (!act.note.isEmpty()) {
      // The note is created as the row's child and goes into the tree with it. It is the one child
      // a row gets, which is why child(0) is enough below.
      auto* note = new QTreeWidgetItem(row, {QStringLiteral("Based on: %1").arg(act.note)});
      note->setForeground(0, QBrush(kHubQuiet));
      noted << row;
    }
    rows << row;
  }
  acts->addTopLevelItems(rows);
  // Spanning and unfolding are the tree's, so they wait until the rows are in it; the
  // only rows with children are those with a note, and all of them are unfolded in one
  // pass rather than one measuring of the columns each.
  for (QTreeWidgetItem* row : noted) row->child(0)->setFirstColumnSpanned(true);
  acts->expandAll();
  actsCount->setText(state->Acts().isEmpty()
                         ? QStringLiteral("Nothing run yet")
                         : QStringLiteral("%1 operations so far").arg(state->Acts().size()));
  // The power line tells whether an answer is under way, and that can change along with the acts,
  // so it is refreshed here too.
  NoteWays();
}
