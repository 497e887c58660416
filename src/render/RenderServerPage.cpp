/*
 * Shows the four render settings the engine holds beside fields to edit them, saves what differs
 * and offers a test of the server. What the engine holds comes from the shared BlenderState; Note
 * redraws the page from it and from the page's own members after an edit, a Changed signal, and
 * the start and end of a save. Changes compares the fields with that state and steers both
 * buttons: Save needs a difference, Test needs none. A save works through a queue with one engine
 * command at a time, then asks the state again, and Follow refills the fields once the answers are
 * in.
 */
#include "render/RenderServerPage.h"

#include "common/Explain.h"
#include "common/HandId.h"
#include "render/BlenderDoor.h"
#include "render/BlenderState.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

const QString kServerNoCommandLine = QStringLiteral("The Kesk command line is not beside this window.");
const QString kServerSaving = QStringLiteral("Saving.");
const QString kServerTesting = QStringLiteral("A test is running.");
// Searched for, in exactly this case, in the joined save answers. A match dims the answer label
// and keeps the typed fields from being refilled, so the wording has to agree with what the engine
// prints.
const QString kServerNothingSet = QStringLiteral("nothing was set");
// The device list's own items; an engine value beyond them is appended after these.
const QStringList kServerDevices{QStringLiteral("not set"), QStringLiteral("cpu"), QStringLiteral("metal"),
                                 QStringLiteral("cuda"), QStringLiteral("optix")};

// The box is made without a parent; the Control call that places it gives it to its row, which
// then owns it.
QLineEdit* ServerBox(const QString& objectName, const QString& placeholder, const QString& handId) {
  auto* box = new QLineEdit();
  box->setObjectName(objectName);
  box->setPlaceholderText(placeholder);
  HandId(box, handId);
  return box;
}

QPushButton* ServerButton(const QString& text, const QString& handId) {
  auto* button = new QPushButton(text);
  HandId(button, handId);
  return button;
}

}  // namespace

// The order matters: Build creates the widgets that Fill and Note write to, and state must be
// assigned before either of them reads it.
RenderServerPage::RenderServerPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("RenderServerPage"));
  Build();
  state = BlenderState::The();
  connect(state, &BlenderState::Changed, this, &RenderServerPage::Follow);
  // With questions still out there are no complete values to show, so the fields are left for
  // Follow to fill when pending reaches 0.
  if (state->pending == 0) {
    Fill();
    refillPending = false;
  }
  Note();
}

RenderServerPage::~RenderServerPage() {
  ending = true;
  // A test child still alive is stopped with its whole process group before its folder goes.
  if (runningTest.Alive()) runningTest.Stop();
  scratch.reset();
}

void RenderServerPage::Build() {
  auto* rows = new QVBoxLayout(this);
  rows->setContentsMargins(10, 8, 10, 8);
  rows->setSpacing(3);

  // Created first because the row builders below take it as an argument, but added to the layout
  // last, so it sits under the rows.
  info = new QLabel(this);
  info->setObjectName(QStringLiteral("RenderServerInfo"));
  info->setTextFormat(Qt::PlainText);
  info->setWordWrap(true);
  info->setStyleSheet(QStringLiteral("background: transparent; color: %1;%2").arg(BlenderDoor::kDim.name(), QString()));
  const QString idle = QStringLiteral("Hover a row for what it sets and what the engine checks");
  info->setProperty("idle", idle);
  info->setText(idle);

  BlenderDoor::Heading(rows, QStringLiteral("The engine holds"));
  hostNow = BlenderDoor::Fact(rows, info, QStringLiteral("RenderServerHostNow"), QStringLiteral("Machine"), QString());
  blenderNow =
      BlenderDoor::Fact(rows, info, QStringLiteral("RenderServerBlenderNow"), QStringLiteral("Blender there"), QString());
  deviceNow = BlenderDoor::Fact(rows, info, QStringLiteral("RenderServerDeviceNow"), QStringLiteral("Device"), QString());
  gpuNow = BlenderDoor::Fact(rows, info, QStringLiteral("RenderServerGpuNow"), QStringLiteral("Card"), QString());

  BlenderDoor::Heading(rows, QStringLiteral("Server"));
  hostBox = ServerBox(QStringLiteral("RenderHostBox"), QStringLiteral("ssh://you@machine"),
                      QStringLiteral("settings.render-host"));
  BlenderDoor::Control(rows, info, QStringLiteral("RenderServerHost"), QStringLiteral("Machine"), hostBox,
                       QStringLiteral("local, or ssh://user@host[:port] with a key that already works without a "
                                      "password; the engine refuses anything a remote shell could read as more than "
                                      "an address"));
  blenderBox = ServerBox(QStringLiteral("RenderBlenderBox"), QStringLiteral("blender on its PATH"),
                         QStringLiteral("settings.render-blender"));
  BlenderDoor::Control(rows, info, QStringLiteral("RenderServerBlender"), QStringLiteral("Blender there"), blenderBox,
                       QStringLiteral("the absolute path of Blender on that machine; left as the engine holds it, "
                                      "Blender is whatever `blender` is on that machine's PATH"));
  deviceBox = new QComboBox();
  deviceBox->setObjectName(QStringLiteral("RenderServerDeviceBox"));
  HandId(deviceBox, QStringLiteral("settings.render-device"));
  deviceBox->addItems(kServerDevices);
  BlenderDoor::Control(rows, info, QStringLiteral("RenderServerDevice"), QStringLiteral("Device"), deviceBox,
                       QStringLiteral("the device a render there uses when its spec names none; a spec's own device "
                                      "always wins, and the Render panel's spec always names one"));
  gpuBox = ServerBox(QStringLiteral("RenderGpuBox"), QStringLiteral("every card"), QStringLiteral("settings.render-gpu"));
  BlenderDoor::Control(rows, info, QStringLiteral("RenderServerGpu"), QStringLiteral("Card"), gpuBox,
                       QStringLiteral("which card a render there may use, as CUDA_VISIBLE_DEVICES reads it: 0, 1 or 0,1"));
  saveButton = ServerButton(QStringLiteral("Save"), QStringLiteral("settings.render-save"));
  // The row is kept, and its reason left empty here, because Note rewrites the reason whenever the
  // set of changes or the obstacle changes. testRow is handled the same way.
  saveRow = BlenderDoor::Control(rows, info, QStringLiteral("RenderServerSave"), QStringLiteral("Settings"), saveButton,
                                 QString());
  saveNote = BlenderDoor::Note(rows, BlenderDoor::kDim);
  savedFact = BlenderDoor::Fact(rows, info, QStringLiteral("RenderServerSaved"), QStringLiteral("Saved"), QString());

  BlenderDoor::Heading(rows, QStringLiteral("Test"));
  testButton = ServerButton(QStringLiteral("Test"), QStringLiteral("settings.render-test"));
  testRow = BlenderDoor::Control(rows, info, QStringLiteral("RenderServerTest"), QStringLiteral("Reach"), testButton,
                                 QString());
  testNote = BlenderDoor::Note(rows, BlenderDoor::kDim);
  answerFact = BlenderDoor::Fact(rows, info, QStringLiteral("RenderServerTestSaid"), QStringLiteral("Answer"), QString());
  thereFact = BlenderDoor::Fact(rows, info, QStringLiteral("RenderServerThere"), QStringLiteral("Blender there"), QString());
  hereFact = BlenderDoor::Fact(rows, info, QStringLiteral("RenderServerHere"), QStringLiteral("Blender here"), QString());
  sameFact = BlenderDoor::Fact(rows, info, QStringLiteral("RenderServerSame"), QStringLiteral("Same picture"), QString());
  refreshButton = ServerButton(QStringLiteral("Refresh"), QStringLiteral("settings.render-check-again"));
  BlenderDoor::Control(rows, info, QStringLiteral("RenderServerCheckAgain"), QStringLiteral("Blender, server"), refreshButton,
                       QStringLiteral("asks Doctor and the four settings again"));

  rows->addSpacing(8);
  rows->addWidget(info);
  rows->addStretch(1);

  // The edit signals are connected last: adding the device items above already moves the index
  // from -1 to 0, which would otherwise run Note before the constructor has assigned state.
  for (QLineEdit* box : {hostBox, blenderBox, gpuBox}) connect(box, &QLineEdit::textChanged, this, [this] { Note(); });
  connect(deviceBox, &QComboBox::currentIndexChanged, this, [this] { Note(); });
  connect(saveButton, &QPushButton::clicked, this, [this] {
    // The reason can be dropped here because the same sentence already stands in the note under
    // the button, which is disabled while there is one.
    QString ignored;
    PressSave(ignored);
  });
  connect(testButton, &QPushButton::clicked, this, [this] {
    QString ignored;
    PressTest(ignored);
  });
  connect(refreshButton, &QPushButton::clicked, this, [this] { state->Ask(); });
}

// Refills the fields only when a refill is owed, so an ordinary Changed signal does not overwrite
// what the user is typing. Waiting for pending to be 0 avoids a fill from half of the answers, and
// waiting for saving to end keeps the fields steady while the queue runs.
void RenderServerPage::Follow() {
  if (state->pending == 0 && !saving && refillPending) {
    Fill();
    refillPending = false;
  }
  Note();
}

// Copies the state into the fields. Signals are blocked so that Note does not run after each
// field, when some hold new values and others old ones; the callers run Note once afterwards. The
// earlier blocking state is put back rather than simply cleared, so a block set by a caller
// survives.
void RenderServerPage::Fill() {
  const bool hostWas = hostBox->blockSignals(true);
  const bool blenderWas = blenderBox->blockSignals(true);
  const bool deviceWas = deviceBox->blockSignals(true);
  const bool gpuWas = gpuBox->blockSignals(true);
  hostBox->setText(state->host.value);
  blenderBox->setText(state->blender.value);
  gpuBox->setText(state->gpu.value);
  // A device the list does not offer is kept as an item of its own, so that saving
  // another key never hands the engine an empty device in its place.
  while (deviceBox->count() > kServerDevices.size()) deviceBox->removeItem(deviceBox->count() - 1);
  const QString device = state->device.value;
  int chosen = 0;
  if (!device.isEmpty()) {
    // Starts at 1 because item 0 stands for no value. An engine value spelled "not set" is
    // therefore not confused with it and gets an item of its own.
    for (int i = 1; i < deviceBox->count(); ++i)
      if (deviceBox->itemText(i) == device) chosen = i;
    // For a value outside the list, say "other", the five standard items occupy 0 to 4, the new
    // one lands at 5, and chosen becomes 6 - 1 = 5.
    if (chosen == 0) {
      deviceBox->addItem(device);
      chosen = deviceBox->count() - 1;
    }
  }
  deviceBox->setCurrentIndex(chosen);
  hostBox->blockSignals(hostWas);
  blenderBox->blockSignals(blenderWas);
  deviceBox->blockSignals(deviceWas);
  gpuBox->blockSignals(gpuWas);
}

// Returns one "key=value" entry for each field that differs from the engine, in the fixed order
// host, blender, device, gpu. If the engine holds "0" for the card and the box reads " 0,1 ", the
// entry is "render.gpu=0,1". Clearing that box gives "render.gpu=" with nothing after the sign,
// while a blank box for a setting that is not set gives no entry.
QStringList RenderServerPage::Changes() const {
  // Index 0, "not set", and -1, no selection, both count as an empty value, so the label text
  // itself is not sent to the engine.
  const QString device = deviceBox->currentIndex() <= 0 ? QString() : deviceBox->currentText();
  const QList<QPair<QString, QPair<QString, const BlenderState::Setting*>>> keys{
      {QStringLiteral("render.host"), {hostBox->text().trimmed(), &state->host}},
      {QStringLiteral("render.blender"), {blenderBox->text().trimmed(), &state->blender}},
      {QStringLiteral("render.device"), {device, &state->device}},
      {QStringLiteral("render.gpu"), {gpuBox->text().trimmed(), &state->gpu}}};
  QStringList changes;
  for (const auto& key : keys) {
    // Settings that could not be read are compared as if the engine held nothing.
    const bool read = state->configProblem.isEmpty() && key.second.second->set;
    const QString held = read ? key.second.second->value : QString();
    if (key.second.first != held) changes << QStringLiteral("%1=%2").arg(key.first, key.second.first);
  }
  return changes;
}

bool RenderServerPage::Edited() const { return !Changes().isEmpty(); }

// True when no question to the state, no save and no test is under way. Unsaved edits do not count
// against it.
bool RenderServerPage::Settled() const { return state->pending == 0 && !saving && !testing; }

// An empty result means Save may act; otherwise it is the sentence shown to the user. Note uses it
// to enable the button and PressSave uses it to refuse, so both follow the same rule. The first
// obstacle found wins, so a missing command line hides the others.
QString RenderServerPage::SaveNote() const {
  if (Engine::Locate().isEmpty()) return kServerNoCommandLine;
  if (saving) return kServerSaving;
  if (testing) return kServerTesting;
  if (Changes().isEmpty()) return QStringLiteral("Nothing differs from what the engine holds.");
  return QString();
}

QString RenderServerPage::TestNote() const {
  if (Engine::Locate().isEmpty()) return kServerNoCommandLine;
  if (testing) return kServerTesting;
  if (saving) return kServerSaving;
  // Checked before the machine name, so the last test below looks at a saved host that agrees with
  // the field, not at one still being typed.
  if (!Changes().isEmpty()) return QStringLiteral("The test reads the saved settings; Save first.");
  if (!state->ServerNamed()) return QStringLiteral("No machine is set, so there is nothing to reach.");
  return QString();
}

// Redraws labels, notes, reasons and button states from the current members. It does not write to
// the input fields, so it can run on every keystroke without moving the cursor or calling itself
// again through their signals.
void RenderServerPage::Note() {
  const QColor& dim = BlenderDoor::kDim;
  const QColor& light = BlenderDoor::kLight;
  const QList<QPair<QLabel*, QPair<const BlenderState::Setting*, QString>>> facts{
      {hostNow,
       {&state->host, QStringLiteral("not set, which the engine reads as local: every render runs on this machine")}},
      {blenderNow, {&state->blender, QStringLiteral("not set: the engine starts `blender` from that machine's PATH")}},
      {deviceNow,
       {&state->device, QStringLiteral("not set: a render there uses the device its spec names, cpu by default")}},
      {gpuNow, {&state->gpu, QStringLiteral("not set: a render there may use every card that machine has")}}};
  for (const auto& fact : facts) {
    const BlenderState::Setting& setting = *fact.second.first;
    // A read problem outranks whatever the setting carries: values that could not be read are
    // shown as "not read" with the problem as the reason, not as "not set", which would claim that
    // the engine's default applies.
    if (!state->configProblem.isEmpty())
      BlenderDoor::Say(fact.first, info, QStringLiteral("not read"), dim, state->configProblem);
    else if (setting.set)
      BlenderDoor::Say(fact.first, info, setting.value, light,
                       QStringLiteral("from %1, as the settings answered").arg(setting.source));
    else
      BlenderDoor::Say(fact.first, info, QStringLiteral("not set"), dim, fact.second.second);
  }

  // Keeps three cases apart: no Blender row to go by gives "Unknown", a row that found Blender
  // gives its version or plain "found", and a row without it gives "not installed".
  if (!state->blenderRow)
    BlenderDoor::Say(hereFact, info, QStringLiteral("Unknown"), dim, state->MissingHere());
  else if (state->found)
    BlenderDoor::Say(hereFact, info, state->version.isEmpty() ? QStringLiteral("found") : state->version, light,
                     QStringLiteral("found at %1").arg(state->path));
  else
    BlenderDoor::Say(hereFact, info, QStringLiteral("not installed"), dim, state->MissingHere());

  const QStringList changes = Changes();
  const QString saveSays = SaveNote();
  saveButton->setEnabled(saveSays.isEmpty());
  saveNote->setText(saveSays);
  saveNote->setVisible(!saveSays.isEmpty());
  // The reason on the row lists the exact entries a press would save, or else repeats the obstacle
  // from the note.
  Explain::For(saveRow, info,
               saveSays.isEmpty() ? QStringLiteral("saves %1").arg(changes.join(QStringLiteral(", "))) : saveSays);

  // One refusal is enough to dim the whole label, since the answers are shown together as a single
  // text.
  const bool refused = saveAnswers.join(QLatin1Char(' ')).contains(kServerNothingSet, Qt::CaseSensitive);
  BlenderDoor::Say(savedFact, info, saveAnswers.isEmpty() ? QStringLiteral("-") : saveAnswers.join(QLatin1Char('\n')),
                   refused ? dim : light,
                   QStringLiteral("what the engine answered for each setting handed to it, in its own words"));

  const QString testSays = TestNote();
  testButton->setEnabled(testSays.isEmpty());
  testNote->setText(testSays);
  testNote->setVisible(!testSays.isEmpty());
  // The host is put into the sentence only when TestNote is empty, which requires a named machine
  // and no unsaved edits, so the text names the machine the saved settings point to.
  Explain::For(testRow, info,
               testSays.isEmpty()
                   ? QStringLiteral("renders a 20 mm cube at 64 x 64 px, one sample, on %1's processor, in a scratch "
                                    "directory deleted afterwards; the engine asks that machine's Blender for its "
                                    "version first")
                         .arg(state->host.value)
                   : testSays);

  BlenderDoor::Say(answerFact, info, testAnswer.isEmpty() ? QStringLiteral("-") : testAnswer, light,
                   testLog.isEmpty() ? QStringLiteral("nothing has been tested in this window")
                                     : testLog.join(QLatin1Char('\n')));
  BlenderDoor::Say(thereFact, info, farVersion.isEmpty() ? QStringLiteral("-") : farVersion, light,
                   QStringLiteral("the version the far machine's Blender printed, as the render record carries it"));
  BlenderDoor::Say(sameFact, info, sameSentence.isEmpty() ? QStringLiteral("-") : sameSentence, dim,
                   QStringLiteral("the engine does not compare the two versions for a render; this is the record's "
                                  "own sentence about what another Blender or device means for the picture"));

  // Refresh stays off while questions are out, and during a save because the save asks again by
  // itself when its queue is empty.
  refreshButton->setEnabled(state->pending == 0 && !saving);
}

// Returns true when a save has started, not when it has succeeded; the results arrive later in
// saveAnswers. On refusal reason gets the SaveNote sentence, and on success it is left untouched.
bool RenderServerPage::PressSave(QString& reason) {
  const QString note = SaveNote();
  if (!note.isEmpty()) {
    reason = note;
    return false;
  }
  // The changes are taken as a snapshot, so edits made while the save runs are not part of it.
  // saving is set before SaveNext, which clears it again when the queue runs empty.
  saveQueue = Changes();
  saveAnswers.clear();
  saving = true;
  Note();
  SaveNext();
  return true;
}

// Handles one queued entry and then calls itself, directly after a refused value or from the reply
// of an engine command. A failed entry is recorded and the rest still run, so the answers stand in
// queue order.
void RenderServerPage::SaveNext() {
  if (saveQueue.isEmpty()) {
    // saving and refillPending are settled before Ask, because Follow reads both when Changed
    // arrives. After a refusal marked by kServerNothingSet no refill is owed, so the typed values
    // stay in the fields to be corrected.
    saving = false;
    refillPending = !saveAnswers.join(QLatin1Char(' ')).contains(kServerNothingSet, Qt::CaseSensitive);
    state->Ask();
    Note();
    return;
  }
  const QString next = saveQueue.takeFirst();
  // Splits at the first "=", which the fixed keys do not contain, so a value may hold more of
  // them: "render.blender=/opt/a=b" gives the key "render.blender" and the value "/opt/a=b".
  const qsizetype split = next.indexOf(QLatin1Char('='));
  const QString key = next.left(split);
  const QString value = next.mid(split + 1);
  QString why;
  // A value refused here starts no command; its explanation takes the place of an engine answer.
  if (!Engine::ValueOperand(value, why)) {
    saveAnswers << QStringLiteral("%1: %2").arg(key, why);
    SaveNext();
    return;
  }
  Engine::RunReadableAsync(
      this, {QStringLiteral("config"), QStringLiteral("set"), key, value},
      [this, key](const EngineReply& reply) {
        // Both a command that did not run and one with a non-zero exit code count as failures. The
        // engine's own error text is preferred, and the reply's general sentence fills in when
        // that text is blank.
        if (!reply.ran || reply.exitCode != 0) {
          const QString err = reply.err.trimmed();
          saveAnswers << QStringLiteral("%1: %2").arg(key, err.isEmpty() ? reply.sentence() : err);
        } else {
          saveAnswers << QStringLiteral("%1: set").arg(key);
        }
        // The next command starts only after this reply has come in, so two config writes from one
        // save do not overlap.
        SaveNext();
      },
      saveTimeoutMs);
}

// Sets a field by the object name of the box itself, such as "RenderGpuBox", not by its row's name
// "RenderServerGpu". The change goes through the normal signals, so Note runs as it does after
// typing. Nothing is saved by it.
bool RenderServerPage::SetControl(const QString& name, const QString& value, QString& reason) {
  if (auto* box = findChild<QLineEdit*>(name)) {
    box->setText(value);
    return true;
  }
  if (auto* list = findChild<QComboBox*>(name)) {
    for (int i = 0; i < list->count(); ++i) {
      // The match is exact and case-sensitive: "cuda" is accepted and "CUDA" is not. A device that
      // Fill appended to the list can be chosen too.
      if (list->itemText(i) != value) continue;
      list->setCurrentIndex(i);
      return true;
    }
    reason = QStringLiteral("%1 does not offer %2").arg(name, value);
    return false;
  }
  reason = QStringLiteral("there is no control called %1 on the render server page").arg(name);
  return false;
}

// Reports the page as text, read from the widgets and not from the state, so it gives what is
// displayed, including edits not yet saved.
QString RenderServerPage::WhatItSays() const {
  const auto able = [](const QPushButton* button, const QLabel* note) {
    return QStringLiteral("%1%2").arg(
        button->isEnabled() ? QStringLiteral("able to act") : QStringLiteral("greyed"),
        note->isVisible() ? QStringLiteral(" (%1)").arg(note->text()) : QString());
  };
  QStringList lines;
  lines << QStringLiteral("render.host: %1").arg(hostNow->text());
  lines << QStringLiteral("render.blender: %1").arg(blenderNow->text());
  lines << QStringLiteral("render.device: %1").arg(deviceNow->text());
  lines << QStringLiteral("render.gpu: %1").arg(gpuNow->text());
  lines << QStringLiteral("fields: machine %1, blender %2, device %3, card %4")
               .arg(hostBox->text(), blenderBox->text(), deviceBox->currentText(), gpuBox->text());
  lines << QStringLiteral("Save is: %1").arg(able(saveButton, saveNote));
  lines << QStringLiteral("saved: %1").arg(savedFact->text());
  lines << QStringLiteral("Test is: %1").arg(able(testButton, testNote));
  lines << QStringLiteral("answer: %1").arg(answerFact->text());
  lines << QStringLiteral("blender there: %1").arg(thereFact->text());
  lines << QStringLiteral("blender here: %1").arg(hereFact->text());
  // Reading a row's reason back changes nothing on the page.
  lines << QStringLiteral("      because: %1")
               .arg(BlenderDoor::ReasonOf(const_cast<RenderServerPage*>(this), "RenderServerHere"));
  lines << QStringLiteral("same picture: %1").arg(sameFact->text());
  return lines.join(QLatin1Char('\n'));
}
