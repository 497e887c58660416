// The ask box of the Assist page: the model row with Private, the spending and time
// limits, the source chips and the question row; the one rule by which its controls are
// enabled and explained; sending a question and following it while it streams.

#include "assist/AssistPage.h"

#include "assistrecords/AskRecord.h"
#include "assist/AsksColumn.h"
#include "assist/AssistCells.h"
#include "assist/GroundColumn.h"
#include "assist/RoutePanel.h"
#include "assist/SlmState.h"
#include "common/Explain.h"
#include "common/HandId.h"
#include "common/Preferences.h"
#include "common/Sentences.h"
#include "common/Style.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// One folder however it was spelt: the chat names the project by its absolute path.
bool AskBoxSameFolder(const QString& a, const QString& b) {
  // An empty folder equals only another empty one: a question sent with no project open still
  // belongs to the page while none is open, and stops belonging to it once a project is read.
  if (a.isEmpty() || b.isEmpty()) return a.isEmpty() == b.isEmpty();
  // A relative path is resolved against the working directory, then "." and ".." parts and a
  // trailing slash are dropped, so "/work/a/../b/" and "/work/b" match. The comparison is by text:
  // links are not followed, and letter case counts.
  return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}


// The most source chips drawn in the row; further sources are only counted. With six on, the row
// shows four chips and "2 more".
constexpr int kMostChips = 4;

const QColor kAskBoxMuted(QStringLiteral("#8a8f98"));

// Makes a greyed label. The text is set as plain text, so a name with angle brackets is not read
// as markup. The last argument is style sheet text appended as it stands after the ink rule, so it
// has to be complete declarations.
QLabel* AskBoxMuted(const QString& text, QWidget* parent, const QString& more = QString()) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setStyleSheet(Style::Ink(kAskBoxMuted, false) + more);
  return label;
}

}  // namespace

// Creates the controls first and connects them last, so that filling in starting values runs none
// of the handlers. The column must already belong to a widget, which becomes the box's parent. The
// chooser is left without entries and the chips row empty; NoteAskBox makes the chips and settles
// what is enabled.
void AssistPage::BuildAskBox(QVBoxLayout* column) {
  // 1. The box.
  askBox = new QWidget(column->parentWidget());
  askBox->setObjectName(QStringLiteral("AssistAskBox"));
  askBox->setFocusPolicy(Qt::TabFocus);
  askBox->setAttribute(Qt::WA_StyledBackground);
  askBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  // The leading dot matches plain QWidget only and not its subclasses, so the focus border is
  // drawn round the box and not also round the fields and buttons inside it.
  askBox->setStyleSheet(QStringLiteral(".QWidget:focus { border: 1px solid %1; }").arg(QStringLiteral("#0070e0")));
  askBoxLayout = new QVBoxLayout(askBox);
  askBoxLayout->setContentsMargins(0, 0, 0, 0);
  askBoxLayout->setSpacing(4);

  // 2. The model row.
  modelRow = new QWidget(askBox);
  auto* modelLayout = new QHBoxLayout(modelRow);
  modelLayout->setContentsMargins(0, 0, 0, 0);
  modelLayout->setSpacing(8);
  modelLayout->addWidget(AskBoxMuted(QStringLiteral("Model"), modelRow));
  chooser = new QComboBox(modelRow);
  chooser->setObjectName(QStringLiteral("AssistModel"));
  HandId(chooser, QStringLiteral("assist.model"));
  chooser->setMinimumWidth(80);
  // With the Ignored policy the chooser's own width hint has no say, so a long model name cannot
  // widen the page; it gets a share of the free width, but not less than the 80 pixels above.
  chooser->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  modelLayout->addWidget(chooser, 1);
  privateBox = new QCheckBox(QStringLiteral("Private"), modelRow);
  HandId(privateBox, QStringLiteral("assist.private"));
  privateBox->setToolTip(QStringLiteral("Keep this conversation on machines you own."));
  modelLayout->addWidget(privateBox);
  modelLayout->addStretch(1);
  askBoxLayout->addWidget(modelRow);

  // 3. The limits row, its values set before its signals are connected, so that
  // building the box sets no limit.
  auto* limitsRow = new QWidget(askBox);
  auto* limitsLayout = new QHBoxLayout(limitsRow);
  limitsLayout->setContentsMargins(0, 0, 0, 0);
  limitsLayout->addWidget(AskBoxMuted(QStringLiteral("Limits"), limitsRow));
  const SlmLimits limits = state ? state->Limits() : SlmLimits();
  usdBox = new QDoubleSpinBox(limitsRow);
  HandId(usdBox, QStringLiteral("assist.limits.usd"));
  usdBox->setRange(0, 1000);
  usdBox->setDecimals(2);
  usdBox->setSingleStep(0.5);
  // Qt shows the special text in place of the number at the range's minimum, here 0, so a limit
  // that is off reads "-" and not "0.00 USD".
  usdBox->setSpecialValueText(QStringLiteral("-"));
  usdBox->setSuffix(QStringLiteral(" USD"));
  usdBox->setToolTip(QStringLiteral("Stop further calls when this question reaches its spending limit."));
  // A limit that is off shows as 0 even when the state still holds an amount for it;
  // SetLimitsFromBoxes leaves that amount alone.
  usdBox->setValue(limits.moneyOn ? limits.usd : 0);
  limitsLayout->addWidget(usdBox);
  minutesBox = new QSpinBox(limitsRow);
  HandId(minutesBox, QStringLiteral("assist.limits.minutes"));
  minutesBox->setRange(0, 600);
  minutesBox->setSpecialValueText(QStringLiteral("-"));
  minutesBox->setSuffix(QStringLiteral(" min"));
  minutesBox->setToolTip(QStringLiteral("Stop this question when its time limit expires."));
  minutesBox->setValue(limits.timeOn ? limits.minutes : 0);
  limitsLayout->addWidget(minutesBox);
  limitsLayout->addStretch(1);

  // 4. The expander over the limits.
  askBoxLayout->addWidget(
      AssistCells::Expander(askBox, QStringLiteral("Spending and Time"), limitsRow, false, QStringLiteral("assist.limits")));
  askBoxLayout->addWidget(limitsRow);

  // 5. The chips.
  chipsRow = new QWidget(askBox);
  chipsLayout = new QHBoxLayout(chipsRow);
  chipsLayout->setContentsMargins(0, 0, 0, 0);
  chipsLayout->setSpacing(4);
  askBoxLayout->addWidget(chipsRow);

  // 6. The question row.
  questionRow = new QHBoxLayout;
  questionRow->setSpacing(6);
  question = new QLineEdit(askBox);
  question->setObjectName(QStringLiteral("AssistAskField"));
  HandId(question, QStringLiteral("assist.ask-about-it"));
  question->setPlaceholderText(QStringLiteral("Ask about your project or attached files"));
  // Lets the page's eventFilter see drags and drops before the field does; otherwise the field
  // would handle a dropped file or link itself, as text.
  question->installEventFilter(this);
  questionRow->addWidget(question, 1);
  attachButton = new QPushButton(QStringLiteral("Attach"), askBox);
  HandId(attachButton, QStringLiteral("assist.attach"));
  attachButton->setToolTip(QStringLiteral("Attach a file, or the link typed in the question field."));
  questionRow->addWidget(attachButton);
  askButton = new QPushButton(QStringLiteral("Ask"), askBox);
  askButton->setObjectName(QStringLiteral("AssistAskSend"));
  HandId(askButton, QStringLiteral("assist.ask"));
  askButton->setDefault(true);
  questionRow->addWidget(askButton);
  stopButton = new QPushButton(QStringLiteral("Stop"), askBox);
  HandId(stopButton, QStringLiteral("assist.stop-ask"));
  stopButton->setToolTip(QStringLiteral("Stop the question and keep the unfinished text on screen."));
  stopButton->hide();
  questionRow->addWidget(stopButton);
  planButton = new QPushButton(QStringLiteral("Plan"), askBox);
  planButton->setObjectName(QStringLiteral("AssistPlanThis"));
  HandId(planButton, QStringLiteral("assist.plan-this"));
  questionRow->addWidget(planButton);
  askBoxLayout->addLayout(questionRow);
  column->addWidget(askBox, 0);

  // Handles the entry that is an action and not a model, marked "models" in the second data role.
  // Using activated limits this to picks by the person; a change made by code does not open the
  // settings. The choice goes back to the first entry before the settings are asked for, so the
  // action entry does not stay selected.
  connect(chooser, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    if (chooser->itemData(index, Qt::UserRole + 1).toString() != QLatin1String("models")) return;
    chooser->setCurrentIndex(0);
    emit ModelsWanted();
  });
  // Unlike activated, this also fires when code changes the index, so the route follows the reset
  // to the first entry above. The first data role holds the model text that Send passes on.
  connect(chooser, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
    route->SetChosen(chooser->currentData(Qt::UserRole).toString());
    NoteAskBox();
  });
  // The route hears of the new privacy before the box is updated, because the box's reason quotes
  // what the route says of the next call.
  connect(privateBox, &QCheckBox::toggled, this, [this](bool on) {
    route->ReadExplain(on);
    NoteAskBox();
  });
  connect(usdBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this, [this] { SetLimitsFromBoxes(); });
  connect(minutesBox, qOverload<int>(&QSpinBox::valueChanged), this, [this] { SetLimitsFromBoxes(); });
  // Return works while the Ask button is greyed, since the field stays enabled with a project
  // open. Send therefore checks CanAsk itself and does not rely on the button.
  connect(question, &QLineEdit::returnPressed, this, [this] { Send(question->text()); });
  connect(question, &QLineEdit::textChanged, this, [this] { NoteAskBox(); });
  // Only the person's typing counts as an edit; a restored draft does not.
  connect(question, &QLineEdit::textEdited, this, [this] { emit StateEdited(); });
  connect(attachButton, &QPushButton::clicked, this, [this] { AttachPressed(); });
  connect(askButton, &QPushButton::clicked, this, [this] { Send(question->text()); });
  connect(stopButton, &QPushButton::clicked, this, [this] {
    if (state) state->StopAsk();
  });
  connect(planButton, &QPushButton::clicked, this, [this] { AskPlan(question->text()); });
}

// Runs when either box changes and writes both limits. It starts from the state's present limits,
// so whatever the boxes do not cover is carried over unchanged.
void AssistPage::SetLimitsFromBoxes() {
  if (!state) return;
  // A box at 0 turns its limit off and keeps the amount the state holds.
  SlmLimits limits = state->Limits();
  // With 2.50 USD held and the box turned to 0, moneyOn becomes false and usd stays 2.50. Turned
  // to 3, the limit is on again with 3.
  limits.moneyOn = usdBox->value() > 0;
  if (limits.moneyOn) limits.usd = usdBox->value();
  limits.timeOn = minutesBox->value() > 0;
  if (limits.timeOn) limits.minutes = minutesBox->value();
  state->SetLimits(limits);
  NoteAskBox();
}

// Works the whole box out afresh from the state, the project, the ground column and the field, so
// callers change what they must and then call this. It may run at any time: before the box exists
// it returns at once, and apart from the chips, which are kept while their key holds, it carries
// nothing forward but the previous reason.
void AssistPage::NoteAskBox() {
  if (!askBox) return;
  // 1.
  if (stopButton) stopButton->setVisible(state && state->Asking() && !askElsewhere);
  // 2.
  boxLines.clear();

  // 3. The chips, made afresh when the sources on have changed: a keystroke leaves
  // them as they are, and making chips is the dearest part of the update.
  const QStringList onNames = ground->OnNames();
  // The key joins slug, name and detail of the sources that are on, so a changed name or tooltip
  // also remakes the chips, not just a source switched on or off.
  QStringList chipsKey;
  for (const GroundColumn::Item& item : ground->items)
    if (onNames.contains(item.name)) chipsKey << item.slug + u'\t' + item.name + u'\t' + item.detail;
  // The empty-layout test is for the first run: with no source on, both keys are empty and equal,
  // yet the row still needs its "Sources" label and the "-".
  if (chipsKey != chipsMade || chipsLayout->isEmpty()) {
    chipsMade = chipsKey;
    // An item taken from a layout belongs to the caller, hence the delete; its widget is separate
    // and goes through deleteLater, because this may run inside the clicked signal of the very
    // chip being removed. Hiding it first takes it off the screen at once.
    while (QLayoutItem* item = chipsLayout->takeAt(0)) {
      if (QWidget* widget = item->widget()) {
        widget->hide();
        widget->deleteLater();
      }
      delete item;
    }
    const QString small = QStringLiteral(" font-size: %1px;").arg(11);
    chipsLayout->addWidget(AskBoxMuted(QStringLiteral("Sources"), chipsRow, small));
    int chips = 0;
    for (const GroundColumn::Item& item : ground->items) {
      if (!onNames.contains(item.name)) continue;
      if (chips == kMostChips) {
        chipsLayout->addWidget(
            AskBoxMuted(QStringLiteral("%1 more").arg(onNames.size() - kMostChips), chipsRow, small));
        break;
      }
      QPushButton* chip = AssistCells::Chip(chipsRow, item.name, QColor(QStringLiteral("#c0c0c0")),
                                            QStringLiteral("assist.chip.%1").arg(item.slug));
      chip->setToolTip(item.detail);
      // The slug is copied for the click handler, as the item reference does not outlast the loop.
      const QString slug = item.slug;
      connect(chip, &QPushButton::clicked, this, [this, slug] { ground->SetOn(slug, false); });
      chipsLayout->addWidget(chip);
      ++chips;
    }
    if (chips == 0) chipsLayout->addWidget(AskBoxMuted(QStringLiteral("-"), chipsRow));
    chipsLayout->addStretch(1);
  }

  // 4.
  boxLines << QStringLiteral("box\tground\t%1")
                  .arg(onNames.isEmpty() ? QStringLiteral("-") : onNames.join(QStringLiteral("  ")));

  // 5.
  QString why;
  const bool mayAsk = state && state->CanAsk(why);
  const bool projectOpen = !project.isEmpty();
  const bool hasText = !question->text().trimmed().isEmpty();

  // 6.
  question->setEnabled(projectOpen || mayAsk);
  askButton->setEnabled(mayAsk);
  attachButton->setEnabled(projectOpen);
  planButton->setEnabled(projectOpen && hasText && !planAsking);

  // 7.
  if (!projectOpen)
    planButton->setToolTip(QStringLiteral("Open a project first. Plans are saved in it."));
  else if (!hasText)
    planButton->setToolTip(QStringLiteral("Type what you want first."));
  else
    planButton->setToolTip(QStringLiteral("Create a plan in %1.").arg(QDir(project).dirName()));

  // 8. The box's reason; the info line follows it only while it shows the previous one.
  const QString reason = mayAsk ? QStringLiteral("sources %1  attach %2  next call %3")
                                      .arg(QString::number(Sources().size()), QString::number(Attachments().size()),
                                           route ? route->NextSays() : QStringLiteral("-"))
                                : why;
  Explain::For(askBox, info, reason);
  if (!boxReason.isEmpty() && info->text() == boxReason) info->setText(reason);
  // Stored only after the comparison above. Stored earlier, the new text would be compared with
  // itself, and an info line showing the old reason would no longer be recognised and would go
  // stale.
  boxReason = reason;

  // 9.
  askButton->setToolTip(mayAsk ? QStringLiteral("Ask the question and save the finished exchange in this project.")
                               : why);

  // 10.
  boxLines << QStringLiteral("box\tModel\t%1\tPrivate\t%2\tLimits\t%3\t%4")
                  .arg(chooser->currentText(), privateBox->isChecked() ? QStringLiteral("on") : QStringLiteral("off"),
                       usdBox->text(), minutesBox->text());
  const auto able = [](const QPushButton* button) {
    return button->isEnabled() ? QStringLiteral("able") : QStringLiteral("greyed");
  };
  boxLines << QStringLiteral("box\tAsk\t%1\tPlan\t%2\tAttach\t%3")
                  .arg(mayAsk ? QStringLiteral("able") : QStringLiteral("greyed"), able(planButton), able(attachButton));
  if (!mayAsk) boxLines << QStringLiteral("box\tAsk why\t%1").arg(why);

  // 11.
  if (askElsewhere) {
    boxLines << QStringLiteral("box\telsewhere\tAsk in the Assistant panel");
    HideAskRow();
  }

  // 12.
  NoteConnectionChoice();
}

// Checks first and changes things afterwards: a refused question leaves the field, the columns and
// the project untouched. Once accepted, the order is to clear the field, gather the options, make
// the card, and only then start the ask.
void AssistPage::Send(const QString& text) {
  const QString asked = text.trimmed();
  if (asked.isEmpty()) return;
  QString why;
  if (!state) return;
  if (!state->CanAsk(why)) {
    info->setText(Sentences::StandingAlone(why));
    return;
  }
  ClearQuestion();

  SlmAskOptions options;
  options.sources = Sources();
  options.attachments = Attachments();
  options.model = chooser ? chooser->currentData(Qt::UserRole).toString() : QString();
  // Either one is enough: clearing the Private box does not lift a preference that keeps this
  // project's prompts here.
  options.keepPrivate = Preferences::The()->AiPromptsStayHere(project) || (privateBox && privateBox->isChecked());
  options.dir = project;
  // Called at the moment of sending, past the refusal check, so the part is written out only for a
  // question that really goes.
  options.part = partForAsk ? partForAsk() : QString();

  // These two texts serve the card and the info line and do not steer the call. With a model
  // chosen they are that model and "--model". Otherwise they come from the route's explanation,
  // for example provider "p" and model "m" give "p/m"; if it has not been read, the name stays
  // empty and the line shows "-".
  QString shown;
  QString routeText;
  if (!options.model.isEmpty()) {
    shown = options.model;
    routeText = QStringLiteral("--model");
  } else {
    if (route->explainState == SheetRows::ReadState::Read && !route->explained.model.isEmpty())
      shown = QStringLiteral("%1/%2").arg(route->explained.provider, route->explained.model);
    routeText = route->explained.source;
  }
  // The card is made before the ask starts, so that it is there for Progress, Answered or Refused
  // even if the first news comes at once.
  asks->Asking(asked, options.sources + options.attachments, shown, routeText, route->explained.planId);

  askedWho = shown.isEmpty() ? QStringLiteral("-") : shown;
  progressText = QStringLiteral("Thinking\u2026  %1").arg(askedWho);
  info->setText(progressText);
  // Marks the coming outcome as new, so TakeAsk passes it on even when it equals the last one,
  // such as the same refusal twice in a row. It has to be set before Ask is called.
  freshAsk = true;
  emit StateEdited();
  state->Ask(asked, options);
}

// Brings the page in line with the state's current question and may run many times for one
// question. It goes one of three ways: the question belongs to another folder, it is still
// running, or it has ended.
void AssistPage::TakeAsk() {
  if (!state) return;
  const SlmAsk& now = state->AskNow();
  // 1. While a sent question is followed, the project counts as edited.
  if (freshAsk) emit StateEdited();
  // 2.
  const bool running = state->Asking();
  // Told before the folder check, so the ground column also knows of a question still running for
  // a project that has been left.
  ground->SetAskRunning(running);
  // A question asked in a project left since goes on there, and its answer is kept in
  // that project's file by the engine: nothing of it comes up over the project read now.
  if (!AskBoxSameFolder(now.dir, project)) {
    // The info line is taken back only if it still shows this question's progress; another message
    // put there since is kept. Dropping freshAsk then stops the edits reported for a project the
    // question does not belong to.
    if (!progressText.isEmpty() && info->text() == progressText) info->setText(boxReason);
    progressText.clear();
    freshAsk = false;
    NoteAskBox();
    return;
  }
  // 3. Only labels, the column's progress and the box while it runs.
  if (running) {
    // While the line is still ours, "Thinking…  m" turns into "Responding…  m" when text arrives.
    // If another message has replaced it, progressText stays as it was and the line is not taken
    // over again.
    if (info->text() == progressText) {
      // Until the engine names the model answering, the line keeps the one it was sent to.
      progressText = QStringLiteral("%1  %2").arg(
          now.text.isEmpty() ? QStringLiteral("Thinking\u2026") : QStringLiteral("Responding\u2026"),
          now.model.isEmpty() ? askedWho : now.model);
      info->setText(progressText);
    }
    asks->Progress(now.text, now.model);
    NoteAskBox();
    return;
  }
  // 4. Ended: each outcome is passed on once.
  const bool failed = now.refused || now.unshaped;
  if (!progressText.isEmpty() && info->text() == progressText) {
    // After an answer the stored box reason goes back on the line, which lets the closing
    // NoteAskBox recognise it and bring it up to date.
    info->setText(failed ? Sentences::StandingAlone(now.refusal) : boxReason);
    progressText.clear();
  }
  if (failed) {
    // Repeated news of the same end is dropped: after the first pass freshAsk is false and the
    // refusal equals lastRefusal, so no second refusal reaches the asks column.
    if (freshAsk || now.refusal != lastRefusal) {
      freshAsk = false;
      lastRefusal = now.refusal;
      asks->Refused(now.question, now.refusal, now.unshaped);
    }
  } else if (!now.answerObject.isEmpty() && (freshAsk || now.answerObject != lastAnswer)) {
    freshAsk = false;
    lastAnswer = now.answerObject;
    asks->Answered(AskRecord::FromAnswer(now.question, now.answerObject));
    // Reached only with an answer; after a refusal the ground column is not told that its sources
    // were sent.
    ground->Sent();
    QMap<QString, int> counts;
    // Read after Answered, so that the new answer's quotes can be counted too. The hash is copied
    // into a map because that is what is handed to NoteQuoted.
    const QHash<QString, int> bySha = asks->QuotedBySha();
    for (auto it = bySha.cbegin(); it != bySha.cend(); ++it) counts.insert(it.key(), it.value());
    ground->NoteQuoted(counts);
    ScrollToNewest();
  }
  // With the question over, this hides Stop and asks CanAsk again, so Ask becomes available
  // without the person touching the box.
  NoteAskBox();
}
