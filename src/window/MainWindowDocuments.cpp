// The window's documents: what a run or an opener began, kept in the order begun, and
// the busy mark a run puts on its document while it works. Parking and restoring what
// the window shows, the tab strip and closing join with the documents' own family.

#include "window/MainWindow.h"

#include "common/HandId.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

// A title no open document has: the name, else the name with the kind's suffix, else
// that with a number from 2.
QString UniqueTitle(const QString& kind, const QString& name, const QStringList& inUse) {
  // Comparison is case-sensitive and exact. With kind "part" and name "Bracket" taken, the result
  // is "Bracket built", then "Bracket built 2", "Bracket built 3" and so on; a kind without a case
  // of its own is used as the suffix itself.
  if (!inUse.contains(name)) return name;
  QString suffix = kind;
  if (kind == QLatin1String("part on the kernel")) suffix = QStringLiteral("(editable)");
  if (kind == QLatin1String("part")) suffix = QStringLiteral("built");
  const QString candidate = QStringLiteral("%1 %2").arg(name, suffix);
  if (!inUse.contains(candidate)) return candidate;
  for (int n = 2;; ++n) {
    const QString numbered = QStringLiteral("%1 %2").arg(candidate, QString::number(n));
    if (!inUse.contains(numbered)) return numbered;
  }
}

}  // namespace

// With Home in front no record has the front id, so the lookup gives null and leaving is allowed.
// The reason is written only on refusal.
bool MainWindow::CanLeaveDocument(QString& why) const {
  const OpenDocument* front = DocumentById(frontDocument);
  if (front && front->busy) {
    why = QStringLiteral("%1 is busy (%2). Wait for it to finish.").arg(front->title, front->busyWhy);
    return false;
  }
  return true;
}

// Kind, path and name must all match for a document to be taken up again instead of added. A busy
// match is passed over, so its run keeps its own record and the new document gets a different
// title.
bool MainWindow::BeginDocument(const QString& kind, const QString& name, const QString& path, QString& why) {
  beganDocument = lastDocumentId;
  if (!CanLeaveDocument(why)) return false;
  for (const OpenDocument& document : std::as_const(documents)) {
    if (document.kind == kind && document.path == path && document.name == name && !document.busy) {
      frontDocument = document.id;
      beganDocument = document.id;
      return true;
    }
  }
  QStringList titles;
  for (const OpenDocument& document : std::as_const(documents)) titles << document.title;
  OpenDocument document;
  // Ids only count up here and are not handed out again after a close, so an id held across an
  // export or a dialog cannot come to mean another document. Tab numbers do shift.
  document.id = ++lastDocumentId;
  document.kind = kind;
  document.title = UniqueTitle(kind, name, titles);
  document.name = name;
  document.path = path;
  documents.append(document);
  frontDocument = document.id;
  beganDocument = document.id;
  return true;
}

bool MainWindow::BeginDocument(const QString& kind, const QString& name, const QString& path) {
  QString why;
  if (BeginDocument(kind, name, path, why)) return true;
  SayRefused(QStringLiteral("Opening %1").arg(name), why);
  return false;
}

// An id no longer in the list is ignored, so a run may report its end after its document has gone.
void MainWindow::DocumentBusy(int id, bool busy, const QString& what) {
  for (OpenDocument& document : documents) {
    if (document.id != id) continue;
    document.busy = busy;
    document.busyWhy = busy ? what : QString();
    return;
  }
}

// The pointer leads into the list itself: don't keep it across anything that adds or removes
// documents.
const MainWindow::OpenDocument* MainWindow::DocumentById(int id) const {
  for (const OpenDocument& document : documents)
    if (document.id == id) return &document;
  return nullptr;
}

// Home comes first, so a line's index is also its tab number. Fields within a line are separated
// by tab characters.
QStringList MainWindow::DocumentsSaid() const {
  QStringList lines{QStringLiteral("Home")};
  for (const OpenDocument& document : documents) {
    QString line = QStringLiteral("%1\t%2").arg(document.title, document.kind);
    if (document.busy) line += QStringLiteral("\tbusy: %1").arg(document.busyWhy);
    if (document.kind == QLatin1String("Part")) {
      // The part on a session: where its history stands, and where it was last saved.
      const int at = document.id == frontDocument ? partInHand.historyAt : parkedParts.value(document.id).hand.historyAt;
      line += QStringLiteral("\thistory %1, saved at %2").arg(QString::number(at), QString::number(document.savedAt));
    }
    lines << line;
  }
  return lines;
}

// Tab 0 is Home, so the document at index 0 is tab 1. An unknown id gives -1, which callers must
// check before using it as an index.
int MainWindow::TabOfDocument(int id) const {
  for (int i = 0; i < documents.size(); ++i)
    if (documents[i].id == id) return i + 1;
  return -1;
}

// Compares the part's bytes with those it was loaded from, taking the source spec when there is
// one. Without a live session or a spec the answer is false, and CloseDocument then closes without
// asking.
bool MainWindow::HandUnwritten(const PartOnSession& hand, const EngineSession* s) {
  if (!s || !s->alive || hand.spec.isEmpty()) return false;
  return SpecBytes(hand.source.isEmpty() ? hand.spec : hand.source) != hand.loadedBytes;
}

bool MainWindow::SwitchToDocument(int tab, QString& why) {
  if (tab < 0 || tab > documents.size()) {
    why = QStringLiteral("Tab %1 does not exist. Tabs: 0 to %2.")
              .arg(QString::number(tab), QString::number(documents.size()));
    return false;
  }
  if (tab == CurrentDocument()) return true;
  // RestoreDocument takes an id, not a tab: tab 2 becomes the id of documents[1], and Home is
  // passed as 0.
  if (!RestoreDocument(tab == 0 ? 0 : documents[tab - 1].id, why)) return false;
  if (tab == 0) NoteWhatIsOpen(QString(), QStringLiteral("Home is in front: pick a document tab or open one"));
  return true;
}

// The tab must already be checked to lie from 1 to the document count; CloseDocument does so
// before calling.
bool MainWindow::RemoveDocumentAt(int tab, QString& why) {
  const int id = documents[tab - 1].id;
  if (id == frontDocument) {
    // The tab before it comes to the front; the closed one's session is parked on the way.
    if (!RestoreDocument(tab > 1 ? documents[tab - 2].id : 0, why)) return false;
    if (tab == 1) NoteWhatIsOpen(QString(), QStringLiteral("Home is in front: pick a document tab or open one"));
  }
  // The record goes only after another tab has come forward, so a refused switch leaves the list
  // as it was. Closing tab 2 of 3 while in front brings documents[0] forward, then removes
  // documents[1].
  documents.removeAt(tab - 1);
  // For a document that was in front, the session is found here only because the switch above has
  // just parked it.
  if (parkedParts.contains(id)) {
    CloseDoor(parkedParts[id].session, DoorDelete::Later);
    parkedParts.remove(id);
  }
  return true;
}

bool MainWindow::CloseDocument(int tab, QString& why, bool withoutQuestion) {
  if (tab == 0) {
    why = QStringLiteral("Home cannot be closed.");
    return false;
  }
  if (tab < 0 || tab > documents.size()) {
    why = QStringLiteral("Tab %1 does not exist. Tabs: 0 to %2.")
              .arg(QString::number(tab), QString::number(documents.size()));
    return false;
  }
  // A copy, because the list may change while the question box is open.
  const OpenDocument document = documents[tab - 1];
  const bool front = document.id == frontDocument;
  if (front && !CanLeaveDocument(why)) return false;
  if (document.busy) {
    why = QStringLiteral("%1 is busy (%2). Wait for it to finish.").arg(document.title, document.busyWhy);
    return false;
  }
  // The front part lives in the window's own members, any other in its parked entry. A document
  // with no parked entry yields an empty hand, which counts as having nothing unwritten.
  const PartOnSession hand = front ? partInHand : parkedParts.value(document.id).hand;
  const EngineSession* held = front ? session.data() : parkedParts.value(document.id).session.data();
  if (withoutQuestion || !HandUnwritten(hand, held)) return RemoveDocumentAt(tab, why);

  QMessageBox box(QMessageBox::Warning, QStringLiteral("Unsaved Document"),
                  QStringLiteral("Unsaved edits on %1").arg(document.title), QMessageBox::NoButton, this);
  box.setObjectName(QStringLiteral("UnsavedDocumentBox"));
  // Keeps a title containing markup characters from being rendered as rich text.
  box.setTextFormat(Qt::PlainText);
  box.setInformativeText(
      QStringLiteral("Edit %1 of %2. Last saved at %3. Save exports the part as STEP; Discard closes the tab without "
                     "saving.")
          .arg(QString::number(hand.historyAt), QString::number(hand.historyOf),
               hand.exported ? QStringLiteral("the last export") : QStringLiteral("it was opened")));
  QPushButton* save = box.addButton(QStringLiteral("Save"), QMessageBox::AcceptRole);
  QPushButton* discard = box.addButton(QStringLiteral("Discard"), QMessageBox::DestructiveRole);
  QAbstractButton* cancel = box.addButton(QMessageBox::Cancel);
  HandId(save, QStringLiteral("documents.close.save"));
  HandId(discard, QStringLiteral("documents.close.discard"));
  HandId(cancel, QStringLiteral("documents.close.cancel"));
  box.setDefaultButton(save);
  // Escape or closing the box counts as Cancel, so neither can discard edits.
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == discard) {
    // exec() ran an event loop, so the tab is looked up afresh; a document already gone counts as
    // closed.
    const int at = TabOfDocument(document.id);
    return at < 1 || RemoveDocumentAt(at, why);
  }
  if (box.clickedButton() != save) {
    why = QStringLiteral("Cancelled");
    return false;
  }
  // The export works on the part in hand, so a parked part has to come to the front first.
  if (!front && !SwitchToDocument(TabOfDocument(document.id), why)) return false;
  // Tab numbers may change before the export is done: the tab is found again by its id.
  QPointer<MainWindow> window(this);
  const int id = document.id;
  ExportHandPart([window, id](const QString&) {
    if (!window) return;
    const int at = window->TabOfDocument(id);
    if (at < 0) return;
    QString refused;
    // Passes true to skip the question, which would otherwise be able to appear a second time. The
    // busy checks still apply, and a refusal is told here because the first caller has already
    // returned.
    if (!window->CloseDocument(at, refused, true)) window->SayRefused(QStringLiteral("Closing the document"), refused);
  });
  // After Save, true means the export was asked for; the tab may still be open until the callback
  // closes it.
  return true;
}
