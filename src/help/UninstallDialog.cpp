/*
 * Shows what an uninstall would remove and keep, offers a copy of the data first, runs the removal
 * and then tells how to get rid of the program itself. The constructor builds a plan page and a
 * result page and calls Ask, whose reply leads to ShowPlan or ShowRefusal. Remove asks once more
 * if the last copy was incomplete, RemoveNow starts the engine, and TookRemoval goes back to the
 * plan or on to ShowResult. Engine calls answer through callbacks, so planRead, copying and
 * copyDoubt carry the state between them, and NoteRemove derives the Remove button from it.
 */
#include "help/UninstallDialog.h"

#include "common/HandId.h"
#include "common/Preferences.h"
#include "engine/Engine.h"
#include "engine/KeyStore.h"
#include "engine/InstallRecord.h"
#include "common/Samples.h"
#include "engine/UninstallPlan.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

// One set of time limits for the whole process. A call reads its limit when it starts, so a change
// does not reach calls already under way.
UninstallDialog::Waits& UninstallWaits() {
  static UninstallDialog::Waits waits;
  return waits;
}

std::function<void(int)>& UninstallEnd() {
  // _Exit leaves at once, without static destructors or atexit handlers, so none of those can
  // write files again after the removal.
  static std::function<void(int)> end = [](int code) { std::_Exit(code); };
  return end;
}

// Empty stands for the folder of the running program; ShowPlan and ShowProgram both apply that
// fallback and must agree.
QString& UninstallProgramFolder() {
  static QString folder;
  return folder;
}

const QString kUninstallCopying = QStringLiteral("Your data is still being copied.");

QTreeWidget* Table(QWidget* parent, const QStringList& headers, const QString& handId) {
  auto* table = new QTreeWidget(parent);
  table->setHeaderLabels(headers);
  table->setRootIsDecorated(false);
  table->setUniformRowHeights(true);
  table->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table->header()->setStretchLastSection(true);
  table->setColumnWidth(0, 80);
  table->setColumnWidth(1, 420);
  HandId(table, handId);
  return table;
}

QLabel* UninstallHeading(QWidget* parent, const QString& text) {
  auto* heading = new QLabel(text, parent);
  heading->setStyleSheet(QStringLiteral("font-weight: 600; color: %1;").arg(QColor(Qt::white).name()));
  return heading;
}

QString UninstallItems(qsizetype count) { return count == 1 ? QStringLiteral("item") : QStringLiteral("items"); }

QStringList UninstallCells(const QTreeWidgetItem* item, int columns) {
  QStringList cells;
  for (int column = 0; column < columns; ++column) cells << item->text(column);
  return cells;
}

}  // namespace

// The hook is kept for RemoveNow, which calls it just before the engine starts removing.
UninstallDialog::UninstallDialog(QWidget* parent, std::function<void()> hook)
    : QDialog(parent), removalHook(std::move(hook)) {
  setWindowTitle(QStringLiteral("Uninstall Kesk"));
  setObjectName(QStringLiteral("UninstallDialog"));
  resize(900, 620);
  auto* layout = new QVBoxLayout(this);

  // Every line below may carry the engine's words or its paths: they are shown as they are.
  status = new QLabel(WhyReading(), this);
  status->setTextFormat(Qt::PlainText);
  status->setWordWrap(true);
  status->setTextInteractionFlags(Qt::TextSelectableByMouse);
  HandId(status, QStringLiteral("uninstall.status"));
  layout->addWidget(status);

  pages = new QStackedWidget(this);
  layout->addWidget(pages, 1);

  auto* planPage = new QWidget(pages);
  auto* planRows = new QVBoxLayout(planPage);
  planRows->setContentsMargins(0, 0, 0, 0);
  planRows->addWidget(UninstallHeading(planPage, QStringLiteral("Will be removed")));
  removeList = Table(planPage, {QStringLiteral("Size"), QStringLiteral("Path"), QStringLiteral("Contents")},
                     QStringLiteral("uninstall.remove-list"));
  planRows->addWidget(removeList, 3);
  total = new QLabel(planPage);
  total->setTextFormat(Qt::PlainText);
  HandId(total, QStringLiteral("uninstall.remove-total"));
  planRows->addWidget(total);
  planRows->addWidget(UninstallHeading(planPage, QStringLiteral("Stays on this machine")));
  keepList = Table(planPage,
                   {QStringLiteral("Size"), QStringLiteral("Path"), QStringLiteral("Contents"), QStringLiteral("Reason")},
                   QStringLiteral("uninstall.keep-list"));
  planRows->addWidget(keepList, 2);
  models = new QCheckBox(planPage);
  // Stays hidden until ShowPlan has a text for it; RemoveNow ignores the box while it is hidden.
  models->hide();
  HandId(models, QStringLiteral("uninstall.models"));
  planRows->addWidget(models);
  notes = new QLabel(planPage);
  notes->setTextFormat(Qt::PlainText);
  notes->setWordWrap(true);
  notes->setStyleSheet(QStringLiteral("background: transparent; color: %1;%2").arg(QColor(0x8a, 0x8f, 0x98).name(), QString()));
  notes->hide();
  planRows->addWidget(notes);
  pages->addWidget(planPage);

  auto* resultPage = new QWidget(pages);
  auto* resultRows = new QVBoxLayout(resultPage);
  resultRows->setContentsMargins(0, 0, 0, 0);
  result = new QLabel(resultPage);
  result->setTextFormat(Qt::PlainText);
  result->setWordWrap(true);
  HandId(result, QStringLiteral("uninstall.result"));
  resultRows->addWidget(result);
  failedList = Table(resultPage, {QStringLiteral("Path"), QStringLiteral("Reason")}, QStringLiteral("uninstall.failed-list"));
  failedList->setColumnWidth(0, 420);
  resultRows->addWidget(failedList, 1);
  program = new QLabel(resultPage);
  program->setTextFormat(Qt::PlainText);
  program->setWordWrap(true);
  program->setTextInteractionFlags(Qt::TextSelectableByMouse);
  HandId(program, QStringLiteral("uninstall.program"));
  resultRows->addWidget(program);
  // Without failures the two lines stay together at the top of the page.
  resultRows->addStretch(0);
  pages->addWidget(resultPage);

  auto* buttons = new QHBoxLayout();
  copyButton = new QPushButton(QStringLiteral("Copy My Data First..."), this);
  HandId(copyButton, QStringLiteral("uninstall.copy-data"));
  // Off until a plan has been shown. After a refused plan it stays off.
  copyButton->setEnabled(false);
  buttons->addWidget(copyButton);
  stopDaemonButton = new QPushButton(QStringLiteral("Stop the Daemon"), this);
  HandId(stopDaemonButton, QStringLiteral("uninstall.stop-daemon"));
  stopDaemonButton->hide();
  buttons->addWidget(stopDaemonButton);
  buttons->addStretch(1);
  programAct = new QPushButton(this);
  HandId(programAct, QStringLiteral("uninstall.program-act"));
  programAct->hide();
  buttons->addWidget(programAct);
  quitButton = new QPushButton(QStringLiteral("Quit"), this);
  HandId(quitButton, QStringLiteral("uninstall.quit"));
  quitButton->hide();
  buttons->addWidget(quitButton);
  cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  HandId(cancelButton, QStringLiteral("uninstall.cancel"));
  // Enter falls on Cancel, so a stray key press closes the window and removes nothing.
  cancelButton->setDefault(true);
  cancelButton->setAutoDefault(true);
  buttons->addWidget(cancelButton);
  removeButton = new QPushButton(QStringLiteral("Remove"), this);
  HandId(removeButton, QStringLiteral("uninstall.remove"));
  // With autoDefault on, Remove would become the button for Enter as soon as it had the focus.
  removeButton->setAutoDefault(false);
  removeButton->setEnabled(false);
  removeButton->setToolTip(WhyReading());
  buttons->addWidget(removeButton);
  layout->addLayout(buttons);

  // Kept in a member so that the folder question can be replaced; an empty string means the user
  // chose none.
  chooseFolder = [](QWidget* over, const QString& caption) {
    return QFileDialog::getExistingDirectory(over, caption, QString(), QFileDialog::ShowDirsOnly);
  };

  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(removeButton, &QPushButton::clicked, this, [this] { Remove(); });
  connect(copyButton, &QPushButton::clicked, this, [this] { CopyData(); });
  connect(stopDaemonButton, &QPushButton::clicked, this, [this] { StopDaemon(); });
  // Looks up the end function at the click, so one set after the window was built is still used.
  connect(quitButton, &QPushButton::clicked, this, [] { UninstallEnd()(0); });
  // The path is the one the result page named, read when the page was filled.
  connect(programAct, &QPushButton::clicked, this, [this] { TrashAppImage(programAct->property("appImage").toString()); });

  // Comes last because the reply fills the widgets and buttons made above.
  Ask();
}

UninstallDialog::~UninstallDialog() = default;

void UninstallDialog::SetWaits(const Waits& waits) { UninstallWaits() = waits; }

void UninstallDialog::SetEnd(std::function<void(int)> end) {
  // An empty function brings the default back; storing it as it is would make Quit throw when it
  // is called.
  UninstallEnd() = end ? std::move(end) : [](int code) { std::_Exit(code); };
}

void UninstallDialog::SetProgramFolder(const QString& folder) { UninstallProgramFolder() = folder; }

QString UninstallDialog::WhyReading() { return QStringLiteral("Reading what Kesk wrote on this machine"); }

// Sorts the reply into three cases: no JSON object, or an empty one, shows the engine's sentence,
// or the reason when it did not run; a "refused" string shows that string; anything else is taken
// as the plan.
void UninstallDialog::Ask() {
  Engine::RunJsonAsync(
      this, {QStringLiteral("uninstall")},
      [this](const EngineReply& reply) {
        const QJsonObject answer = reply.json.isObject() ? reply.json.object() : QJsonObject();
        if (answer.isEmpty())
          ShowRefusal(reply.ran ? reply.sentence() : reply.reason);
        else if (answer.value(QLatin1String("refused")).isString())
          ShowRefusal(answer.value(QLatin1String("refused")).toString());
        else
          ShowPlan(answer);
      },
      UninstallWaits().planMs);
}

void UninstallDialog::ShowPlan(const QJsonObject& shown) {
  plan = shown;
  // Must be set before NoteRemove at the end, which returns early without a plan and would leave
  // Remove disabled.
  planRead = true;
  removeList->clear();
  keepList->clear();
  for (const QJsonValue& entry : plan.value(QLatin1String("remove")).toArray())
    new QTreeWidgetItem(removeList, UninstallPlan::RemoveRow(entry.toObject()));
  for (const QJsonValue& entry : plan.value(QLatin1String("keep")).toArray())
    new QTreeWidgetItem(keepList, UninstallPlan::KeepRow(entry.toObject()));
  // The engine plans what lies in its data folder; what else stays, the window knows.
  UninstallPlan::StaysHere here;
  here.projects = Preferences::The()->ProjectFolderOrDefault();
  here.recent = Preferences::The()->Recent();
  here.samples = Samples::CopyParent();
  here.program =
      UninstallProgramFolder().isEmpty() ? QCoreApplication::applicationDirPath() : UninstallProgramFolder();
  // The AppImage runtime sets this variable to the path of the image file; otherwise it is
  // normally empty.
  here.appImage = qEnvironmentVariable("APPIMAGE");
  for (const QStringList& row : UninstallPlan::WindowKeepRows(here)) new QTreeWidgetItem(keepList, row);
  // What each row holds reads whole; the reason takes the rest.
  if (keepList->topLevelItemCount() > 0) keepList->resizeColumnToContents(2);
  const QString modelsText = UninstallPlan::ModelsText(plan);
  models->setText(modelsText);
  // Models are removed only if the user ticks the box, so each new plan starts with it clear.
  models->setChecked(false);
  models->setVisible(!modelsText.isEmpty());
  const QStringList lines = UninstallPlan::NotesLines(plan);
  notes->setText(lines.join(QLatin1Char('\n')));
  notes->setVisible(!lines.isEmpty());
  status->setText(QStringLiteral("Kesk's own files on this machine, read from %1.")
                      .arg(plan.value(QLatin1String("home")).toString()));
  copyButton->setEnabled(true);
  NoteRemove();
}

void UninstallDialog::ShowRefusal(const QString& sentence) {
  status->setText(sentence);
  // No plan means nothing to agree to, so Remove goes away and the other button just closes the
  // window.
  removeButton->hide();
  cancelButton->setText(QStringLiteral("Close"));
}

int UninstallDialog::RemoveCount() const { return UninstallPlan::RemoveCount(plan); }

// The one place that enables Remove, so whatever changes the plan or the copy count has to call
// it. If the plan counts 3 entries while one copy runs, Remove is greyed with the copying text as
// its tooltip; when that copy ends, copying is 0 and it comes on.
void UninstallDialog::NoteRemove() {
  if (!planRead) return;
  total->setText(UninstallPlan::TotalLine(plan));
  removeButton->setText(UninstallPlan::RemoveButtonText(plan));
  removeButton->setEnabled(RemoveCount() > 0 && copying == 0);
  removeButton->setToolTip(copying > 0 ? kUninstallCopying : UninstallPlan::RemoveTip(plan));
}

void UninstallDialog::CopyData() {
  const QString folder = chooseFolder ? chooseFolder(this, QStringLiteral("Copy My Data To")) : QString();
  // A cancelled folder question changes nothing: neither the status nor the count of copies.
  if (folder.isEmpty()) return;
  // The folder reaches the engine's command line: one that reads as an option is refused.
  QString operand;
  QString why;
  if (!Engine::Operand(folder, operand, why)) {
    status->setText(why);
    return;
  }
  status->setText(QStringLiteral("Copying your data to %1").arg(folder));
  // A count and not a flag, because the copy button stays enabled and a second copy can start.
  // With two running, the first reply brings it to 1 and Remove stays off. Every path that
  // returned earlier did so before counting.
  ++copying;
  NoteRemove();
  Engine::RunJsonAsync(
      this, {QStringLiteral("takeout"), operand}, [this, folder](const EngineReply& reply) { TookCopy(folder, reply); },
      UninstallWaits().copyMs);
}

// Ends one copy and sets copyDoubt, the question Remove asks before it goes on. A run that failed
// reports its error and leaves copyDoubt as it was.
void UninstallDialog::TookCopy(const QString& folder, const EngineReply& reply) {
  // Done before any branch, so a failed copy gives Remove back too; NoteRemove at the end relies
  // on it.
  --copying;
  if (!reply.ran) {
    status->setText(reply.reason);
  } else if (reply.exitCode != 0) {
    status->setText(reply.sentence());
  } else {
    // What the copy left out is read from its answer: a copy is said to be whole only
    // when the answer lists nothing skipped, and removal asks first while it is not.
    TakeoutCopy copy;
    QString why;
    if (!ReadTakeoutCopy(reply.json.isObject() ? reply.json.object() : QJsonObject(), copy, why)) {
      status->setText(
          QStringLiteral("The copy to %1 answered in a form this window cannot read, so what it holds is not known: %2")
              .arg(folder, why));
      copyDoubt = QStringLiteral("What the copy to %1 holds is not known. Remove Kesk's files anyway?").arg(folder);
    } else if (!copy.skipped.isEmpty()) {
      const QString count = QString::number(copy.skipped.size());
      const QString names = copy.skipped.join(QStringLiteral(", "));
      // All values go into one arg call, which fills the places in a single pass. Chained calls
      // would also replace a "%2" that happens to stand in a folder or file name.
      status->setText(QStringLiteral("Your data is copied to %1, but %2 %3 not copied: %4.")
                          .arg(folder, count,
                               copy.skipped.size() == 1 ? QStringLiteral("item was") : QStringLiteral("items were"),
                               names));
      // With two entries skipped this reads "did not take 2 items: a, b."; with one it reads "1
      // item".
      copyDoubt = QStringLiteral("The copy to %1 did not take %2 %3: %4. Remove Kesk's files anyway?")
                      .arg(folder, count, UninstallItems(copy.skipped.size()), names);
    } else {
      status->setText(QStringLiteral("Your data is copied to %1.").arg(folder));
      // A later whole copy lifts the doubt an earlier partial one left.
      copyDoubt.clear();
    }
  }
  NoteRemove();
}

void UninstallDialog::StopDaemon() {
  // Disabled until the reply arrives, so a second click can't send another stop.
  stopDaemonButton->setEnabled(false);
  Engine::RunReadableAsync(
      this, {QStringLiteral("daemon"), QStringLiteral("stop")},
      [this](const EngineReply& reply) {
        stopDaemonButton->setEnabled(true);
        // Starting the command is not enough: a non-zero exit code counts as failure and keeps the
        // button for another try. Success does not restart the removal; the user presses Remove
        // again.
        if (reply.ran && reply.exitCode == 0) {
          stopDaemonButton->hide();
          status->setText(QStringLiteral("The daemon is stopped."));
          NoteRemove();
        } else {
          status->setText(reply.ran ? reply.sentence() : reply.reason);
        }
      },
      UninstallWaits().daemonMs);
}

// Goes straight to RemoveNow when copyDoubt is empty, and otherwise puts its text to the user
// first.
void UninstallDialog::Remove() {
  if (copyDoubt.isEmpty()) {
    RemoveNow();
    return;
  }
  // Pressing Remove again brings the open question forward instead of adding a second one. The box
  // deletes itself on close, so leftOutBox has to become null with it.
  if (leftOutBox) {
    leftOutBox->raise();
    return;
  }
  auto* box = new QMessageBox(QMessageBox::Question, QStringLiteral("Uninstall Kesk"), copyDoubt, QMessageBox::NoButton,
                              this);
  box->setAttribute(Qt::WA_DeleteOnClose);
  // The question contains folder and file names, which must not be read as markup.
  box->setTextFormat(Qt::PlainText);
  HandId(box, QStringLiteral("uninstall.left-out"));
  QPushButton* anyway = box->addButton(QStringLiteral("Remove Anyway"), QMessageBox::AcceptRole);
  QPushButton* keep = box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
  HandId(anyway, QStringLiteral("uninstall.left-out.remove"));
  HandId(keep, QStringLiteral("uninstall.left-out.cancel"));
  // Enter and Escape both mean Cancel here, so going on takes a deliberate choice.
  box->setDefaultButton(keep);
  box->setEscapeButton(keep);
  box->setWindowModality(Qt::WindowModal);
  // open below returns at once, so the answer arrives through this signal and not as a return
  // value.
  connect(box, &QMessageBox::buttonClicked, this, [this, anyway](QAbstractButton* clicked) {
    if (clicked != anyway) return;
    // Asked once for this copy: a refused removal pressed again does not ask again.
    copyDoubt.clear();
    RemoveNow();
  });
  leftOutBox = box;
  box->open();
}

// Locks Remove, Cancel and Copy before anything starts, so neither a second removal nor a new copy
// can be started from them meanwhile. RefuseRemoval unlocks them again.
void UninstallDialog::RemoveNow() {
  removeButton->setEnabled(false);
  cancelButton->setEnabled(false);
  copyButton->setEnabled(false);
  status->setText(QStringLiteral("Removing"));
  // Runs before each attempt, so after a refusal and another press it is called again and has to
  // bear that.
  if (removalHook) removalHook();
  QList<QString> args{QStringLiteral("uninstall"), QStringLiteral("--yes")};
  // isVisibleTo asks whether the box itself was hidden, and holds even when the dialog is not on
  // screen. With the box shown and ticked the command is "uninstall --yes --models".
  if (models->isVisibleTo(this) && models->isChecked()) args << QStringLiteral("--models");
  Engine::RunJsonAsync(this, args, [this](const EngineReply& reply) { TookRemoval(reply); }, UninstallWaits().removeMs);
}

// Looks for a refusal first, then for an empty answer. Any other object counts as a removal that
// went through; files that could not be removed are part of that result and appear in the failed
// list.
void UninstallDialog::TookRemoval(const EngineReply& reply) {
  const QJsonObject answer = reply.json.isObject() ? reply.json.object() : QJsonObject();
  const QJsonValue refused = answer.value(QLatin1String("refused"));
  if (refused.isString())
    RefuseRemoval(refused.toString());
  else if (answer.isEmpty())
    RefuseRemoval(reply.ran ? reply.sentence() : reply.reason);
  else
    ForgetKeysAndShow(answer);
}

void UninstallDialog::ForgetKeysAndShow(const QJsonObject& answer) {
  // Only a removal that went through forgets the keys: after a refusal Kesk is still
  // here and still needs them.
  for (const QString& name : KeyStore::Names()) {
    QString reason;
    KeyStore::Forget(name, reason);  // a key that stays does not hold the result back
  }
  ShowResult(answer);
}

void UninstallDialog::RefuseRemoval(const QString& text) {
  status->setText(text);
  cancelButton->setEnabled(true);
  copyButton->setEnabled(true);
  // Found by the lower-case word "daemon" in the engine's text, so a change of that wording would
  // hide the button. Any other refusal hides it again.
  stopDaemonButton->setVisible(text.contains(QLatin1String("daemon")));
  NoteRemove();
}

// There is no way back from here: the plan's buttons are hidden and Quit takes over as the
// default.
void UninstallDialog::ShowResult(const QJsonObject& shown) {
  resultShown = true;
  result->setText(UninstallPlan::ResultLine(shown));
  failedList->clear();
  const QList<QStringList> failed = UninstallPlan::FailedRows(shown);
  for (const QStringList& row : failed) new QTreeWidgetItem(failedList, row);
  failedList->setVisible(!failed.isEmpty());
  status->setText(QStringLiteral("Kesk's files are removed. The program itself is removed by the system."));
  // Index 1 is the result page, since the constructor adds it after the plan page.
  pages->setCurrentIndex(1);
  removeButton->hide();
  cancelButton->hide();
  copyButton->hide();
  stopDaemonButton->hide();
  cancelButton->setDefault(false);
  quitButton->show();
  quitButton->setDefault(true);
  ShowProgram();
}

// Picks one of three endings. An AppImage path wins over the folder and offers the Trash button; a
// folder under the package's /opt prefix gets the apt command; anything else just gets its
// location named.
void UninstallDialog::ShowProgram() {
  const QString appImage = qEnvironmentVariable("APPIMAGE");
  const QString folder =
      UninstallProgramFolder().isEmpty() ? QCoreApplication::applicationDirPath() : UninstallProgramFolder();
  if (!appImage.isEmpty()) {
    program->setText(
        QStringLiteral("The program is %1. A desktop entry an AppImage integrator made is the integrator's to remove.")
            .arg(appImage));
    programAct->setText(QStringLiteral("Move the AppImage to the Trash and Quit"));
    programAct->setProperty("appImage", appImage);
    programAct->show();
  } else if (folder.startsWith(QLatin1String("/opt/kesk"))) {
    program->setText(QStringLiteral("Remove the program with:  sudo apt remove kesk"));
  } else {
    program->setText(QStringLiteral("The program is at %1.").arg(folder));
  }
}

void UninstallDialog::TrashAppImage(const QString& path) {
  // The path comes from the environment: only a plain file can be the AppImage that runs,
  // so a folder, a link or a missing path is never moved.
  const QFileInfo info(path);
  // isFile follows links and is true for a link to a file, so the link needs a test of its own. On
  // failure the window stays open and the button can be pressed again.
  if (info.isFile() && !info.isSymLink() && QFile::moveToTrash(path)) {
    UninstallEnd()(0);
    return;
  }
  program->setText(QStringLiteral("%1 could not be moved to the Trash.").arg(path));
}

// Presses the button through click, so the call takes the same path as a user, with the question
// about an incomplete copy. True means the press was made, not that anything is removed yet; why
// is set only on false.
bool UninstallDialog::PressRemove(QString& why) {
  if (removeButton->isVisibleTo(this) && removeButton->isEnabled()) {
    removeButton->click();
    return true;
  }
  why = removeButton->toolTip().isEmpty() ? status->text() : removeButton->toolTip();
  return false;
}

// Gives the window's content as tab-separated lines that begin with their kind, such as "remove",
// size, path and contents. The column counts 3 and 4 match the headers of the two lists and must
// change with them.
QStringList UninstallDialog::Said() const {
  QStringList lines{QStringLiteral("status\t") + status->text()};
  for (int row = 0; row < removeList->topLevelItemCount(); ++row) {
    const QTreeWidgetItem* item = removeList->topLevelItem(row);
    if (!item->isHidden()) lines << QStringLiteral("remove\t") + UninstallCells(item, 3).join(QLatin1Char('\t'));
  }
  for (int row = 0; row < keepList->topLevelItemCount(); ++row)
    lines << QStringLiteral("keep\t") + UninstallCells(keepList->topLevelItem(row), 4).join(QLatin1Char('\t'));
  lines << QStringLiteral("button\t%1\t%2")
               .arg(removeButton->text(), removeButton->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("greyed"));
  // Names the Cancel button by its current text while it is the default; once the result is shown
  // this line reads "other".
  lines << QStringLiteral("default\t%1").arg(cancelButton->isDefault() ? cancelButton->text() : QStringLiteral("other"));
  if (resultShown) {
    lines << QStringLiteral("result\t") + result->text();
    lines << QStringLiteral("program\t") + program->text();
  }
  return lines;
}
