/*
 * Shows the catalogue's kinds in a list beside a form for the selected one, and writes the filled
 * form out as a part spec. Fill rebuilds the list from the shared KindTable whenever that reports
 * a change, ShowKind replaces the form for the selected row, and Press runs Write and closes the
 * dialog only if it succeeded. Each row keeps its kind's raw name under Qt::UserRole, because the
 * visible text is a title and may carry a remark. The Build button holds state too: when it is
 * disabled, its tip is the reason that Press returns.
 */
#include "forms/PartMaker.h"

#include "common/KeptFile.h"
#include "common/WheelHold.h"
#include "common/FileNames.h"

#include "common/HandId.h"
#include "common/ScreenFit.h"
#include "partfacts/FieldLabel.h"
#include "forms/FormParts.h"
#include "forms/KindForm.h"
#include "forms/KindTable.h"

#include <QBrush>
#include <QColor>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QColor kPartMakerGrey(0x8a, 0x8f, 0x98);

}  // namespace

// The widgets come first, then the connections, then the read and the first Fill, since Fill and
// ShowKind use nearly all of the widgets.
PartMaker::PartMaker(QWidget* parent, const QString& folder) : QDialog(parent) {
  setWindowTitle(QStringLiteral("New Part"));
  resize(1040, 700);
  HandId(this, QStringLiteral("new-part"));

  auto* layout = new QVBoxLayout(this);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  kindList = new QListWidget(splitter);
  kindList->setMinimumWidth(200);
  HandId(kindList, QStringLiteral("new-part.kinds"));
  auto* pane = new QWidget(splitter);
  auto* paneLayout = new QVBoxLayout(pane);
  title = new QLabel(pane);
  // Plain text keeps a name containing markup characters from being drawn as rich text.
  title->setTextFormat(Qt::PlainText);
  QFont big = title->font();
  big.setPointSizeF(big.pointSizeF() + 3);
  big.setWeight(QFont::Bold);
  title->setFont(big);
  title->setStyleSheet(QStringLiteral("color: %1;").arg(QStringLiteral("#ffffff")));
  HandId(title, QStringLiteral("new-part.title"));
  blurb = new QLabel(pane);
  blurb->setTextFormat(Qt::PlainText);
  blurb->setWordWrap(true);
  blurb->setStyleSheet(QStringLiteral("color: %1;").arg(kPartMakerGrey.name()));
  scroll = new QScrollArea(pane);
  WheelOnlyWhenFocused(scroll);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  paneLayout->addWidget(title);
  paneLayout->addWidget(blurb);
  paneLayout->addWidget(scroll, 1);
  splitter->addWidget(kindList);
  splitter->addWidget(pane);
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 3);
  splitter->setSizes({200, 820});
  layout->addWidget(splitter, 1);

  auto* names = new QWidget(this);
  auto* rows = new QFormLayout(names);
  nameEdit = new QLineEdit(QStringLiteral("part"), names);
  HandId(nameEdit, QStringLiteral("new-part.name"));
  folderEdit = new QLineEdit(folder, names);
  HandId(folderEdit, QStringLiteral("new-part.written-into"));
  rows->addRow(QStringLiteral("Part name"), nameEdit);
  rows->addRow(QStringLiteral("Folder"), folderEdit);
  layout->addWidget(names);

  trouble = FormParts::TroubleLine(QStringLiteral("new-part.trouble"));
  trouble->setParent(this);
  trouble->hide();
  layout->addWidget(trouble);

  // The box's accepted signal is left unconnected although Build has the accept role. Build goes
  // through Press instead, so a failed write leaves the dialog open with its figures.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  buildButton = buttons->addButton(QStringLiteral("Build"), QDialogButtonBox::AcceptRole);
  buildButton->setProperty("primary", true);
  HandIdButtons(buttons, QStringLiteral("new-part"));
  HandId(buildButton, QStringLiteral("new-part.build-it"));
  layout->addWidget(buttons);

  // The reason is dropped here because Press has already put it in the trouble line; the argument
  // serves callers that press Build from code.
  connect(buildButton, &QPushButton::clicked, this, [this] {
    QString why;
    Press(why);
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(kindList, &QListWidget::currentRowChanged, this, &PartMaker::ShowKind);
  // The form receives the folder when it is made, in ShowKind, so a new folder takes effect by
  // making the form for the current row again.
  connect(folderEdit, &QLineEdit::editingFinished, this, [this] { ShowKind(kindList->currentRow()); });
  KindTable& table = KindTable::Shared();
  // The placeholder is a single row, so two or more rows mean kinds are already listed. A read in
  // progress then leaves them standing instead of swapping them for "reading...".
  connect(&table, &KindTable::Changed, this, [this, &table] {
    if (table.stage == KindTable::Reading && kindList->count() >= 2) return;
    Fill();
  });
  table.Read();
  // Called directly because the catalogue may already be Ready from an earlier dialog, in which
  // case waiting for Changed could leave the list empty.
  Fill();
  // Over the middle of the window it belongs to and held to the screen, as every dialog
  // over the main window opens; Qt's own placing put it against the screen's top edge.
  if (parent) {
    ensurePolished();
    layout->activate();
    ScreenFit::OpenOverParent(this);
  }
}

PartMaker::~PartMaker() = default;

QStringList PartMaker::Kinds() {
  return KindTable::Shared().names;
}

// Setting the row that is already current emits no signal, so ShowKind is called directly in that
// case; otherwise the row change calls it. Until the catalogue is ready the only row is the
// placeholder, which carries no name, so a real kind's name gives false.
bool PartMaker::ChooseKind(const QString& kindName) {
  for (int i = 0; i < kindList->count(); ++i) {
    if (kindList->item(i)->data(Qt::UserRole).toString() != kindName) continue;
    if (kindList->currentRow() == i)
      ShowKind(i);
    else
      kindList->setCurrentRow(i);
    return true;
  }
  return false;
}

// The selection is remembered by kind name, not by row, because a refill may move the kind.
// Signals are blocked from before the clear until the new row is set, or ShowKind would run on
// half-filled lists; it is then called once by hand.
void PartMaker::Fill() {
  const KindTable& table = KindTable::Shared();
  QListWidgetItem* current = kindList->currentItem();
  const QString remembered = current ? current->data(Qt::UserRole).toString() : QString();
  const bool blocked = kindList->blockSignals(true);
  kindList->clear();

  if (table.stage == KindTable::Ready) {
    // Row 0 is the fallback when nothing was selected or the remembered kind is gone.
    int select = 0;
    for (const QString& name : table.names) {
      auto* item = new QListWidgetItem(KindTitle(name), kindList);
      item->setData(Qt::UserRole, name);
      const KindOfSeam* entry = table.Of(name);
      // A name listed without an entry behind it is greyed as well, so the row remains visible
      // with a reason.
      const QString why = entry ? WhyKindNotHere(*entry, KindFormPlace::Any) : QStringLiteral("not read");
      if (!why.isEmpty()) {
        item->setForeground(QBrush(kPartMakerGrey));
        // The list says only that it cannot be made here; why is its tip and the greyed
        // Build's, in full.
        item->setText(QStringLiteral("%1  (cannot be made in this dialog)").arg(KindTitle(name)));
        item->setToolTip(why);
      }
      // The item was appended by its constructor, so the last index is its own row.
      if (!remembered.isEmpty() && name == remembered) select = kindList->count() - 1;
    }
    kindList->setCurrentRow(select);
    kindList->blockSignals(blocked);
    // The list is as wide as its longest row, "(cannot be made in this dialog)" and all,
    // with room for a scroll bar: a row cut at the list's edge hid why it was grey.
    kindList->setMinimumWidth(std::max(200, kindList->sizeHintForColumn(0) + 2 * kindList->frameWidth() +
                                                kindList->verticalScrollBar()->sizeHint().width()));
    ShowKind(select);
    return;
  }

  const bool failed = table.stage == KindTable::Failed;
  auto* placeholder =
      new QListWidgetItem(failed ? QStringLiteral("no kinds") : QStringLiteral("reading..."), kindList);
  // Without flags the row can be neither selected nor used as a kind.
  placeholder->setFlags(Qt::NoItemFlags);
  placeholder->setToolTip(table.Progress());
  title->setText(failed ? QStringLiteral("No answer from the engine") : QStringLiteral("Reading the kinds"));
  blurb->setText(table.Progress());
  buildButton->setEnabled(false);
  // The tip is more than decoration: Press returns it as the reason while the button is disabled.
  buildButton->setToolTip(table.Progress());
  kindList->blockSignals(blocked);
}

// Rows outside the list are ignored, which covers the -1 Qt reports when there is no current row,
// and so is the placeholder of a catalogue not ready. Otherwise a fresh form is made on each call,
// even for the same kind.
void PartMaker::ShowKind(int row) {
  const KindTable& table = KindTable::Shared();
  if (table.stage != KindTable::Ready || row < 0 || row >= kindList->count()) return;
  const QString name = kindList->item(row)->data(Qt::UserRole).toString();
  const KindOfSeam* entry = table.Of(name);
  title->setText(KindTitle(name));
  blurb->setText(KindBlurb(name));
  KindFormPlace place;
  // The same mode is passed to WhyKindNotHere below, so the form and the verdict on Build are
  // about the same setting.
  place.mode = KindFormPlace::Any;
  place.whereNewThingsGo = folderEdit->text().trimmed();
  form = new KindForm(name, place, QStringLiteral("new-part"));
  // A message left by a failed Build goes away at the first edit.
  connect(form, &KindForm::Edited, trouble, &QLabel::hide);
  scroll->setWidget(form);  // deletes the form shown before
  trouble->clear();
  trouble->hide();
  const QString why = entry ? WhyKindNotHere(*entry, KindFormPlace::Any) : QString();
  buildButton->setEnabled(why.isEmpty());
  buildButton->setToolTip(why);
}

// The checks run in order and the first failure gives the reason: the form, its figures, the name,
// the folder, then the file itself. The dialog is neither closed nor changed here; that is left to
// Press.
bool PartMaker::Write(QString& why) {
  if (!form) {
    why = KindTable::Shared().Progress();
    return false;
  }
  const QJsonObject node = form->Node(why);
  // An empty node is the form's refusal, with why already filled in by it.
  if (node.isEmpty()) return false;
  // The name is shown as typed and names the spec's file.
  const QString name = nameEdit->text().trimmed();
  if (!PartNameFits(name, why)) return false;
  const QString folder = folderEdit->text().trimmed();
  if (folder.isEmpty()) {
    why = QStringLiteral("Written into  no folder");
    return false;
  }
  // The folder has to exist already; it is not created.
  if (!QFileInfo(folder).isDir()) {
    why = QStringLiteral("Written into  no folder at %1").arg(folder);
    return false;
  }
  // The spec is named as every part's is, so that its build, its session's saves and the
  // project's search for unlisted parts all find the one file.
  const QString path = QDir(folder).filePath(PartSpecFileName(name));
  // Written whole or not at all: a failed write leaves an earlier spec of that name as it was.
  QSaveFile file(path);
  // For a part named "bracket" the file holds {"name": "bracket", "solid": {...}}, the solid being
  // the form's node unchanged.
  const QByteArray bytes =
      QJsonDocument(QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("solid"), node}}).toJson();
  // The order matters: the commit is reached only after the file opened and took the full number
  // of bytes. A QSaveFile that is never committed leaves the target file untouched.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !KeptFile::Commit(file)) {
    why = QStringLiteral("%1 could not be written: %2").arg(path, file.errorString());
    return false;
  }
  // Set only after the commit, so a failed attempt keeps the path of the last spec really written.
  written = path;
  return true;
}

bool PartMaker::Press(QString& why) {
  // A click cannot reach a disabled button but a call from code can, so the same bar is applied
  // here.
  if (!buildButton->isEnabled()) {
    why = buildButton->toolTip();
    return false;
  }
  if (!Write(why)) {
    trouble->setText(why);
    trouble->show();
    return false;
  }
  accept();
  return true;
}
