/*
 * Loads a text file into the spec page's editor, writes it back and makes each save a step that
 * can be undone. specPath names the file on the page and specLoaded holds its text as last read or
 * written, which becomes the "before" of the next save. A save goes from SaveSpecText to
 * SpecSaved, which hands the history two closures. Both write through PutBack and then reload the
 * page with OpenSpecText, so BuildSpecPage must have run before a file can be opened.
 */
#include "window/MainWindow.h"

#include "common/HandId.h"
#include "project/History.h"

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Writes text to path as UTF-8, but only while the file still holds expected: an edit
// made outside the window since is refused, never overwritten.
bool PutBack(const QString& path, const QString& expected, const QString& text, QString& why) {
  // why is a clause without a capital, since the callers set it after "Undo left ... as it is:" or
  // its Redo counterpart.
  QFile now(path);
  if (!now.open(QIODevice::ReadOnly)) {
    why = QStringLiteral("it cannot be read now (%1)").arg(now.errorString());
    return false;
  }
  // Text is compared after decoding. The file is opened without the Text flag, so line ends are
  // not converted and a change in them alone counts as a change.
  const QString held = QString::fromUtf8(now.readAll());
  now.close();
  if (held != expected) {
    why = QStringLiteral("it was changed outside the editor since");
    return false;
  }
  // QSaveFile writes to a temporary file and replaces the real one only at commit. A failed write
  // also makes commit fail, so the one check there covers both and the old file stays whole.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    why = file.errorString();
    return false;
  }
  file.write(text.toUtf8());
  if (!file.commit()) {
    why = file.errorString();
    return false;
  }
  return true;
}

}  // namespace

// Needs centreStack to exist, as the page is added to it and its number kept in specPage.
void MainWindow::BuildSpecPage(QWidget* parent) {
  // The spec page: the file's name over a plain text editor; the richer editor with its
  // engine column replaces the editor behind OpenSpecText and SaveSpecText.
  specPageWidget = new QWidget(parent);
  specPageWidget->setObjectName(QStringLiteral("SpecEditor"));
  auto* layout = new QVBoxLayout(specPageWidget);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* bar = new QWidget(specPageWidget);
  auto* barLayout = new QHBoxLayout(bar);
  barLayout->setContentsMargins(8, 4, 8, 4);
  specFileLabel = new QLabel(QStringLiteral("No file is open."), bar);
  // A file name is shown letter for letter, even if it contains something that looks like markup.
  specFileLabel->setTextFormat(Qt::PlainText);
  barLayout->addWidget(specFileLabel, 1);
  auto* save = new QPushButton(QStringLiteral("Save"), bar);
  HandId(save, QStringLiteral("spec.save"));
  save->setShortcut(QKeySequence::Save);
  barLayout->addWidget(save);
  auto* back = new QPushButton(QStringLiteral("Back"), bar);
  HandId(back, QStringLiteral("spec.back"));
  barLayout->addWidget(back);
  layout->addWidget(bar);
  specEditor = new QPlainTextEdit(specPageWidget);
  specEditor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  HandId(specEditor, QStringLiteral("spec.text"));
  layout->addWidget(specEditor, 1);
  specPage.index = centreStack->addWidget(specPageWidget);

  // specPath is read when the button is clicked, so the refusal names the file open at that
  // moment.
  connect(save, &QPushButton::clicked, this, [this] {
    QString why;
    if (!SaveSpecText(why)) SayRefused(QStringLiteral("Saving %1").arg(QFileInfo(specPath).fileName()), why);
  });
  connect(back, &QPushButton::clicked, this, [this] { ShowSpecEditor(false); });
}

// Nothing on the page changes until the file has been read, so a failed open leaves the former
// file, text and label in place. note, if given, follows the name in brackets.
bool MainWindow::OpenSpecText(const QString& path, const QString& note, QString& why) {
  if (!specEditor) {
    why = QStringLiteral("this window has no spec page");
    return false;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    why = QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString());
    return false;
  }
  const QString text = QString::fromUtf8(file.readAll());
  specPath = path;
  specLoaded = text;
  // setPlainText also clears the editor's own undo steps, so typing cannot be undone back into the
  // previous file's text.
  specEditor->setPlainText(text);
  const QString name = QFileInfo(path).fileName();
  specFileLabel->setText(note.isEmpty() ? name : QStringLiteral("%1  (%2)").arg(name, note));
  specFileLabel->setToolTip(path);
  return true;
}

bool MainWindow::SaveSpecText(QString& why) {
  if (!specEditor || specPath.isEmpty()) {
    why = QStringLiteral("no file is open on the spec page");
    return false;
  }
  const QString text = specEditor->toPlainText();
  QSaveFile file(specPath);
  if (!file.open(QIODevice::WriteOnly)) {
    why = file.errorString();
    return false;
  }
  file.write(text.toUtf8());
  if (!file.commit()) {
    why = file.errorString();
    return false;
  }
  // The former text must be taken before specLoaded moves on, as it is what Undo will write back.
  const QString before = specLoaded;
  specLoaded = text;
  // Sets the bare name again, dropping a note such as "put back by Undo" that no longer fits.
  specFileLabel->setText(QFileInfo(specPath).fileName());
  SpecSaved(specPath, before);
  return true;
}

// Reads the saved text from the editor, so it must run before the editor's content changes again.
// Sizes are UTF-8 bytes, not characters: "é" counts as two.
void MainWindow::SpecSaved(const QString& path, const QString& before) {
  const QString name = QFileInfo(path).fileName();
  const QString saved = specEditor ? specEditor->toPlainText() : QString();
  const qsizetype savedBytes = saved.toUtf8().size();
  if (history) history->Did(
      QStringLiteral("Save %1").arg(name),
      QStringLiteral("%1 was written from the editor, %2 bytes over %3").arg(name).arg(savedBytes).arg(before.toUtf8().size()),
      [this, path, name, before, saved] {
        QString why;
        // Undo expects the saved text in the file and Redo the earlier one, so each goes ahead
        // only from the state the other step left.
        if (!PutBack(path, saved, before, why)) {
          SayEngine(QStringLiteral("Undo left %1 as it is: %2").arg(path, why), true);
          return false;
        }
        // Asked before OpenSpecText, which sets specPath to path and would make this true every
        // time.
        const bool showing = specPath == path;
        OpenSpecText(path, showing ? QStringLiteral("put back by Undo") : QString(), why);
        return true;
      },
      [this, path, name, before, saved] {
        QString why;
        if (!PutBack(path, before, saved, why)) {
          SayEngine(QStringLiteral("Redo left %1 as it is: %2").arg(path, why), true);
          return false;
        }
        OpenSpecText(path, QStringLiteral("put back by Redo"), why);
        return true;
      });
  SayEngine(QStringLiteral("Saved %1, %2 bytes").arg(name).arg(savedBytes), false);
}

void MainWindow::SpecRunAsked(const QString& path, const QString& verb) {
  // The page is left first, whatever the run then does.
  ShowSpecEditor(false);
  const QString name = QFileInfo(path).fileName();
  QString what;
  QString run;
  // The verb only picks the wording, and any verb not named here reads as a build. "simulate" on
  // arm.txt gives "Running the rig arm.txt" and "this window cannot start the rig of arm.txt yet".
  if (verb == QLatin1String("cad assemble")) {
    what = QStringLiteral("Assembling %1").arg(name);
    run = QStringLiteral("the assembly of %1").arg(name);
  } else if (verb == QLatin1String("simulate")) {
    what = QStringLiteral("Running the rig %1").arg(name);
    run = QStringLiteral("the rig of %1").arg(name);
  } else {
    what = QStringLiteral("Building %1").arg(name);
    run = QStringLiteral("the build of %1").arg(name);
  }
  // The assembly, rig and build runs are not part of this window yet.
  SayRefused(what, QStringLiteral("this window cannot start %1 yet").arg(run));
}
