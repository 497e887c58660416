/*
 * Builds a settings page that decides which work runs on this computer and which on the user's own
 * ssh server, and keeps it in step with the engine's configuration. Ask reads the configuration
 * keys and a doctor report asynchronously, Landed counts the replies in, and Fill copies the
 * values held into the controls. Edits are never stored as they happen: Changes works out the
 * difference between controls and held values as text commands, which PressSave queues and
 * SaveNext runs one after another before asking again. Note redraws status, reasons and notes from
 * the shared state, so code that alters that state has to call it afterwards.
 */
#include "settings/MyServerPage.h"

#include "common/HandId.h"
#include "common/Style.h"
#include "settings/MyServerPageKit.h"
#include "settings/PreferencesWindow.h"
#include "settings/SettingsTree.h"

#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

// These two texts are the items of the switches, so they are also the values SetControl matches
// letter for letter and WhatItSays prints.
const QString kMyServerMachine = QStringLiteral("This machine");
const QString kMyServerServer = QStringLiteral("My server");
const QString kMyServerReading = QStringLiteral("The engine's settings are still being read.");
const QString kMyServerTesting = QStringLiteral("A test is running.");
const QString kMyServerSettingUp = QStringLiteral("The server is being set up.");
const QString kMyServerNotBeside = QStringLiteral("The Kesk command line is not beside this window.");
const QString kMyServerNoAddress = QStringLiteral("Enter an address first.");
// Milliseconds: two minutes go with a read in Ask, the doctor run included, and 30 seconds with a
// single write in SaveNext.
const int kMyServerReadMs = 120000;
const int kMyServerSaveMs = 30000;

// The host a key names: empty when the work runs on this computer.
QString MyServerHost(const MyServerPage::Held& held) {
  return held.set && held.value != QLatin1String("local") ? held.value : QString();
}

// The caller gets an edit without a parent; adding it to the page's form gives it an owner.
QLineEdit* MyServerEdit(const QString& handId, const QString& placeholder, const QString& tip) {
  auto* edit = new QLineEdit;
  HandId(edit, handId);
  edit->setPlaceholderText(placeholder);
  if (!tip.isEmpty()) edit->setToolTip(tip);
  return edit;
}

QComboBox* MyServerSwitch(const QString& handId) {
  auto* box = new QComboBox;
  HandId(box, handId);
  // The order is a rule: index 0 means this computer and index 1 the server. Fill, Changes and
  // SaveReason work with these numbers and not with the texts.
  box->addItems({kMyServerMachine, kMyServerServer});
  return box;
}

QPushButton* MyServerButton(const QString& text, const QString& handId) {
  auto* button = new QPushButton(text);
  HandId(button, handId);
  return button;
}

// A note line under a row, hidden until it has something to say.
QLabel* MyServerNote(QFormLayout* form, const QString& text, bool hidden) {
  QLabel* line = PreferencesWindow::UnderRow(form, text, false);
  // The property marks the label as a note, so that it can be told from other labels without
  // knowing its text.
  line->setProperty("prefNote", true);
  if (hidden) line->hide();
  return line;
}

}  // namespace


// Build has to come first, because the replies Ask starts end in Landed and Note, which use the
// widgets without checking for null.
MyServerPage::MyServerPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MyServerPage"));
  Build();
  Ask();
}

// A setup child still running is cut off by the engine link when its owner goes.
MyServerPage::~MyServerPage() { scratch.reset(); }

// Makes the widgets from top to bottom, then connects them, then draws the first state. Rows
// appear in the order they are added to the form, so moving a block moves it on the page.
void MyServerPage::Build() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 12, 16, 12);
  layout->setSpacing(8);

  auto* heading = new QLabel(QStringLiteral("My Server"));
  QFont font = heading->font();
  font.setWeight(QFont::Bold);
  font.setPixelSize(14);
  heading->setFont(font);
  heading->setStyleSheet(Style::Ink(MyServerPageKit::kHeadingInk, false));
  layout->addWidget(heading);
  auto* blurb =
      new QLabel(QStringLiteral("A machine of yours that runs meshing, solving, simulation and renders over ssh."));
  blurb->setWordWrap(true);
  blurb->setStyleSheet(Style::Ink(MyServerPageKit::kMutedInk, false));
  layout->addWidget(blurb);
  status = new QLabel(QStringLiteral("Working..."));
  status->setWordWrap(true);
  // Note puts the engine's own sentences into this label. As plain text, a reply with angle
  // brackets shows as written and is not read as markup.
  status->setTextFormat(Qt::PlainText);
  status->setStyleSheet(Style::Ink(MyServerPageKit::kMutedInk, false));
  status->setProperty("prefStatus", true);
  layout->addWidget(status);

  auto* form = new QFormLayout;
  form->setHorizontalSpacing(8);
  form->setVerticalSpacing(4);
  form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  layout->addLayout(form);
  layout->addStretch(1);

  address = MyServerEdit(QStringLiteral("preferences.server.address"), QStringLiteral("ssh://you@machine"),
                         QStringLiteral("ssh://user@host, with :port after the host when it is not 22"));
  MyServerPageKit::Row(form, QStringLiteral("Address"), address);
  MyServerNote(form, QStringLiteral("Uses your own ssh key. Kesk stores no password."), false);
  stress = MyServerSwitch(QStringLiteral("preferences.server.stress"));
  MyServerPageKit::Row(form, QStringLiteral("Stress and heat"), stress);
  simulation = MyServerSwitch(QStringLiteral("preferences.server.simulation"));
  MyServerPageKit::Row(form, QStringLiteral("Simulation"), simulation);
  // The simulation switch is a mirror of the stress switch: no command is written for it in
  // Changes, and its index is set from code whenever the stress switch moves or the page is
  // filled.
  QLabel* follows = PreferencesWindow::UnderRow(form, QString(), true);
  MyServerPageKit::Grey(simulation, follows, QStringLiteral("Follows Stress and heat: the engine sends both to the same machine."));
  render = MyServerSwitch(QStringLiteral("preferences.server.render"));
  MyServerPageKit::Row(form, QStringLiteral("Render"), render);

  const QString there = QStringLiteral("Found on the server's PATH");
  const struct {
    const char* key;
    const char* label;
    const char* hand;
    const char* tip;
  } pathRows[] = {
      {"compute.gmsh", "gmsh there", "preferences.server.gmsh",
       "compute.gmsh: the absolute path of gmsh on that machine"},
      {"compute.ccx", "CalculiX there", "preferences.server.ccx",
       "compute.ccx: the absolute path of ccx on that machine"},
      {"compute.python", "Python there", "preferences.server.python",
       "compute.python: the python3 that imports MuJoCo on that machine"},
      {"render.blender", "Blender there", "preferences.server.blender",
       "render.blender: Blender's path on that machine"},
  };
  // The boxes are stored under their configuration key. Fill reads the held value by that key, and
  // Changes looks up the same four names and uses the result unchecked, so a key renamed here must
  // be renamed there too.
  for (const auto& row : pathRows) {
    QLineEdit* edit = MyServerEdit(QString::fromLatin1(row.hand), there, QString::fromLatin1(row.tip));
    paths.insert(QString::fromLatin1(row.key), edit);
    MyServerPageKit::Row(form, QString::fromLatin1(row.label), edit);
  }

  saveButton = MyServerButton(QStringLiteral("Save"), QStringLiteral("preferences.server.save"));
  MyServerPageKit::Row(form, QStringLiteral("Settings"), saveButton);
  saveReason = PreferencesWindow::UnderRow(form, QString(), true);
  savedNote = MyServerNote(form, QString(), true);
  testButton = MyServerButton(QStringLiteral("Test"), QStringLiteral("preferences.server.test"));
  MyServerPageKit::Row(form, QStringLiteral("Test"), testButton);
  testReason = PreferencesWindow::UnderRow(form, QString(), true);
  // Each tool gets a result label and a hidden note under the same name. Note walks the same list
  // and expects both to exist.
  for (const QString& tool : MyServerPageKit::Tools()) {
    auto* label = new QLabel(QStringLiteral("Not tested"));
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(Style::Ink(MyServerPageKit::kLabelInk, false));
    MyServerPageKit::Row(form, MyServerPageKit::Called(tool), label);
    toolLabels.insert(tool, label);
    toolNotes.insert(tool, MyServerNote(form, QString(), true));
  }
  setupButton = MyServerButton(QStringLiteral("Set Up My Server"), QStringLiteral("preferences.server.setup"));
  MyServerPageKit::Row(form, QStringLiteral("Setup"), setupButton);
  setupReason = PreferencesWindow::UnderRow(form, QString(), true);
  setupNote = MyServerNote(form, QString(), true);
  MyServerNote(form,
               QStringLiteral("Linux servers. For a Mac server, install Kesk on it and enter the paths its kesk "
                              "doctor prints."),
               false);
  QPushButton* models = MyServerButton(QStringLiteral("Routing Details..."), QStringLiteral("preferences.server.models"));
  models->setToolTip(QStringLiteral("An Ollama server on that machine is set there (models.host)"));
  MyServerPageKit::Row(form, QStringLiteral("AI models there"), models);

  // Connected after the switches got their items, so building the page does not count as an edit.
  // One address serves both hosts, hence both flags: with both switches on the server, a new
  // address yields a set command for compute.host and one for render.host.
  connect(address, &QLineEdit::textChanged, this, [this] {
    computeEdited = true;
    renderEdited = true;
    Note();
  });
  // No edited flag is needed for the paths, since Changes compares their text with the held value
  // directly.
  for (QLineEdit* edit : paths) connect(edit, &QLineEdit::textChanged, this, [this] { Note(); });
  // Marks the compute host alone, so that moving this switch cannot rewrite a render host that
  // differs from the address shown.
  connect(stress, &QComboBox::currentIndexChanged, this, [this] {
    computeEdited = true;
    simulation->setCurrentIndex(stress->currentIndex());
    Note();
  });
  connect(render, &QComboBox::currentIndexChanged, this, [this] {
    renderEdited = true;
    simulation->setCurrentIndex(stress->currentIndex());
    Note();
  });
  // The reason for a refusal is dropped because the page already shows it under the button;
  // PressSave hands it back for callers that cannot see the page.
  connect(saveButton, &QPushButton::clicked, this, [this] {
    QString dropped;
    PressSave(dropped);
  });
  connect(testButton, &QPushButton::clicked, this, [this] {
    QString dropped;
    PressTest(dropped);
  });
  connect(setupButton, &QPushButton::clicked, this, [this] {
    QString dropped;
    PressSetup(dropped);
  });
  connect(models, &QPushButton::clicked, this,
          [this] { SettingsTree::OpenWindow(window(), QStringLiteral("models"), QString()); });
  // Comes last because Note touches nearly all the widgets made above.
  Note();
}

// Starts one read per key plus a doctor run, without waiting for them. The old failure text goes
// first, so the status can recover when this round succeeds.
void MyServerPage::Ask() {
  noAnswer.clear();
  // The extra one stands for the doctor run. The count is set before the first request starts, so
  // that a reply can never be counted against an old total. With six keys it would begin at 7.
  pending = int(MyServerPageKit::Keys().size()) + 1;
  for (const QString& key : MyServerPageKit::Keys()) {
    Engine::RunJsonAsyncIn(
        this, Engine::ProjectRoot(), {QStringLiteral("config"), QStringLiteral("get"), key},
        [this, key](const EngineReply& reply) {
          // Starts out unset, and an empty string from the engine also stays unset. A reply that
          // is no JSON object leaves the key unset as well and keeps its sentence for the status
          // line; with several failures the last one to arrive is shown.
          Held value;
          if (reply.json.isObject()) {
            const QJsonValue said = reply.json.object().value(QLatin1String("value"));
            if (said.isString()) {
              value.value = said.toString();
              value.set = !value.value.isEmpty();
            }
          } else {
            noAnswer = reply.sentence();
          }
          held.insert(key, value);
          // Called for failures too. A reply that did not land would leave pending above zero, and
          // Save and Set Up would stay greyed.
          Landed();
        },
        kMyServerReadMs);
  }
  Engine::RunJsonAsyncIn(
      this, Engine::ProjectRoot(), {QStringLiteral("doctor")},
      [this](const EngineReply& reply) {
        // A missing or wrongly typed level turns into an empty object or array, so a failed doctor
        // run adds no versions and still lands below.
        const QJsonArray engines =
            reply.json.object().value(QLatin1String("machine")).toObject().value(QLatin1String("engines")).toArray();
        for (const QJsonValue& entry : engines) {
          const QString name = entry.toObject().value(QLatin1String("name")).toString();
          const QString version = entry.toObject().value(QLatin1String("version")).toString();
          // Blender's version is kept whole, while the other tools are cut to their last word
          // further down.
          if (name == QLatin1String("Blender")) {
            here.insert(QStringLiteral("blender"), version);
            continue;
          }
          const QString tool = name == QLatin1String("gmsh")             ? QStringLiteral("gmsh")
                               : name == QLatin1String("CalculiX")       ? QStringLiteral("ccx")
                               : name == QLatin1String("physics Python") ? QStringLiteral("python")
                                                                         : QString();
          // Engines the page has no row for are skipped, since their name maps to an empty string.
          if (tool.isEmpty()) continue;
          // Keeps what follows the last blank: "Gmsh 4.11.1" gives "4.11.1". Without a blank
          // lastIndexOf returns -1, so mid starts at 0 and the whole text stays.
          here.insert(tool, version.mid(version.lastIndexOf(QLatin1Char(' ')) + 1));
        }
        Landed();
      },
      kMyServerReadMs);
}

// Runs once per reply. The controls are refilled only when the last one is in, because the address
// depends on both hosts, and only when a refill was asked for; otherwise what the user has typed
// meanwhile stays.
void MyServerPage::Landed() {
  --pending;
  if (pending == 0 && refillWhenRead) {
    Fill();
    refillWhenRead = false;
  }
  Note();
}

// Copies the held values into the controls and declares the page unedited.
void MyServerPage::Fill() {
  {
    // Without the blockers the handlers would mark both hosts as edited and redraw a half-filled
    // page. They also silence the stress handler, which is why the simulation switch is set by
    // hand below.
    const QSignalBlocker a(address), s(stress), m(simulation), r(render);
    const QString computeHost = MyServerHost(held.value(QStringLiteral("compute.host")));
    const QString renderHost = MyServerHost(held.value(QStringLiteral("render.host")));
    address->setText(computeHost.isEmpty() ? renderHost : computeHost);
    stress->setCurrentIndex(computeHost.isEmpty() ? 0 : 1);
    simulation->setCurrentIndex(stress->currentIndex());
    render->setCurrentIndex(renderHost.isEmpty() ? 0 : 1);
    for (auto it = paths.begin(); it != paths.end(); ++it) it.value()->setText(held.value(it.key()).value);
  }
  // Cleared after the controls are set and before Note, whose reason for Save depends on these
  // flags through Changes.
  computeEdited = false;
  renderEdited = false;
  Note();
}

// Returns the commands that would bring the engine to what the controls show, as "set key value"
// or "unset key". An empty list means there is nothing to save. SaveNext takes these lines apart
// at the blanks, so the key must stay free of them.
QStringList MyServerPage::Changes() const {
  QStringList lines;
  const struct {
    const char* key;
    const QComboBox* box;
    bool edited;
  } hosts[] = {{"compute.host", stress, computeEdited}, {"render.host", render, renderEdited}};
  for (const auto& host : hosts) {
    // A host left alone keeps the engine's value, even when the address shows the other one.
    if (!host.edited) continue;
    const Held now = held.value(QString::fromLatin1(host.key));
    const QString wanted = host.box->currentIndex() == 1 ? Address() : QStringLiteral("local");
    const QString current = now.set ? now.value : QStringLiteral("local");
    if (wanted != current) lines << QStringLiteral("set %1 %2").arg(QString::fromLatin1(host.key), wanted);
  }
  for (const QString& key : {QStringLiteral("compute.gmsh"), QStringLiteral("compute.ccx"),
                             QStringLiteral("compute.python"), QStringLiteral("render.blender")}) {
    // Trimmed, so stray blanks around a path are no change. Emptying a box whose key holds a path
    // gives "unset compute.gmsh"; a box that is empty while the key is unset gives no line.
    const QString wanted = paths.value(key)->text().trimmed();
    const Held now = held.value(key);
    const QString current = now.set ? now.value : QString();
    if (wanted == current) continue;
    lines << (wanted.isEmpty() ? QStringLiteral("unset %1").arg(key) : QStringLiteral("set %1 %2").arg(key, wanted));
  }
  return lines;
}

QString MyServerPage::Address() const { return address->text().trimmed(); }

// True when no read, save, test or setup is under way.
bool MyServerPage::Settled() const { return pending == 0 && !saving && !testing && !settingUp; }

// Gives the first reason that Save cannot act, or an empty string when it can. The order matters:
// the changes are looked at last, because comparing with held values means nothing until the reads
// are in.
QString MyServerPage::SaveReason() const {
  if (Engine::Locate().isEmpty()) return QStringLiteral("Kesk command line not found. Reinstall Kesk.");
  if (pending > 0) return kMyServerReading;
  if (saving) return QStringLiteral("Saving.");
  if (testing) return kMyServerTesting;
  if (settingUp) return kMyServerSettingUp;
  // An address is required only while a switch points to the server; otherwise Changes would
  // produce a set command with an empty host.
  if ((stress->currentIndex() == 1 || render->currentIndex() == 1) && Address().isEmpty())
    return QStringLiteral("A switch says My server and no address is named.");
  if (Changes().isEmpty()) return QStringLiteral("No changes to save.");
  return QString();
}

// An empty string means the test may run. Address and changes are judged only once nothing is
// pending, as before that the controls may not show the engine's values yet.
QString MyServerPage::TestReason() const {
  if (Engine::Locate().isEmpty()) return kMyServerNotBeside;
  if (testing) return kMyServerTesting;
  if (settingUp) return kMyServerSettingUp;
  if (saving) return kMyServerReading;
  if (pending == 0 && Address().isEmpty()) return kMyServerNoAddress;
  if (pending == 0 && !Changes().isEmpty()) return QStringLiteral("The test reads the saved settings; Save first.");
  if (pending == 0) return QString();
  return kMyServerReading;
}

// Unlike the test, setup needs an address but not a saved page: unsaved changes do not hold it
// back.
QString MyServerPage::SetupReason() const {
  if (Engine::Locate().isEmpty()) return kMyServerNotBeside;
  if (settingUp) return kMyServerSettingUp;
  if (testing) return kMyServerTesting;
  if (saving || pending > 0) return kMyServerReading;
  if (Address().isEmpty()) return kMyServerNoAddress;
  return QString();
}

// Redraws everything that depends on state and changes no setting, so it may be called at any time
// after the widgets exist. PressSave goes by the button's enabled state, which makes a Note after
// each state change necessary for correct behaviour and not just for looks.
void MyServerPage::Note() {
  const QString computeHost = MyServerHost(held.value(QStringLiteral("compute.host")));
  const QString renderHost = MyServerHost(held.value(QStringLiteral("render.host")));
  // A failed read takes precedence over the summary, even when all other keys were read.
  if (!noAnswer.isEmpty()) {
    status->setText(QStringLiteral("No answer. Try again: ") + noAnswer);
  } else if (pending == 0) {
    const QString thisComputer = QStringLiteral("this computer");
    status->setText(computeHost.isEmpty() && renderHost.isEmpty()
                        ? QStringLiteral("Everything runs on this computer.")
                        : QStringLiteral("Stress, heat and simulation: %1. Renders: %2.")
                              .arg(computeHost.isEmpty() ? thisComputer : computeHost,
                                   renderHost.isEmpty() ? thisComputer : renderHost));
    status->setToolTip(QStringLiteral("compute.host %1, render.host %2")
                           .arg(computeHost.isEmpty() ? QStringLiteral("local") : computeHost,
                                renderHost.isEmpty() ? QStringLiteral("local") : renderHost));
  } else {
    status->setText(QStringLiteral("Working..."));
  }

  MyServerPageKit::Grey(saveButton, saveReason, SaveReason());
  savedNote->setText(saved.join(QLatin1Char('\n')));
  savedNote->setStyleSheet(Style::Ink(MyServerPageKit::kMutedInk, false));
  savedNote->setVisible(!saved.isEmpty());
  MyServerPageKit::Grey(testButton, testReason, TestReason());
  MyServerPageKit::Grey(setupButton, setupReason, SetupReason());
  setupNote->setText(setupLines.join(QLatin1Char('\n')));
  setupNote->setVisible(!setupLines.isEmpty());

  for (const QString& tool : MyServerPageKit::Tools()) {
    QLabel* label = toolLabels.value(tool);
    QLabel* note = toolNotes.value(tool);
    // Checked before the lookup, because operator[] on a hash that can be changed would insert an
    // empty verdict for an untested tool.
    if (verdicts.contains(tool)) {
      const Verdict& verdict = verdicts[tool];
      label->setText(verdict.shown);
      label->setStyleSheet(
          Style::Ink(verdict.state == QLatin1String("matches") ? MyServerPageKit::kLabelInk : MyServerPageKit::kMutedInk, false));
      QStringList lines;
      if (!verdict.fix.isEmpty()) lines << QStringLiteral("Fix: ") + verdict.fix;
      if (!verdict.said.isEmpty()) lines << verdict.said;
      note->setText(lines.join(QLatin1Char('\n')));
      note->setVisible(!lines.isEmpty());
    } else {
      label->setText(testing ? QStringLiteral("Testing...") : QStringLiteral("Not tested"));
      label->setStyleSheet(Style::Ink(MyServerPageKit::kLabelInk, false));
      note->setVisible(false);
    }
  }

  QList<QLabel*> tall = toolNotes.values();
  tall << setupNote;
  // The width notes are measured at, 40 less than the page: 600 for a page of 640. The lower bound
  // of 1 keeps it positive while the page is very narrow.
  const int width = qMax(1, this->width() - 40);
  for (QLabel* note : tall) {
    // A short note starts at its row rather than floating in the middle of its height.
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A shown note gets at least 300 pixels: one that needs 48 gets 300, one that needs 420 gets
    // 420. A hidden one gets 0. isVisibleTo asks whether the note would show along with the page,
    // so the answer is right even before the page itself is on screen.
    note->setMinimumHeight(note->isVisibleTo(this) ? qMax(300, note->heightForWidth(width)) : 0);
  }
  // Applies the new minimum heights at once instead of at the next pass of the event loop.
  if (layout()) layout()->activate();
}

// Returns false with the reason shown on the page when Save is greyed. True means that saving has
// begun, not that it succeeded; the outcome of each key is gathered in saved.
bool MyServerPage::PressSave(QString& reason) {
  if (!saveButton->isEnabled()) {
    reason = saveReason->text();
    return false;
  }
  saved.clear();
  // The commands are fixed at this moment, so later edits do not alter a save that is running.
  queue = Changes();
  saving = true;
  // Greys the buttons before the first command starts, so a second press cannot begin another
  // queue.
  Note();
  SaveNext();
  return true;
}

// Runs one command and calls itself again from the reply, so the writes never overlap and keep
// their order. A failure is noted and the rest of the queue still runs.
void MyServerPage::SaveNext() {
  // The queue is done, so the engine is read again and the controls are refilled. A value the
  // engine refused thus gives way in its box to the one it really holds. The saving flag must drop
  // here, or Save would stay greyed.
  if (queue.isEmpty()) {
    saving = false;
    refillWhenRead = true;
    Ask();
    return;
  }
  const QStringList parts = queue.takeFirst().split(QLatin1Char(' '));
  const QString verb = parts.value(0);
  const QString key = parts.value(1);
  const bool unset = verb == QLatin1String("unset");
  // Joins everything after the key with blanks again, so a path such as "/opt/my tools/gmsh"
  // survives the split. Empty parts are kept by split, so double blanks survive too.
  const QString value = parts.mid(2).join(QLatin1Char(' '));
  QString why;
  // A value that cannot be passed as an operand is reported with its reason and never reaches the
  // engine. Unset carries no value and skips the check.
  if (!unset && !Engine::ValueOperand(value, why)) {
    saved << QStringLiteral("%1: %2").arg(key, why);
    Note();
    SaveNext();
    return;
  }
  const QList<QString> args = unset ? QList<QString>{QStringLiteral("config"), QStringLiteral("unset"), key}
                                    : QList<QString>{QStringLiteral("config"), QStringLiteral("set"), key, value};
  Engine::RunReadableAsync(
      this, args,
      [this, key, unset](const EngineReply& reply) {
        // Both a command that never ran and one that ended with a nonzero code count as failures.
        if (!reply.ran || reply.exitCode != 0)
          saved << QStringLiteral("%1: %2").arg(key, MyServerPageKit::LastLine(reply.sentence()));
        else
          saved << QStringLiteral("%1: %2").arg(key, unset ? QStringLiteral("unset") : QStringLiteral("set"));
        SaveNext();
      },
      kMyServerSaveMs);
}

// Describes the page as plain text, one fact per line. Most of it is read from the widgets
// themselves, so the report matches what the user sees, including the reasons of greyed buttons.
QString MyServerPage::WhatItSays() const {
  const auto able = [](const QPushButton* button, const QString& why) {
    return button->isEnabled() ? QStringLiteral("able to act") : QStringLiteral("greyed | ") + why;
  };
  QStringList lines;
  lines << QStringLiteral("status  ") + status->text();
  lines << QStringLiteral("address  %1").arg(Address().isEmpty() ? QStringLiteral("(none)") : Address());
  lines << QStringLiteral("stress and heat  %1  simulation  %2 (greyed)  render  %3")
               .arg(stress->currentText(), simulation->currentText(), render->currentText());
  lines << QStringLiteral("paths there  gmsh %1  ccx %2  python %3  blender %4")
               .arg(paths.value(QStringLiteral("compute.gmsh"))->text(), paths.value(QStringLiteral("compute.ccx"))->text(),
                    paths.value(QStringLiteral("compute.python"))->text(),
                    paths.value(QStringLiteral("render.blender"))->text());
  lines << QStringLiteral("Save  ") + able(saveButton, saveReason->text());
  if (!saved.isEmpty()) lines << QStringLiteral("saved  ") + saved.join(QStringLiteral("; "));
  lines << QStringLiteral("Test  ") + able(testButton, testReason->text());
  for (const QString& tool : MyServerPageKit::Tools()) {
    QString line = QStringLiteral("%1  %2").arg(MyServerPageKit::Called(tool), toolLabels.value(tool)->text());
    if (verdicts.contains(tool)) {
      const Verdict& verdict = verdicts[tool];
      if (!verdict.fix.isEmpty()) line += QStringLiteral("  fix  ") + verdict.fix;
      if (!verdict.said.isEmpty()) line += QStringLiteral("  said  ") + verdict.said;
    }
    lines << line;
  }
  lines << QStringLiteral("Set Up My Server  ") + able(setupButton, setupReason->text());
  for (const QString& line : setupLines) lines << QStringLiteral("  setup  ") + line;
  return lines.join(QLatin1Char('\n'));
}

// Sets an edit or a switch by its hand id, as a person would: setText and setCurrentIndex emit
// their change signals, so edits are marked and the page is redrawn. Setting the value already
// shown emits nothing and marks no edit.
bool MyServerPage::SetControl(const QString& handId, const QString& value, QString& reason) {
  for (QLineEdit* edit : findChildren<QLineEdit*>()) {
    if (edit->property("handId").toString() != handId) continue;
    edit->setText(value);
    return true;
  }
  for (QComboBox* box : findChildren<QComboBox*>()) {
    if (box->property("handId").toString() != handId) continue;
    // The match is exact and case sensitive: "My server" is found, "my server" gives -1. A
    // disabled switch is refused with the same reason as an unknown item.
    const int at = box->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at >= 0 && box->isEnabled()) {
      box->setCurrentIndex(at);
      return true;
    }
    reason = QStringLiteral("%1 does not offer %2").arg(handId, value);
    return false;
  }
  reason = QStringLiteral("there is no control called %1 on the My Server page").arg(handId);
  return false;
}
