// The chat's attachments: files the person chooses, drops or pastes, and the part or
// document open in the window, each shown as a chip above the question field.

#include "assist/AssistChat.h"

#include "common/FlowLayout.h"
#include "common/HandId.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QToolButton>
#include <QUrl>

namespace {

// The complete base name up to its first ".": "bracket.part.json" gives "bracket".
QString ChatAttachName(const QString& path) {
  // A file name that begins with "." has nothing before its first ".", so it gives an empty name.
  return QFileInfo(path).fileName().section(QLatin1Char('.'), 0, 0);
}

}  // namespace

// Returns false with the reason filled in and the list untouched; the chips, picker and controls
// are brought up to date only once the file is in the list.
bool AssistChat::Attach(const QString& path, QString& reason) {
  ChatRules::Attachment attachment;
  if (!ChatRules::Classify(path, attachment, reason)) return false;
  for (const ChatRules::Attachment& held : attachments) {
    // Compares the path that Classify stored, not the argument, since that is the path the list
    // holds.
    if (held.path == attachment.path) {
      reason = QStringLiteral("This file is already attached.");
      return false;
    }
  }
  // "Pasted image 2.png" is held as plain "Pasted image". Several may then share a name, and the
  // path still tells them apart.
  if (attachment.name.startsWith(QLatin1String("Pasted image"))) attachment.name = QStringLiteral("Pasted image");
  attachments.append(attachment);
  NoteChips();
  FillPicker();
  NoteControls();
  return true;
}

// At most one open part or document is held: an entry with a kind other than 0 blocks another
// until its chip is removed.
bool AssistChat::AttachPart(QString& reason) {
  for (const ChatRules::Attachment& held : attachments) {
    if (held.kind != 0) {
      reason = QStringLiteral("The part is already attached.");
      return false;
    }
  }
  // A source that was never set counts as an empty path; it must not be called.
  const QString part = partSource ? partSource() : QString();
  const QString document = documentSource ? documentSource() : QString();
  ChatRules::Attachment attachment;
  // The part wins over the document, which then lends only its name: with "bracket.part.json" in
  // front, the chip's name is "bracket" while the path is the part's.
  if (!part.isEmpty()) {
    attachment.kind = 2;
    attachment.path = part;
    attachment.label = QStringLiteral("Part");
    // No size is measured for a part, and -1 cannot be mistaken for a real one.
    attachment.bytes = -1;
    attachment.name = document.isEmpty() ? QStringLiteral("Open part") : ChatAttachName(document);
  } else if (!document.isEmpty() && QFileInfo(document).isFile()) {
    attachment.kind = 1;
    attachment.path = document;
    attachment.name = ChatAttachName(document);
    attachment.bytes = QFileInfo(document).size();
    // Lower case first, so that ".CadStress" matches as well.
    const QString lower = document.toLower();
    const bool study = lower.contains(QLatin1String(".cadstress")) || lower.contains(QLatin1String(".cadthermal")) ||
                       lower.contains(QLatin1String("study"));
    attachment.label = study ? QStringLiteral("Study") : QStringLiteral("Document");
  } else {
    reason = QStringLiteral("No part is open. Open a part or a study first.");
    return false;
  }
  attachments.append(attachment);
  NoteChips();
  NoteControls();
  return true;
}

void AssistChat::RemoveChip(int index) {
  // The index comes from a click on a chip, so it is checked before the list is touched.
  if (index < 0 || index >= attachments.size()) return;
  attachments.removeAt(index);
  NoteChips();
  FillPicker();
  NoteControls();
}

// Rebuilds the whole row from the list, so it has to run after every change to it: the chips'
// numbers and Remove indexes are positions in that list.
void AssistChat::NoteChips() {
  // A chip may be taken away from inside its own Remove click: it leaves the panel at
  // once and is deleted when the click is done.
  while (QLayoutItem* item = chipLayout->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();
      widget->setParent(nullptr);
      widget->deleteLater();
    }
    // takeAt gives up ownership of the item, and deleting the item does not delete its widget.
    delete item;
  }
  int n = 0;
  for (const ChatRules::Attachment& attachment : attachments) {
    ++n;
    auto* chip = new QFrame(chipRow);
    chip->setObjectName(QStringLiteral("AssistChatChip"));
    chip->setStyleSheet(QStringLiteral("#AssistChatChip { background: %1; border: 1px solid %2; border-radius: 10px; }")
                            .arg(QStringLiteral("#383838"), QStringLiteral("#4c4c4c")));
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(8, 1, 2, 1);
    row->setSpacing(4);
    auto* label = new QLabel(ChatRules::ChipSaid(attachment), chip);
    // Plain text keeps a file name that holds markup from being rendered as such.
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("background: transparent;"));
    HandId(label, QStringLiteral("assist-chat.chip-%1").arg(n));
    row->addWidget(label);
    auto* remove = new QToolButton(chip);
    remove->setText(QStringLiteral("Remove"));
    remove->setStyleSheet(QStringLiteral("QToolButton { border: 0; background: transparent; padding: 0 4px; }"));
    remove->setToolTip(ChatRules::Tip(QStringLiteral("Removes this attachment from the next question"), {}, {}));
    HandId(remove, QStringLiteral("assist-chat.chip-%1.remove").arg(n));
    // Held by value, as n goes on counting. With three chips, removing index 0 redraws the other
    // two with indexes 0 and 1.
    const int index = n - 1;
    connect(remove, &QToolButton::clicked, this, [this, index] { RemoveChip(index); });
    row->addWidget(remove);
    chipLayout->addWidget(chip);
  }
  chipRow->setVisible(!attachments.isEmpty());

  bool image = false;
  for (const ChatRules::Attachment& attachment : attachments)
    if (attachment.label == QLatin1String("Image")) image = true;
  // Depends on the chosen model as well as on the list, so the note is right only for the model
  // chosen when this runs.
  if (image && !Chosen().readsImages) {
    imageNote->setText(QStringLiteral("This model cannot read images. It receives the image format and size only."));
    imageNote->show();
  } else {
    imageNote->clear();
    imageNote->hide();
  }
}

void AssistChat::AttachEach(const QStringList& paths) {
  for (const QString& path : paths) {
    QString reason;
    // A refused file has its reason said and the rest are still tried.
    if (!Attach(path, reason)) Say(reason);
  }
}

void AssistChat::ChooseFiles() {
  // A cancelled dialog gives an empty list, and nothing is attached.
  const QStringList paths = QFileDialog::getOpenFileNames(
      this, QStringLiteral("Attach"), QString(),
      QStringLiteral("Attachments (*.png *.jpg *.jpeg *.step *.stp *.pdf *.csv *.txt *.md *.json)"));
  AttachEach(paths);
}

void AssistChat::dragEnterEvent(QDragEnterEvent* event) {
  // Qt delivers the drop only if the drag was accepted here.
  if (event->mimeData()->hasUrls() || event->mimeData()->hasImage()) event->acceptProposedAction();
}

void AssistChat::dropEvent(QDropEvent* event) {
  QStringList paths;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) paths.append(url.toLocalFile());
  AttachEach(paths);
  event->acceptProposedAction();
}
