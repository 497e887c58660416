#include "help/InstallPage.h"

#include "common/SaveFileDialog.h"
#include "common/Figures.h"
#include "common/HandId.h"
#include "common/ScreenFit.h"
#include "common/Sidecar.h"
#include "engine/Engine.h"
#include "sheets/SheetRows.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The window's colours by role.
const QColor& kInstallBright = SheetRows::kPlain;
const QColor& kInstallDim = SheetRows::kMuted;
const QColor& kInstallAlarm = SheetRows::kRed;
const QColor& kInstallListed = SheetRows::kPale;

const QString kInstallNoEngine = QStringLiteral("the Kesk command line is not beside this window");

// The self check's counts of the data folder, named as a person reads them; a count the
// window does not know keeps the engine's name.
QString InstallCountLabel(const QString& name) {
  if (name == QLatin1String("files")) return QStringLiteral("Files in the data folder");
  if (name == QLatin1String("folders")) return QStringLiteral("Folders in the data folder");
  return name;
}

// A version as a person reads it: its release, without the build's tag after a dash
// ("0.1.0" of "0.1.0-standin"); the whole stays in the row's reason.
QString InstallVersionSaid(const QString& version) {
  const qsizetype dash = version.indexOf(u'-');
  return dash > 0 ? version.left(dash) : version;
}

// A moment the engine wrote in ISO form, as a person reads it on this machine's clock; a
// text that is not one is shown as written.
QString InstallMomentSaid(const QString& moment) {
  QDateTime at = QDateTime::fromString(moment, Qt::ISODateWithMs);
  if (!at.isValid()) at = QDateTime::fromString(moment, Qt::ISODate);
  return at.isValid() ? at.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")) : moment;
}

// A build names the ABI it was compiled for, such as x86_64-little_endian-lp64; a person
// reads the processor family alone.
QString InstallBuildSaid(const QString& build) {
  QStringList words = build.split(u' ');
  for (QString& word : words) {
    static const QRegularExpression abi(QStringLiteral("^([A-Za-z0-9_]+)-(little|big)_endian-[A-Za-z0-9]+$"));
    const QRegularExpressionMatch match = abi.match(word);
    if (match.hasMatch()) word = QStringLiteral("for %1").arg(match.captured(1));
  }
  return words.join(u' ');
}

// A check's state as an outcome; a state the window does not know is shown as written.
QString InstallCheckStateSaid(const QString& state) {
  if (state == QLatin1String("ok")) return QStringLiteral("passed");
  if (state == QLatin1String("warn")) return QStringLiteral("warning");
  if (state == QLatin1String("fail")) return QStringLiteral("failed");
  if (state == QLatin1String("skip")) return QStringLiteral("skipped");
  return state;
}

// What the health check's ending means; its number only where it is none of the two.
QString InstallDoctorEnded(int code) {
  if (code == 0) return QStringLiteral("nothing stops work here");
  if (code == 2) return QStringLiteral("an alert stops work here");
  return QStringLiteral("the check ended unexpectedly, with code %1").arg(code);
}

// "no alert", "1 alert", "3 alerts".
QString InstallCounted(int count, const QString& one, const QString& many) {
  if (count == 0) return QStringLiteral("no %1").arg(one);
  return QStringLiteral("%1 %2").arg(QString::number(count), count == 1 ? one : many);
}

// A finding's kind as a person reads it: the engine's alert, warn and info.
// A finding's label, capitalised as every other label of the page; a severity the page
// does not know is shown as the engine gave it.
QString InstallSeverityWord(const QString& severity) {
  if (severity == QLatin1String("alert")) return QStringLiteral("Alert");
  if (severity == QLatin1String("warn")) return QStringLiteral("Warning");
  if (severity == QLatin1String("info")) return QStringLiteral("Note");
  return severity.isEmpty() ? QStringLiteral("Finding") : severity;
}

// "a, b and c": the checks that ran, for the reason beside each.
QString InstallJoined(const QStringList& words) {
  if (words.size() < 2) return words.value(0);
  return QStringLiteral("%1 and %2").arg(words.mid(0, words.size() - 1).join(QStringLiteral(", ")), words.last());
}

InstallPage::Waits& InstallWaits() {
  static InstallPage::Waits waits;
  return waits;
}

// A byte count in whole gigabytes of 2^30 bytes, at most one decimal place.
QString Gigabytes(qint64 bytes) {
  return QStringLiteral("%1 GB").arg(SheetRows::Trimmed(static_cast<double>(bytes) / 1073741824.0, 1));
}

void InstallFill(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::All, QPalette::Window, colour);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

// The greyed act's tooltip and status tip, empty when it may start.
void InstallNoteAct(QWidget* button, bool found, bool running, const QString& busy) {
  const bool enabled = found && !running;
  button->setEnabled(enabled);
  const QString tip = enabled ? QString() : found ? busy : kInstallNoEngine;
  button->setToolTip(tip);
  button->setStatusTip(tip);
}

// The name as the engine may take it as one operand, made absolute so that the engine
// (which runs in the project's folder) and this window name the same place.
bool InstallOperand(const QString& name, QString& operand, QString& why) {
  QString safe;
  if (!Engine::Operand(name, safe, why)) return false;
  operand = QFileInfo(name).absoluteFilePath();
  return true;
}

}  // namespace

namespace {

// The window grows to show its rows whole, as far as the screen it is on allows: a last
// row cut at the window's foot read as a row cut short. It never shrinks what a person
// or an earlier answer made taller.
void InstallFitRows(QWidget* window, QWidget* content) {
  auto* scroll = window->findChild<QScrollArea*>();
  if (!scroll || !content || !content->layout()) return;
  QLayout* layout = content->layout();
  const int width = scroll->viewport()->width() > 0 ? scroll->viewport()->width() : window->width();
  const int rows = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
  const int around = window->height() - scroll->viewport()->height();
  const QScreen* screen = window->screen();
  // The title bar and the frame the window manager adds stand outside the window.
  const int frame = window->isVisible() ? std::max(0, window->frameGeometry().height() - window->height()) : 32;
  const int room = screen ? screen->availableGeometry().height() - frame : rows + around;
  const int wanted = std::min(rows + around, room);
  if (wanted <= window->height()) return;
  window->resize(window->width(), wanted);
  if (window->isVisible() && screen) {
    const QRect free = screen->availableGeometry();
    const QRect outer = window->frameGeometry();
    if (outer.bottom() > free.bottom()) window->move(window->x(), std::max(free.top(), window->y() - (outer.bottom() - free.bottom())));
  }
}

}  // namespace

const QString InstallPage::WHY_SELF_EXIT = QStringLiteral(
    "The verdict of a self check is the count of failures, not the exit code: this page's check exits the same way "
    "whatever it finds. Only the support file differs when a check failed.");
const QString InstallPage::WHY_DOCTOR_EXIT = QStringLiteral(
    "Whether any finding below stops work here. Only an alert does; the rest of the answer is read whatever it "
    "says.");
const QString InstallPage::WHY_SEVERITY = QStringLiteral(
    "An alert is something that stops work here; a warning is something that will; a note is for reading.");
const QString InstallPage::WHY_ARCHS = QStringLiteral(
    "The architectures a staged engine was built for, read out of the file's own Mach-O header rather than "
    "assumed. An arm64 build does not run on an Intel Mac under any translation: Rosetta 2 goes x86_64 to arm64 "
    "and never back. A dash means this pass said nothing about the file, as for every binary that is not Mach-O. "
    "That differs from a file that names no architecture.");
const QString InstallPage::WHY_ENGINE_PATH = QStringLiteral(
    "Where the staged engine is on this machine, and the environment variable that overrides the lookup. A dash "
    "means it was not found at all, and the checks beside it say so and measure nothing.");

void InstallPage::SetWaits(const Waits& waits) { InstallWaits() = waits; }

InstallPage::Waits InstallPage::CurrentWaits() { return InstallWaits(); }

InstallPage::InstallPage(QWidget* parent) : QWidget(parent, Qt::Window) {
  ask.save = [](QWidget* over, const QString& caption, const QString& start, const QString& filter) {
    return AskSaveFileName(over, caption, start, filter);
  };
  ask.folder = [](QWidget* over, const QString& caption, const QString& start) {
    return QFileDialog::getExistingDirectory(over, caption, start, QFileDialog::ShowDirsOnly);
  };

  setObjectName(QStringLiteral("InstallWindow"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Kesk  -  Installation"));
  resize(1240, 730);
  InstallFill(this, SheetRows::kPage);
  // A window opened to be read closes on Escape, as the other Help windows do.
  auto* escape = new QShortcut(QKeySequence::Cancel, this);
  escape->setContext(Qt::WindowShortcut);
  connect(escape, &QShortcut::activated, this, &QWidget::close);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  content = new QWidget(scroll);
  InstallFill(content, SheetRows::kPage);
  auto* columns = new QHBoxLayout(content);
  columns->setContentsMargins(0, 0, 0, 0);
  columns->setSpacing(0);
  leftColumn = new QWidget(content);
  rightColumn = new QWidget(content);
  leftRows = new QVBoxLayout(leftColumn);
  rightRows = new QVBoxLayout(rightColumn);
  for (QVBoxLayout* column : {leftRows, rightRows}) {
    column->setContentsMargins(18, 14, 18, 14);
    column->setSpacing(3);
  }
  columns->addWidget(leftColumn, 1);
  columns->addWidget(rightColumn, 1);
  scroll->setWidget(content);
  rows = leftRows;
  outer->addWidget(scroll, 1);

  auto* strip = new QWidget(this);
  InstallFill(strip, SheetRows::kStrip);
  auto* stripLayout = new QVBoxLayout(strip);
  stripLayout->setContentsMargins(18, 5, 18, 5);
  info = new QLabel(strip);
  info->setObjectName(QStringLiteral("InstallInfo"));
  info->setWordWrap(true);
  info->setTextFormat(Qt::PlainText);
  info->setStyleSheet(SheetRows::Ink(kInstallDim));
  // Many rows here are a bare word or a dash until one reads what it means; the line says
  // where that is read, and comes back each time a row is left.
  info->setProperty("idle", QStringLiteral("%1.").arg(SheetRows::kRowCue));
  info->setText(info->property("idle").toString());
  stripLayout->addWidget(info);
  outer->addWidget(strip, 0);

  auto* bar = new QWidget(this);
  InstallFill(bar, SheetRows::kBar);
  auto* barLayout = new QHBoxLayout(bar);
  barLayout->setContentsMargins(18, 6, 18, 6);
  barLayout->setSpacing(8);
  auto* bundleButton = new QPushButton(QStringLiteral("Support Bundle..."), bar);
  bundleButton->setObjectName(QStringLiteral("InstallWriteBundle"));
  HandId(bundleButton, QStringLiteral("install.write-a-support-bundle"));
  connect(bundleButton, &QPushButton::clicked, this, &InstallPage::PressWriteBundle);
  auto* copyButton = new QPushButton(QStringLiteral("Copy Data..."), bar);
  copyButton->setObjectName(QStringLiteral("InstallCopyData"));
  HandId(copyButton, QStringLiteral("install.copy-my-data"));
  connect(copyButton, &QPushButton::clicked, this, &InstallPage::PressCopyData);
  barLayout->addWidget(bundleButton);
  barLayout->addWidget(copyButton);
  barLayout->addStretch(1);
  // A window opened to be read closes as a dialog does: by its own button or by Escape.
  auto* closeButton = new QPushButton(QStringLiteral("Close"), bar);
  HandId(closeButton, QStringLiteral("installation.close"));
  connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
  barLayout->addWidget(closeButton);
  writeBundle = bundleButton;
  copyData = copyButton;
  outer->addWidget(bar, 0);

  NoteActs();
  Redraw();

  AskSelfCheck();
  AskDoctor();
  AskConfig();
  AskVault();
}

InstallPage::~InstallPage() = default;

InstallPage* ShowInstallWindow(QWidget* parent) {
  auto* page = new InstallPage(parent);
  // Over the window it belongs to, as a dialog opens, and never from edge to edge of a
  // small screen, where the window manager would push its title bar to the top.
  ScreenFit::OpenOverParent(page);
  page->show();
  return page;
}

// ---- read-out ----

InstallPage::State InstallPage::Where(Section section) const {
  switch (section) {
    case Section::SelfCheck:
      return selfCheckState;
    case Section::Doctor:
      return doctorState;
    case Section::Config:
      return configState;
    case Section::Bundle:
      return bundleState;
    case Section::Takeout:
      return takeoutState;
    case Section::Vault:
      return vaultState;
  }
  return State::Asking;
}

bool InstallPage::Settled() const {
  for (State state : {selfCheckState, doctorState, configState, bundleState, takeoutState, vaultState})
    if (state == State::Asking) return false;
  return true;
}

QString InstallPage::InfoLine() const { return info ? info->text() : QString(); }

QString InstallPage::WhatItSays() const { return said.join(QLatin1Char('\n')); }

bool InstallPage::FocusControl(const QString& name, QString& why) {
  return SheetRows::Reach(this, info, "row", "installation page", name, why);
}

// ---- row builders ----

void InstallPage::Clear() {
  said.clear();
  SheetRows::WipeLayout(leftRows);
  SheetRows::WipeLayout(rightRows);
  rows = leftRows;
  SheetRows::ResetInfo(info);
}

void InstallPage::Heading(const QString& text) {
  SheetRows::Heading(rows, rows == leftRows ? leftColumn : rightColumn, said, text, true);
}

QLabel* InstallPage::Row(const QString& name, const QString& value, const QColor& colour) {
  return SheetRows::TwoCellRow(rows == leftRows ? leftColumn : rightColumn, rows, said, name, value, colour, true);
}

QLabel* InstallPage::ReasonedRow(const QString& objectName, const QString& name, const QString& value,
                                 const QString& reason, const QColor& colour) {
  QLabel* cell = Row(name, value, colour);
  SheetRows::MarkReasoned(cell, info, objectName, reason);
  return cell;
}

void InstallPage::SayNothing(const QString& objectName, State state, const QString& why) {
  const SheetRows::NothingRow nothing = SheetRows::SayNothing(static_cast<SheetRows::ReadState>(state), why);
  if (nothing.shown) ReasonedRow(objectName, nothing.name, nothing.value, nothing.reason, nothing.colour);
}

void InstallPage::NoteActs() {
  const bool found = !Engine::Locate().isEmpty();
  InstallNoteAct(writeBundle, found, bundleState == State::Asking, QStringLiteral("a bundle is being written already"));
  InstallNoteAct(copyData, found, takeoutState == State::Asking, QStringLiteral("a copy is running already"));
}

void InstallPage::Redraw() {
  Clear();
  DrawSelfCheck();
  rows = rightRows;
  DrawDoctor();
  DrawConfig();
  DrawBundle();
  // The data's rows stand under the self check, above the Copy Data button they answer:
  // in the column the health check fills they pushed the last row off a laptop's screen.
  rows = leftRows;
  DrawTakeout();
  leftRows->addStretch(1);
  rightRows->addStretch(1);
  rows = leftRows;
  // Measured once the new rows are laid out and the old ones gone.
  QTimer::singleShot(0, this, [this] { InstallFitRows(this, content); });
}

// ---- the four asks ----

void InstallPage::AskSelfCheck() {
  Engine::RunJsonAsync(
      this, {QStringLiteral("selfcheck")}, [this](const EngineReply& reply) { TookSelfCheck(reply); },
      InstallWaits().selfCheckMs);
}

void InstallPage::AskDoctor() {
  Engine::RunJsonAsync(
      this, {QStringLiteral("doctor")}, [this](const EngineReply& reply) { TookDoctor(reply); },
      InstallWaits().doctorMs);
}

void InstallPage::AskConfig() {
  Engine::RunJsonAsync(
      this, {QStringLiteral("config"), QStringLiteral("overrides")},
      [this](const EngineReply& reply) { TookConfig(reply); }, InstallWaits().configMs);
}

void InstallPage::AskVault() {
  Engine::RunJsonAsync(
      this, {QStringLiteral("vault"), QStringLiteral("status")}, [this](const EngineReply& reply) { TookVault(reply); },
      InstallWaits().vaultMs);
}

namespace {

// Refused unless the child ran and ended with 0; then the answer may be read.
bool InstallRanWhole(const EngineReply& reply, InstallPage::State& state, QString& why) {
  if (!reply.ran) {
    state = InstallPage::State::Refused;
    why = reply.reason;
    return false;
  }
  if (reply.exitCode != 0) {
    state = InstallPage::State::Refused;
    why = reply.sentence();
    return false;
  }
  return true;
}

InstallPage::State InstallReadOrNot(bool accepted) {
  return accepted ? InstallPage::State::Read : InstallPage::State::Unreadable;
}

}  // namespace

void InstallPage::SetViewportRenderer(const QString& renderer) {
  viewportRenderer = renderer.trimmed();
  Redraw();
}

void InstallPage::TookSelfCheck(const EngineReply& reply) {
  if (InstallRanWhole(reply, selfCheckState, selfCheckWhy)) {
    if (!reply.json.isObject()) {
      selfCheckState = State::Unreadable;
      selfCheckWhy = QStringLiteral("the self check answered with something that is not a JSON object");
    } else {
      selfCheckState = InstallReadOrNot(ReadSelfCheckReport(reply.json.object(), selfCheck, selfCheckWhy));
    }
  }
  Redraw();
}

void InstallPage::TookDoctor(const EngineReply& reply) {
  doctorExit = reply.exitCode;
  if (!reply.ran) {
    doctorState = State::Refused;
    doctorWhy = reply.reason;
  } else if (reply.out.trimmed().isEmpty()) {
    doctorState = State::Refused;
    doctorWhy = reply.sentence();
  } else {
    // The doctor ends with 2 when a finding is an alert, so its answer is read whatever
    // the exit code, from the output as it came.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(reply.out.toUtf8(), &error);
    if (!document.isObject()) {
      doctorState = State::Unreadable;
      doctorWhy = QStringLiteral("Doctor exited %1 and answered with something that is not JSON: %2")
                      .arg(QString::number(reply.exitCode), error.errorString());
    } else {
      doctorState = InstallReadOrNot(ReadDoctorReport(document.object(), doctor, doctorWhy));
    }
  }
  Redraw();
}

void InstallPage::TookConfig(const EngineReply& reply) {
  if (InstallRanWhole(reply, configState, configWhy))
    configState = InstallReadOrNot(ReadConfigOverrides(reply.json, overrides, configWhy));
  Redraw();
}

void InstallPage::TookVault(const EngineReply& reply) {
  if (InstallRanWhole(reply, vaultState, vaultWhy)) {
    const QJsonObject answer = reply.json.isObject() ? reply.json.object() : QJsonObject();
    vaultState = InstallReadOrNot(ReadVaultAtRest(answer, vault, vaultWhy));
  }
  Redraw();
}

// ---- the two acts ----

void InstallPage::PressWriteBundle() {
  const QString file = ask.save ? ask.save(this, QStringLiteral("Support Bundle"),
                                           QDir::home().filePath(QStringLiteral("kesk-diagnostics.json")),
                                           QStringLiteral("Bundles (*.json)"))
                                : QString();
  if (file.isEmpty()) return;
  QString why;
  if (WriteBundle(file, why)) return;
  bundleState = State::Refused;
  bundleWhy = why;
  Redraw();
}

void InstallPage::PressCopyData() {
  const QString folder = ask.folder ? ask.folder(this, QStringLiteral("Copy Data"), QDir::homePath()) : QString();
  if (folder.isEmpty()) return;
  QString why;
  if (CopyData(folder, why)) return;
  takeoutState = State::Refused;
  takeoutWhy = why;
  Redraw();
}

bool InstallPage::WriteBundle(const QString& file, QString& why) {
  if (file.isEmpty()) {
    why = QStringLiteral("No file name given.");
    return false;
  }
  if (bundleState == State::Asking) {
    why = QStringLiteral("Bundle already being written.");
    return false;
  }
  QString operand;
  if (!InstallOperand(file, operand, why)) return false;
  bundleState = State::Asking;
  bundle = DiagnosticsBundle();
  bundle.file = operand;
  bundleWhy.clear();
  NoteActs();
  Redraw();
  Engine::RunReadableAsync(
      this, {QStringLiteral("diagnostics"), QStringLiteral("--out"), operand},
      [this](const EngineReply& reply) { TookBundle(reply); }, InstallWaits().bundleMs);
  why.clear();
  return true;
}

void InstallPage::TookBundle(const EngineReply& reply) {
  if (InstallRanWhole(reply, bundleState, bundleWhy)) {
    QJsonObject object;
    QString reason;
    if (!Sidecar::OpenObject(bundle.file, object, reason)) {
      bundleState = State::Unreadable;
      bundleWhy = reason;
    } else {
      bundleState = InstallReadOrNot(ReadDiagnosticsBundle(object, bundle, bundleWhy));
    }
  }
  NoteActs();
  Redraw();
}

bool InstallPage::CopyData(const QString& folder, QString& why) {
  if (folder.isEmpty()) {
    why = QStringLiteral("No folder given.");
    return false;
  }
  if (takeoutState == State::Asking) {
    why = QStringLiteral("Copy already running.");
    return false;
  }
  QString operand;
  if (!InstallOperand(folder, operand, why)) return false;
  takeoutState = State::Asking;
  takeout = TakeoutCopy();
  takeoutWhy.clear();
  NoteActs();
  Redraw();
  Engine::RunJsonAsync(
      this, {QStringLiteral("takeout"), operand}, [this](const EngineReply& reply) { TookTakeout(reply); },
      InstallWaits().takeoutMs);
  why.clear();
  return true;
}

void InstallPage::TookTakeout(const EngineReply& reply) {
  if (InstallRanWhole(reply, takeoutState, takeoutWhy)) {
    const QJsonObject answer = reply.json.isObject() ? reply.json.object() : QJsonObject();
    takeoutState = InstallReadOrNot(ReadTakeoutCopy(answer, takeout, takeoutWhy));
  }
  NoteActs();
  Redraw();
}

// ---- the six draws ----

void InstallPage::DrawSelfCheck() {
  Heading(QStringLiteral("Self check"));
  if (selfCheckState != State::Read) {
    SayNothing(QStringLiteral("SelfCheckSection"), selfCheckState, selfCheckWhy);
    return;
  }
  const SelfCheckReport& s = selfCheck;
  const QColor& summary = s.fail > 0 ? kInstallAlarm : s.warn > 0 ? kInstallDim : kInstallBright;
  // Named by what it checks, so that its count does not read against the health check's,
  // which counts findings about the engines and tools.
  ReasonedRow(QStringLiteral("SelfSummary"), QStringLiteral("Install checks"),
              QStringLiteral("%1 passed   %2 warnings   %3 failed   %4 skipped")
                  .arg(QString::number(s.ok), QString::number(s.warn), QString::number(s.fail), QString::number(s.skip)),
              WHY_SELF_EXIT, summary);
  // The version as the engine gives it; its build's name is a developer's word, kept in
  // the reason for whoever reports a fault.
  ReasonedRow(QStringLiteral("SelfVersion"), QStringLiteral("Kesk version"), InstallVersionSaid(s.kesk),
              QStringLiteral("The version the engine gives for itself, %1; its build: %2.")
                  .arg(s.kesk, InstallBuildSaid(SelfCheckBuildText(s))),
              kInstallBright);
  Row(QStringLiteral("Generated"), InstallMomentSaid(s.generated), kInstallDim);
  Row(QStringLiteral("Machine"),
      QStringLiteral("%1 %2   %3   %4   %5").arg(s.platform, s.arch, s.cpu, CoresSaid(s.cores, s.machineCores), s.runtime),
      kInstallBright);
  // The release is the operating system kernel's, not this product's nor the CAD kernel's.
  Row(QStringLiteral("OS kernel"), s.release.isEmpty() ? QStringLiteral("-") : s.release, kInstallDim);
  ReasonedRow(QStringLiteral("SelfMemory"), QStringLiteral("Memory"),
              QStringLiteral("%1 of %2 GB free").arg(SheetRows::Trimmed(s.freeRamGb, 1), SheetRows::Trimmed(s.ramGb, 1)),
              QStringLiteral("The memory of this machine, and how much of it is free now."), kInstallBright);
  ReasonedRow(QStringLiteral("SelfDisk"), QStringLiteral("Disk"),
              s.hasDiskFree ? QStringLiteral("%1 GB free").arg(SheetRows::Trimmed(s.diskFreeGb, 1)) : QStringLiteral("-"),
              QStringLiteral("Free space on the volume holding the Kesk folder."),
              s.hasDiskFree ? kInstallBright : kInstallDim);
  // The engine's own view of the graphics card, else the one the viewport draws with, as
  // System Info names it: an engine that names none must not read as a machine without one.
  const bool viewportGpu = !s.hasGpu && !viewportRenderer.isEmpty();
  ReasonedRow(QStringLiteral("SelfGpu"), QStringLiteral("Graphics card"),
              s.hasGpu ? s.gpu : viewportGpu ? viewportRenderer : QStringLiteral("-"),
              s.hasGpu ? QStringLiteral("The graphics card the engine found.")
              : viewportGpu
                  ? QStringLiteral("The engine named no graphics card, so this is the one the viewport draws with.")
                  : QStringLiteral("Neither the engine nor the viewport has named a graphics card yet."),
              s.hasGpu || viewportGpu ? kInstallBright : kInstallDim);
  for (const SelfCheckReport::Count& count : s.counts) {
    // The engine counts the overrides in its own data folder, not the settings this
    // window changed: beside the window's settings that count reads as false.
    if (count.name == QLatin1String("overrides")) continue;
    Row(InstallCountLabel(count.name), count.known ? QString::number(count.value) : QStringLiteral("-"), kInstallDim);
  }
  // The reason beside each check names the checks that ran here, and no others.
  QStringList ran;
  for (const SelfCheckRow& check : s.checks) ran << QString(check.id).replace(u'-', u' ');
  const QString whyChecks =
      ran.isEmpty() ? QStringLiteral("No check ran against this install.")
                    : QStringLiteral("The %1 this product ran against its own install: %2.")
                          .arg(ran.size() == 1 ? QStringLiteral("check") : QStringLiteral("%1 checks").arg(ran.size()),
                               InstallJoined(ran));
  for (const SelfCheckRow& check : s.checks) {
    const QColor& colour = check.state == QLatin1String("ok")     ? kInstallBright
                           : check.state == QLatin1String("fail") ? kInstallAlarm
                                                                  : kInstallDim;
    // The check's id and state are the engine's words; a person reads them as a phrase and
    // an outcome. A check's time is worth a word only once a person could wait for it.
    QString label = check.id;
    label.replace(u'-', u' ');
    if (!label.isEmpty()) label[0] = label[0].toUpper();
    QStringList said{InstallCheckStateSaid(check.state)};
    if (!check.detail.isEmpty()) said << check.detail;
    if (check.ms >= 1000) said << QStringLiteral("took %1 s").arg(SheetRows::Trimmed(double(check.ms) / 1000.0, 1));
    ReasonedRow(QStringLiteral("SelfCheck_%1").arg(check.id), label, said.join(QStringLiteral("   ")), whyChecks,
                colour);
  }
}

void InstallPage::DrawDoctor() {
  Heading(QStringLiteral("Health check"));
  if (doctorState != State::Read) {
    SayNothing(QStringLiteral("DoctorSection"), doctorState, doctorWhy);
    return;
  }
  const DoctorReport& d = doctor;
  ReasonedRow(QStringLiteral("DoctorExit"), QStringLiteral("Result"), InstallDoctorEnded(doctorExit), WHY_DOCTOR_EXIT,
              d.alerts > 0 ? kInstallAlarm : kInstallBright);
  const int recorded = DoctorExitCode(d);
  if (doctorExit != recorded)
    ReasonedRow(QStringLiteral("DoctorExitDisagrees"), QStringLiteral("Recorded exit code"), QString::number(recorded),
                WHY_DOCTOR_EXIT, kInstallAlarm);
  ReasonedRow(QStringLiteral("DoctorFound"), QStringLiteral("Engine findings"),
              QStringLiteral("%1   %2   %3")
                  .arg(InstallCounted(d.alerts, QStringLiteral("alert"), QStringLiteral("alerts")),
                       InstallCounted(d.warns, QStringLiteral("warning"), QStringLiteral("warnings")),
                       InstallCounted(d.infos, QStringLiteral("note"), QStringLiteral("notes"))),
              WHY_SEVERITY, d.alerts > 0 ? kInstallAlarm : d.warns > 0 ? kInstallDim : kInstallBright);
  Row(QStringLiteral("Machine"),
      QStringLiteral("%1 %2   %3   %4   %5")
          .arg(d.platform, d.arch, d.cpu, CoresSaid(d.cores, d.machineCores),
               d.hasMemory ? Gigabytes(d.memoryBytes) : QStringLiteral("memory not measured")),
      kInstallBright);
  // The free disk is the self check's row alone: two answers measured a moment apart
  // gave two figures for one disk.
  if (selfCheckState != State::Read)
    ReasonedRow(QStringLiteral("DoctorDisk"), QStringLiteral("Disk"),
                d.hasFreeDisk ? QStringLiteral("%1 free").arg(Gigabytes(d.freeDiskBytes)) : QStringLiteral("-"),
                QStringLiteral("Free space on the volume holding the Kesk folder."),
                d.hasFreeDisk ? kInstallBright : kInstallDim);

  Heading(QStringLiteral("Engines"));
  if (d.engines.isEmpty())
    ReasonedRow(QStringLiteral("DoctorEngines"), QStringLiteral("Solvers"), QStringLiteral("-"),
                QStringLiteral("No solvers installed."), kInstallDim);
  for (const DoctorEngine& engine : d.engines) {
    // A program with no variable of its own is told apart by its name.
    const QString key = engine.envVar.isEmpty() ? QString(engine.name).replace(QLatin1Char(' '), QLatin1Char('_'))
                                                : engine.envVar;
    // The version names the program; its processor family is said only where it is not
    // this machine's, the one case a person must act on.
    ReasonedRow(QStringLiteral("DoctorEngineVersion_%1").arg(key), engine.name,
                engine.Found() && !engine.version.isEmpty() ? engine.version : QStringLiteral("-"),
                SheetRows::kEngineSentenceUnchanged, engine.Found() ? kInstallBright : kInstallDim);
    if (engine.hasArchs && !engine.archs.contains(d.arch))
      ReasonedRow(QStringLiteral("DoctorEngineArch_%1").arg(key), QString(), DoctorArchsText(engine), WHY_ARCHS,
                  kInstallAlarm);
    const QString missing = engine.envVar.isEmpty() ? QStringLiteral("-")
                                                    : QStringLiteral("%1 (%2)").arg(QStringLiteral("-"), engine.envVar);
    // Where a program was found is told by the very file the engine runs or loads, so that
    // a person can run the same copy by hand or tell which of two copies answered.
    ReasonedRow(QStringLiteral("DoctorEnginePath_%1").arg(key), QString(),
                engine.Found() ? QDir::toNativeSeparators(engine.path) : missing,
                WHY_ENGINE_PATH, kInstallDim);
  }

  Heading(QStringLiteral("Findings"));
  if (d.checks.isEmpty())
    ReasonedRow(QStringLiteral("DoctorFindings"), QStringLiteral("Findings"), QStringLiteral("None"),
                QStringLiteral("No problems found."), kInstallBright);
  int n = 0;
  for (const DoctorFinding& finding : d.checks) {
    const QString number = QString::number(++n);
    // The kind of finding and what it is about, read as one phrase ("Note  about the
    // engine"); the engine's id only where it says more than the area does.
    QString where = finding.area;
    where.replace(u'-', u' ');
    QString what = finding.id;
    what.replace(u'-', u' ');
    const QString about = where.isEmpty() ? what : QStringLiteral("about the %1").arg(where);
    ReasonedRow(QStringLiteral("DoctorFinding%1").arg(number), InstallSeverityWord(finding.severity),
                what == where || what.isEmpty() || where.isEmpty() ? about : QStringLiteral("%1, %2").arg(about, what),
                WHY_SEVERITY,
                finding.severity == QLatin1String("alert") ? kInstallAlarm : kInstallDim);
    ReasonedRow(QStringLiteral("DoctorFindingMessage%1").arg(number), QString(), finding.message,
                SheetRows::kEngineSentenceUnchanged, kInstallBright);
    ReasonedRow(QStringLiteral("DoctorFindingFix%1").arg(number), QString(), finding.fix,
                SheetRows::kEngineSentenceUnchanged, kInstallDim);
    if (!finding.path.isEmpty()) Row(QString(), finding.path, kInstallDim);
  }
}

void InstallPage::DrawConfig() {
  Heading(QStringLiteral("Settings in force"));
  if (configState != State::Read) {
    SayNothing(QStringLiteral("ConfigSection"), configState, configWhy);
    return;
  }
  ReasonedRow(QStringLiteral("ConfigCount"), QStringLiteral("Overrides"), QString::number(overrides.size()),
              QStringLiteral("Values set for one project or session. Narrower scope wins."),
              overrides.isEmpty() ? kInstallDim : kInstallBright);
  int n = 0;
  for (const ConfigOverride& entry : overrides)
    ReasonedRow(QStringLiteral("ConfigOverride%1").arg(++n), entry.key,
                QStringLiteral("%1    %2    %3").arg(entry.value, entry.scope, entry.target),
                QStringLiteral("Value, scope and project or session."), kInstallBright);
}

void InstallPage::DrawBundle() {
  Heading(QStringLiteral("Support Bundle"));
  if (bundleState == State::Asking) {
    ReasonedRow(QStringLiteral("BundleAsking"), QStringLiteral("Bundle"), QStringLiteral("-"),
                QStringLiteral("Creating support bundle..."), kInstallDim);
    return;
  }
  if (bundleState != State::Read) {
    SayNothing(QStringLiteral("BundleSection"), bundleState, bundleWhy);
    return;
  }
  if (!bundle.read) {
    ReasonedRow(QStringLiteral("BundleNothing"), QStringLiteral("Bundle"), QStringLiteral("-"),
                QStringLiteral("No support bundle yet. Click the button below to create one."), kInstallDim);
    return;
  }
  const DiagnosticsBundle& b = bundle;
  Row(QStringLiteral("Bundle"), b.file, kInstallBright);
  Row(QStringLiteral("Version"), b.kesk.isEmpty() ? QStringLiteral("-") : b.kesk, kInstallBright);
  Row(QStringLiteral("Record"),
      b.hasRecord ? QStringLiteral("%1, %2").arg(Count(b.lines, QStringLiteral("line"), QString()),
                                                 b.intact ? QStringLiteral("intact") : QStringLiteral("broken"))
                  : QStringLiteral("-"),
      b.hasRecord && !b.intact ? kInstallDim : kInstallBright);
  ReasonedRow(QStringLiteral("BundleBrokenAt"), QStringLiteral("Chain broken at"),
              b.hasBrokenAt ? QString::number(b.brokenAt) : QStringLiteral("-"),
              QStringLiteral("Line where the integrity chain first fails. A dash means it never fails."), kInstallDim);
  Row(QStringLiteral("Log"), InstallBytesText(b.eventLogBytes), kInstallBright);
  Row(QStringLiteral("Scopes"),
      QStringLiteral("%1 project, %2 session").arg(QString::number(b.projectScopes), QString::number(b.sessionScopes)),
      kInstallBright);
  ReasonedRow(QStringLiteral("BundleMatching"), QStringLiteral("Matching"),
              b.hasMatching
                  ? QStringLiteral("%1    %2").arg(b.ready ? QStringLiteral("ready") : QStringLiteral("Not ready"), b.how)
                  : QStringLiteral("-"),
              QStringLiteral("whether the meaning-matching model is on this machine. It decides how the checker "
                             "behaves here"),
              b.hasMatching && b.ready ? kInstallBright : kInstallDim);
  ReasonedRow(QStringLiteral("BundleRedaction"), QStringLiteral("Holds"),
              b.redactionNote.isEmpty() ? QStringLiteral("-") : b.redactionNote, SheetRows::kEngineSentenceUnchanged,
              kInstallDim);
}

void InstallPage::DrawTakeout() {
  Heading(QStringLiteral("Your data"));
  if (vaultState == State::Read) {
    ReasonedRow(QStringLiteral("VaultAtRest"), QStringLiteral("Encryption"),
                vault.encrypted ? QStringLiteral("Encrypted") : QStringLiteral("Plain text"),
                QStringLiteral("Whether the memory vault is encrypted on disk. Encryption requires a passphrase "
                               "entered in a terminal."),
                vault.encrypted ? kInstallBright : kInstallDim);
    ReasonedRow(QStringLiteral("VaultKeyFile"), QStringLiteral("Key file"),
                vault.keyFile.isEmpty() ? QStringLiteral("-") : vault.keyFile,
                QStringLiteral("The file that holds the key to your data when it is encrypted. A dash means there is "
                               "no key file."),
                vault.hasKeyFileBytes ? kInstallBright : kInstallDim);
    ReasonedRow(QStringLiteral("VaultCreated"), QStringLiteral("Key created"),
                vault.hasCreated ? vault.created : QStringLiteral("-"), QStringLiteral("Date the key was created."),
                vault.hasCreated ? kInstallBright : kInstallDim);
  } else {
    SayNothing(QStringLiteral("VaultSection"), vaultState, vaultWhy);
  }

  if (takeoutState == State::Asking) {
    ReasonedRow(QStringLiteral("TakeoutAsking"), QStringLiteral("Copy"), QStringLiteral("-"),
                QStringLiteral("Copying your data..."), kInstallDim);
    return;
  }
  if (takeoutState != State::Read) {
    SayNothing(QStringLiteral("TakeoutSection"), takeoutState, takeoutWhy);
    return;
  }
  if (!takeout.read) {
    ReasonedRow(QStringLiteral("TakeoutNothing"), QStringLiteral("Copy"), QStringLiteral("-"),
                QStringLiteral("Nothing copied yet. Click the button below to copy everything."), kInstallDim);
    return;
  }
  Row(QStringLiteral("Copied to"), takeout.dest, kInstallBright);
  for (const TakeoutCopied& item : takeout.copied) Row(item.what, InstallBytesText(item.bytes), kInstallBright);
  ReasonedRow(QStringLiteral("TakeoutSkipped"), QStringLiteral("Skipped"),
              takeout.skipped.isEmpty() ? QStringLiteral("-") : takeout.skipped.join(QStringLiteral(", ")),
              QStringLiteral("Items not copied."), kInstallDim);
}
