// The window's documents: one tab each in the strip below the centre pages, begun by
// whatever opens or runs something in the middle, switched and closed from the strip,
// marked busy while a run works for them and unsaved while a part on the kernel holds
// edits that no save holds. What the window shows is parked and put back by the window
// itself (MainWindowDocumentsPark.cpp).

#include "window/documents/DocumentsFamily.h"
#include "common/Figures.h"
#include "window/modelling/SketchFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "window/part/TimelineFamily.h"

#include "common/HandId.h"
#include "common/LargeBlocks.h"
#include "engine/EngineSession.h"
#include "common/ModelHand.h"
#include "project/History.h"
#include "window/documents/DocumentTabs.h"
#include "window/documents/ProjectFamily.h"
#include "viewport/ViewportWidget.h"
#include "window/part/PartRevisionRules.h"
#include "window/modelling/SketchFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "window/documents/DocumentsContext.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QJsonArray>
#include <QJsonObject>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

QString OpenDocument::TabName() const { return DocumentTabs::ShownText(title, kind); }

namespace {

const QString kDocumentsPartOnKernel = QStringLiteral("part on the kernel");

// Longer than the turns a close takes to let go of what the document held.
constexpr int kClosedDocumentRestMs = 100;

QString DocumentsNoTab(int tab, int count) {
  return QStringLiteral("Tab %1 does not exist. Tabs: 0 to %2.").arg(QString::number(tab), QString::number(count - 1));
}

QString DocumentsBusy(const OpenDocument& document) {
  return QStringLiteral("%1 is busy (%2). Wait for it to finish.").arg(document.TabName(), document.busyWhy);
}

// The history's name for a document: ids are never given twice in a window's life.
QString DocumentsActsOn(int id) { return QStringLiteral("document %1").arg(id); }

// The name under which the steps of a part on no tab (its tab closed) are looked up.
QString DocumentsActsOnNoTab(const QString& name) { return QStringLiteral("part %1 on no tab").arg(name); }

// Whether a document that shows a part from its files is the part about to be opened on
// the kernel in folder under name.
bool DocumentsSamePart(const OpenDocument& document, const QString& name, const QString& folder) {
  if (document.kind != QLatin1String("part") || document.busy || document.name != name) return false;
  return QDir::cleanPath(QFileInfo(document.path).absolutePath()) ==
         QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

}  // namespace

DocumentsFamily::DocumentsFamily(DocumentsContext& window) : window(window) {}

void DocumentsFamily::BuildDocumentTabs(QVBoxLayout* column) {
  documentTabs = new DocumentTabs(column->parentWidget());
  HandId(documentTabs, QStringLiteral("documents"));
  column->addWidget(documentTabs);
  // The hand reads the strip as the documents' own lines, one per tab.
  HandPointerOn(documentTabs, HandPointer{{}, {}, [this] {
                  return QJsonObject{{QStringLiteral("tabs"), QJsonArray::fromStringList(DocumentsSaid())}};
                }});
  // The title is taken before the act: a closed tab has none afterwards.
  connect(documentTabs, &DocumentTabs::Chosen, this, [this](int tab) {
    const QString title = documentTabs ? documentTabs->ShownTitle(tab) : QString();
    QString why;
    if (!SwitchToDocument(tab, why)) window.SayRefused(QStringLiteral("Switching to %1").arg(title), why);
  });
  connect(documentTabs, &DocumentTabs::CloseWanted, this, [this](int tab) {
    const QString title = documentTabs ? documentTabs->ShownTitle(tab) : QString();
    QString why;
    if (!CloseAsAsked(tab, why)) window.SayRefused(QStringLiteral("Closing %1").arg(title), why);
  });
}

int DocumentsFamily::CurrentDocument() const { return documentTabs ? documentTabs->current : 0; }

int DocumentsFamily::DocumentCount() const { return documentTabs ? documentTabs->Count() : 0; }

OpenDocument* DocumentsFamily::DocumentInFront() {
  const int tab = CurrentDocument();
  return tab >= 1 && tab <= documents.size() ? &documents[tab - 1] : nullptr;
}

const OpenDocument* DocumentsFamily::DocumentInFront() const {
  const int tab = CurrentDocument();
  return tab >= 1 && tab <= documents.size() ? &documents[tab - 1] : nullptr;
}

QString DocumentsFamily::ActsOnDocumentInFront() const {
  const OpenDocument* front = DocumentInFront();
  return front ? DocumentsActsOn(front->id) : QString();
}

QString DocumentsFamily::ActsOnPart(const QString& name) const {
  // The tab's record keeps the name the part had when it was parked; the part in hand
  // answers for the one in front. With Home in front the part in hand is still the one
  // last shown, but its steps are parked under its own tab behind.
  for (const OpenDocument& document : documents)
    if ((document.kind == QLatin1String("part") || document.kind == kDocumentsPartOnKernel) &&
        document.name == name && &document != DocumentInFront())
      return DocumentsActsOn(document.id);
  if (window.PartInHand().name == name) return ActsOnDocumentInFront();
  return DocumentsActsOnNoTab(name);
}

bool DocumentsFamily::CanLeaveDocument(QString& why) const {
  if (window.sketch().SketchOpen()) {
    why = QStringLiteral("A sketch is open. Finish or discard it first.");
    return false;
  }
  const OpenDocument* front = DocumentInFront();
  if (!front) return true;
  if (front->busy) {
    why = DocumentsBusy(*front);
    return false;
  }
  // An answer on its way belongs to the part in front: parked, the part would miss it.
  return !FrontOwesAnswers(*front, why);
}

bool DocumentsFamily::FrontOwesAnswers(const OpenDocument& front, QString& why) const {
  const EngineSession* session = window.Session();
  const int running = session ? int(session->waiting.size()) : 0;
  if (running == 0) return false;
  // One operation is waited for as "it", several as "them".
  why = QStringLiteral("%1 has %2 running. Wait for %3 to finish.")
            .arg(front.TabName(), Count(running, QStringLiteral("operation"), QString()),
                 running == 1 ? QStringLiteral("it") : QStringLiteral("them"));
  return true;
}

bool DocumentsFamily::AnswersOwed(QString& why) const {
  if (const OpenDocument* front = DocumentInFront(); front && FrontOwesAnswers(*front, why)) return true;
  for (const OpenDocument& document : documents) {
    if (!document.busy) continue;
    why = DocumentsBusy(document);
    return true;
  }
  return false;
}

QString DocumentsFamily::NoPartIn(const QString& kind) {
  const bool record = kind == QLatin1String("study") || kind == QLatin1String("rig run");
  return record ? QStringLiteral("this tab shows a saved result; switch to its part's tab to solve the study again")
                : QString();
}

bool DocumentsFamily::DocumentUnsaved(const OpenDocument& record, const PartOnSession& session) {
  return record.kind == kDocumentsPartOnKernel && record.savedAt >= 0 && session.historyAt != record.savedAt;
}

bool DocumentsFamily::BeginDocument(const QString& kind, const QString& name, const QString& path, QString& why) {
  beganDocument = lastDocumentId;
  if (!documentTabs) return true;
  // A restored study opens its own record again in its own tab.
  if (reopeningStudy) return true;
  if (restartingPart) {
    if (OpenDocument* front = DocumentInFront()) {
      beganDocument = front->id;
      // The empty part it gets back is the state it was opened in: the start of its
      // history, which the tab shows as saved again, unless it keeps a sketch no file holds.
      front->savedAt = 0;
      documentTabs->SetUnsaved(CurrentDocument(), window.sketch().KeptPiecesUnwritten() > 0);
      NoteWindowMark(ProjectUnsavedNow());
    }
    return true;
  }
  if (window.sketch().SketchOpen()) window.sketch().FinishSketch();
  if (!CanLeaveDocument(why)) return false;

  // A part shown from its files and then opened on the kernel is one part: its session
  // takes over the tab in front rather than opening a second tab beside it.
  OpenDocument* front = kind == kDocumentsPartOnKernel ? DocumentInFront() : nullptr;
  // A project opened again shows its part and then its scans and drawings before the
  // part's session answers: the part's own tab, behind them, is the one taken over.
  if (front && !DocumentsSamePart(*front, name, path)) {
    for (int i = 0; i < documents.size(); ++i) {
      if (i + 1 == CurrentDocument() || !DocumentsSamePart(documents.at(i), name, path)) continue;
      if (!SwitchToDocument(i + 1, why)) return false;
      front = DocumentInFront();
      break;
    }
  }
  if (front && DocumentsSamePart(*front, name, path)) {
    front->kind = kind;
    front->path = path;
    documentTabs->tabs[CurrentDocument()].kind = kind;
    documentTabs->Paint(CurrentDocument());
    beganDocument = front->id;
    return true;
  }

  // The same thing, if it is free and holds nothing unsaved, comes to the front again;
  // an edited part is never reused, so a second document is begun beside it.
  for (int i = 0; i < documents.size(); ++i) {
    const OpenDocument& document = documents[i];
    if (document.kind != kind || document.path != path || document.name != name || document.busy) continue;
    const bool front = i + 1 == CurrentDocument();
    if (DocumentUnsaved(document, front ? window.PartInHand() : document.partSession)) continue;
    const int id = document.id;
    if (!front && !SwitchToDocument(i + 1, why)) return false;
    beganDocument = id;
    return true;
  }

  ParkCurrentDocument();
  QStringList titles;
  for (const OpenDocument& document : std::as_const(documents)) titles << document.title;
  OpenDocument document;
  document.id = ++lastDocumentId;
  document.kind = kind;
  document.name = name;
  document.path = path;
  document.title = PartRevisionRules::DocumentTitle(kind, name, path, titles);
  documents.append(document);
  documentTabs->Add(document.title, kind);
  beganDocument = document.id;
  // The new tab holds nothing open until its file is told: what the tab before it said
  // of itself (Home's "pick a document tab") is not said of this one. A record's tab
  // holds no part to study, and says so in a person's words: what the tab shows and
  // where a study is solved again, not the name of the file it was read from.
  window.NoteWhatIsOpen(QString(), NoPartIn(kind));
  window.PutDownResultOfAnotherDocument();
  window.NoteTabInFrontOnBar();
  return true;
}

bool DocumentsFamily::BeginDocument(const QString& kind, const QString& name, const QString& path) {
  QString why;
  if (BeginDocument(kind, name, path, why)) return true;
  window.SayRefused(QStringLiteral("Opening %1").arg(name), why);
  return false;
}

void DocumentsFamily::DocumentBusy(int id, bool busy, const QString& what) {
  for (OpenDocument& document : documents) {
    if (document.id != id) continue;
    document.busy = busy;
    document.busyWhy = busy ? what : QString();
    return;
  }
}

const OpenDocument* DocumentsFamily::DocumentById(int id) const {
  for (const OpenDocument& document : documents)
    if (document.id == id) return &document;
  return nullptr;
}

int DocumentsFamily::TabOfDocument(int id) const {
  for (int i = 0; i < documents.size(); ++i)
    if (documents[i].id == id) return i + 1;
  return -1;
}

QStringList DocumentsFamily::DocumentsSaid() const {
  if (!documentTabs) return {QStringLiteral("no document tabs: this window has no middle")};
  QStringList lines = documentTabs->Said();
  const int front = CurrentDocument();
  for (int i = 1; i < lines.size() && i <= documents.size(); ++i) {
    const OpenDocument& document = documents[i - 1];
    if (document.busy) lines[i] += QStringLiteral("\tbusy: %1").arg(document.busyWhy);
    if (document.kind == kDocumentsPartOnKernel) {
      // Where the part's history stands, and where it was last saved.
      const int at = i == front ? window.PartInHand().historyAt : document.partSession.historyAt;
      lines[i] += QStringLiteral("\thistory %1, saved at %2").arg(QString::number(at), QString::number(document.savedAt));
    }
  }
  return lines;
}

bool DocumentsFamily::AnswerLeavesPartEmpty(const QJsonObject& answer) {
  // Only an answer that says what the part holds can say it holds nothing.
  const QJsonValue measured = answer.value(QLatin1String("measured"));
  if (!measured.isObject()) return false;
  const auto none = [](const QJsonValue& value) { return value.isDouble() && value.toInt() == 0; };
  // A spec it brings back holds no more than the part's name.
  const QJsonObject spec = answer.value(QLatin1String("spec")).toObject();
  for (auto it = spec.constBegin(); it != spec.constEnd(); ++it)
    if (it.key() != QLatin1String("name")) return false;
  return none(measured.toObject().value(QLatin1String("solids"))) && none(answer.value(QLatin1String("faces"))) &&
         (!answer.contains(QLatin1String("nodes")) || none(answer.value(QLatin1String("nodes"))));
}

void DocumentsFamily::NoteDocumentState() {
  OpenDocument* front = documentTabs ? DocumentInFront() : nullptr;
  if (!front) return;
  // The state in which a part was opened counts as saved. An empty part was opened before
  // its first edit, at the start of its history: a first answer that holds a body or a
  // feature is already an edit no file holds. One that leaves it as empty as it was (the
  // session taking the empty part in, as it counts a load a step) changes nothing the
  // person did, and the part stands saved where that answer leaves it.
  const PartOnSession& hand = window.PartInHand();
  const bool openedEmpty = hand.specFile.isEmpty() && hand.paddedSketch.isEmpty();
  if (front->savedAt < 0 && !hand.lastAnswer.isEmpty())
    front->savedAt = openedEmpty && !AnswerLeavesPartEmpty(hand.lastAnswer) ? 0 : hand.historyAt;
  documentTabs->SetUnsaved(CurrentDocument(), FrontTabUnsaved());
  NoteWindowMark(ProjectUnsavedNow());
}

bool DocumentsFamily::FrontTabUnsaved() const {
  const OpenDocument* front = DocumentInFront();
  if (!front) return false;
  // The project's list naming the part otherwise than its file is the project's unsaved
  // work, which the way out asks about with the part's own; so is the sketch drawn on the
  // part in this tab that no file holds yet.
  // So is a study set up on it that no file holds as it is now, as the title says.
  // A choice kept with the project for its studies, as the axis of a force, is one too.
  const bool setUpUnsaved = std::any_of(front->setUpFiles.cbegin(), front->setUpFiles.cend(),
                                        [this](const QString& path) { return window.project().SetUpChanged(path); }) ||
                            std::any_of(front->studyChoicesOf.cbegin(), front->studyChoicesOf.cend(),
                                        [this](const QString& part) {
                                          return window.project().StudyChoicesChanged(part);
                                        });
  return FrontPartUnwritten() || ListedUnsaved(*front, window.PartInHand()) ||
         window.sketch().SketchPiecesUnwritten() > 0 || setUpUnsaved;
}

void DocumentsFamily::NoteSetUpWritten(const QString& path) {
  OpenDocument* front = documentTabs ? DocumentInFront() : nullptr;
  if (front && !front->setUpFiles.contains(path)) front->setUpFiles << path;
}

void DocumentsFamily::NoteStudyChoiceKept(const QString& part) {
  OpenDocument* front = documentTabs ? DocumentInFront() : nullptr;
  if (front && !front->studyChoicesOf.contains(part)) front->studyChoicesOf << part;
}

bool DocumentsFamily::FrontPartUnwritten() const {
  const OpenDocument* front = DocumentInFront();
  if (!front) return false;
  // What a save writes is what the files hold afterwards, whatever the undo history
  // says: a part edited back to its file is saved, and one whose history returned to
  // the saved count by another edit is not. A finished sketch kept for the next
  // extrusion is the part's work as much, back at the part's first state or not.
  // Between an edit's answer and the spec it changed, only the history says where the
  // part stands.
  const PartOnSession& hand = window.PartInHand();
  const EngineSession* session = window.Session();
  const bool changing = session && session->alive && hand.spec.isEmpty();
  // Taken back to the empty part after a save, it is not what its file holds.
  const bool bodyTakenBack = session && session->alive && hand.fileHoldsBody &&
                             hand.spec.value(QLatin1String("solid")).toObject().isEmpty();
  const bool partUnwritten = front->kind == kDocumentsPartOnKernel &&
                             (bodyTakenBack || (changing ? DocumentUnsaved(*front, hand) : window.HandUnwritten()));
  return partUnwritten || window.sketch().KeptPiecesUnwritten() > 0;
}

bool DocumentsFamily::ListedUnsaved(const OpenDocument& record, const PartOnSession& session) const {
  // An edit written back into the part's spec as it is answered (a study's material
  // among them) leaves the part's own files whole, and its new revision in the project's
  // list only: the project file no longer holds the part as it is, so its tab is marked
  // with the title. So does an export made for a drawing or a study, which lists the
  // part where the project file does not yet.
  if (record.kind != kDocumentsPartOnKernel || session.name.isEmpty()) return false;
  const ProjectFamily& project = window.project();
  return project.unsaved && project.ItemChangedSinceSave(QStringLiteral("part:%1").arg(session.name));
}

bool DocumentsFamily::ProjectUnsavedNow() const {
  // Worked out afresh each time the marks are noted: the part's own state changes (an
  // Undo of its first body among them) with no change of the project's list to say so
  // again, and a mark kept from the last time would outlive what it said.
  return window.project().unsaved || window.FirstBodyUnwritten();
}

void DocumentsFamily::NoteWindowMark(bool projectUnsaved) {
  projectUnsavedSaid = projectUnsaved;
  // A scan's file is on disk as soon as it is brought in, and opening it changes nothing
  // in it; a drawing's sheet is written by the draw that makes it, and its tab says
  // "Saved" of it. What their files hold is what is on screen, so neither tab is marked,
  // while the project's list naming either anew is the title's mark and the quit
  // question's.
  for (int i = 0; documentTabs && i < documents.size() && i + 1 < documentTabs->Count(); ++i) {
    const OpenDocument& record = documents.at(i);
    if (record.kind == QLatin1String("drawing") || record.kind == QLatin1String("scan"))
      documentTabs->SetUnsaved(i + 1, false);
  }
  // An unsaved part is unsaved work of the window even while its project's list is as it
  // was saved, and still is once another tab is in front of it.
  bool tabUnsaved = false;
  for (int tab = 1; documentTabs && tab < documentTabs->Count() && !tabUnsaved; ++tab)
    tabUnsaved = documentTabs->Unsaved(tab);
  // The sketch on screen and the spec editor's text are asked about on the way out until
  // a file holds them: the title says so as long.
  window.Host().setWindowModified(projectUnsaved || tabUnsaved || window.sketch().SketchPiecesUnwritten() > 0 ||
                                  window.SpecTextUnsaved());
}

QList<int> DocumentsFamily::UnsavedTabsBehind() const {
  QList<int> tabs;
  const int front = CurrentDocument();
  for (int i = 0; documentTabs && i < documents.size(); ++i)
    if (i + 1 != front && documents.at(i).kind == kDocumentsPartOnKernel && documentTabs->Unsaved(i + 1))
      tabs << i + 1;
  return tabs;
}

QStringList DocumentsFamily::OpenPartNames() const {
  QStringList names;
  const int front = CurrentDocument();
  for (int i = 0; i < documents.size(); ++i) {
    if (documents.at(i).kind != kDocumentsPartOnKernel) continue;
    // The tab in front holds its part in the window, not in its record.
    const QString name = i + 1 == front ? window.PartInHand().name : documents.at(i).partSession.name;
    if (!name.isEmpty()) names << name;
  }
  return names;
}

bool DocumentsFamily::BringForwardThePartOfSketch(const QString& path, QString& why) {
  const QFileInfo sketch(path);
  const int front = CurrentDocument();
  for (int i = 0; i < documents.size(); ++i) {
    // The tab in front holds its part in the window, not in its record.
    if (i + 1 == front) continue;
    const PartOnSession& part = documents.at(i).partSession;
    if (part.folder.isEmpty() || !part.sketches.contains(sketch.fileName())) continue;
    if (QFileInfo(QDir(part.folder).filePath(sketch.fileName())).absoluteFilePath() != sketch.absoluteFilePath())
      continue;
    return SwitchToDocument(i + 1, why);
  }
  return true;
}

bool DocumentsFamily::SwitchToDocument(int tab, QString& why) {
  if (!documentTabs) {
    why = QStringLiteral("No document tabs.");
    return false;
  }
  if (tab < 0 || tab >= DocumentCount()) {
    why = DocumentsNoTab(tab, DocumentCount());
    return false;
  }
  if (tab == CurrentDocument()) return true;
  if (window.sketch().SketchOpen()) window.sketch().FinishSketch();
  if (!CanLeaveDocument(why)) return false;
  const int front = CurrentDocument();
  if (tab == 0 && front > 0) leftForHome = documents[front - 1].id;
  ParkCurrentDocument();
  documentTabs->SetCurrent(tab);
  if (tab > 0)
    RestoreDocument(tab);
  else
    window.ShowHomePage();
  window.PutDownResultOfAnotherDocument();
  return true;
}

void DocumentsFamily::RemoveDocumentAt(int tab, bool discarded) {
  if (tab < 1 || tab > documents.size()) return;
  OpenDocument record = documents.takeAt(tab - 1);
  if (documentTabs) documentTabs->Remove(tab);
  NoteWindowMark(ProjectUnsavedNow());
  // What the record owned goes with it: its session child on the next turn, its rows now.
  window.CloseSessionOf(record, false);
  // The acts done on the part can no longer act, and let go of what they kept for it.
  if (History* history = window.TheHistory()) history->LetGo(DocumentsActsOn(record.id));
  // A part's edits are in its files until the next save: the way out still names them.
  const bool part = record.kind == QLatin1String("part") || record.kind == kDocumentsPartOnKernel;
  window.ForgetStepsOf(DocumentsActsOn(record.id),
                       part && !discarded ? DocumentsActsOnNoTab(record.name) : QString());
  qDeleteAll(record.detailsRows);
  record.detailsRows.clear();
  // What the part held lies free in the heap once its session child and the tab's
  // widgets are gone on the turns after, and the heap keeps what lies free at its top for
  // frames to come: given back once the close has settled, a day of opening and closing
  // parts no longer leaves the window holding memory it has stopped using.
  QTimer::singleShot(kClosedDocumentRestMs, this, [] { GiveBackFreeHeap(); });
}

bool DocumentsFamily::CloseDocument(int tab, QString& why, bool withoutQuestion) {
  if (!documentTabs) {
    why = QStringLiteral("No document tabs.");
    return false;
  }
  if (tab == 0) {
    why = QStringLiteral("Home cannot be closed.");
    return false;
  }
  if (tab < 0 || tab > documents.size()) {
    why = DocumentsNoTab(tab, DocumentCount());
    return false;
  }
  bool front = tab == CurrentDocument();
  if (front && !CanLeaveDocument(why)) return false;
  const OpenDocument document = documents[tab - 1];
  if (document.busy) {
    why = DocumentsBusy(document);
    return false;
  }
  const PartOnSession& hand = front ? window.PartInHand() : document.partSession;
  // A part drawn in the tab that no file holds yet is unsaved whatever its history says.
  const bool drawnUnwritten = front && window.HandDrawnUnwritten();
  // The question is asked of a part whose tab is marked: its work is in no file that the
  // person keeps, be it the part's own or the project's that names it as it now is: its
  // own files, written as an edit is answered, do not make the project's file hold it.
  const bool unwritten = front ? FrontPartUnwritten() || (document.kind == kDocumentsPartOnKernel && FrontTabUnsaved())
                               : document.kind == kDocumentsPartOnKernel && documentTabs->Unsaved(tab);
  bool remove = withoutQuestion || !unwritten;
  bool discarded = false;

  if (!remove) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Unsaved Document"),
                    QStringLiteral("Unsaved edits on %1").arg(document.TabName()), QMessageBox::NoButton, &window.Host());
    box.setObjectName(QStringLiteral("UnsavedDocumentBox"));
    box.setTextFormat(Qt::PlainText);
    // A part that no export or revision has saved since it was opened was last saved
    // when it was opened, whatever number the engine gave that state.
    const bool opened = document.savedAt <= 0 || !hand.exported;
    // A part of a saved project has its edits in its files already, written as each was
    // answered: what Save and Discard do is to the project's last save, and the edits are
    // named as Edit > Undo names them.
    const bool ofSavedProject = !window.project().workingSet.path.isEmpty();
    const QString edits = ofSavedProject && !drawnUnwritten ? window.PartEditsSinceSaveSaid(hand.name) : QString();
    box.setInformativeText(
        drawnUnwritten
            ? QStringLiteral("%1 is drawn in this window and no file holds it yet. Save writes the part and its "
                             "spec into the project folder; Discard closes the tab without saving.")
                  .arg(document.TabName())
        : ofSavedProject
            ? QStringLiteral("%1 changed since the last save%2. Save keeps the part as it is now in the project; "
                             "Discard puts its files back as the last save left them and closes the tab.")
                  .arg(document.TabName(), edits.isEmpty() ? QString() : QStringLiteral(": ") + edits)
            // Said as the person knows the part: edits since it was opened or last saved,
            // and where Save writes it: a part on its own has its own files; not the
            // session's edit counter or an export.
            : QStringLiteral("%1 has edits since it was %2 that no file holds yet. Save writes the part and its "
                             "spec to their files; Discard closes the tab without saving.")
                  .arg(document.TabName(), opened ? QStringLiteral("opened") : QStringLiteral("last saved")));
    QPushButton* save = box.addButton(QStringLiteral("Save"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("Discard"), QMessageBox::DestructiveRole);
    QAbstractButton* cancel = box.addButton(QMessageBox::Cancel);
    HandId(save, QStringLiteral("documents.close.save"));
    HandId(discard, QStringLiteral("documents.close.discard"));
    HandId(cancel, QStringLiteral("documents.close.cancel"));
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    // The project's question answered Save for this tab already: it is saved unasked.
    if (!saveUnasked) box.exec();
    // The question ran the event loop: the tab is found again by its document.
    const int at = TabOfDocument(document.id);
    if (saveUnasked || box.clickedButton() == save) {
      if (at < 1) return true;
      if (at != CurrentDocument() && !SwitchToDocument(at, why)) return false;
      QPointer<DocumentsFamily> self(this);
      const int id = document.id;
      window.SaveHandPart([self, id](bool keptWhole) {
        if (!self) return;
        DocumentsFamily* f = self;
        const int closing = f->TabOfDocument(id);
        if (closing < 1) return;
        // A save that kept less than the part (the STEP without its spec) is no save to
        // close on: the tab stays and the question comes again, once this answer is done.
        if (closing == f->CurrentDocument() && !keptWhole) {
          QTimer::singleShot(0, f, [self, id] {
            const int again = self ? self->TabOfDocument(id) : -1;
            if (again < 1) return;
            QString refused;
            if (!self->CloseDocument(again, refused, false) && refused != QLatin1String("Cancelled"))
              self->window.SayRefused(QStringLiteral("Closing the document"), refused);
          });
          return;
        }
        if (closing == f->CurrentDocument()) {
          f->documents[closing - 1].savedAt = f->window.PartInHand().historyAt;
          f->NoteDocumentState();
        }
        QString refused;
        if (!f->CloseDocument(closing, refused, true))
          f->window.SayRefused(QStringLiteral("Closing the document"), refused);
      });
      return true;
    }
    if (box.clickedButton() != discard) {
      why = QStringLiteral("Cancelled");
      return false;
    }
    if (at < 1) return true;
    tab = at;
    front = tab == CurrentDocument();
    discarded = ofSavedProject && !drawnUnwritten;
  }

  // The part's name now: a tab behind keeps the one it was parked with.
  const QString partName = front ? window.PartInHand().name : document.partSession.name;
  if (front) ParkCurrentDocument();
  RemoveDocumentAt(tab, discarded);
  if (discarded) {
    // Discard keeps none of the edits that were written through to the part's files:
    // they hold the part as the last save left it, so that reopening it shows it saved.
    const QString notPutBack = window.project().PutBackPartAsSaved(partName, DocumentsActsOn(document.id));
    if (!notPutBack.isEmpty()) window.SayRefused(QStringLiteral("Discarding the part's edits"), notPutBack);
    NoteWindowMark(ProjectUnsavedNow());
  }
  if (front) {
    const int before = tab - 1;
    documentTabs->SetCurrent(before);
    if (before > 0)
      RestoreDocument(before);
    else
      window.ShowHomePage();
    // The closed part's result is not the one that came forward, as on a switch.
    window.PutDownResultOfAnotherDocument();
  }
  if (document.kind == QLatin1String("study") && (!window.Viewport() || !window.Viewport()->FieldShown()))
    window.study().ForgetTheResult(QStringLiteral("No result open: the last one was closed, and the part is back"));
  return true;
}

bool DocumentsFamily::CloseAsAsked(int tab, QString& why) {
  const bool listed = tab >= 1 && tab <= documents.size();
  const int id = listed ? documents.at(tab - 1).id : 0;
  const QString path = listed ? documents.at(tab - 1).path : QString();
  if (!CloseDocument(tab, why, false)) return false;
  // A part's tab may wait for its Save before it goes.
  if (listed && TabOfDocument(id) < 1 && !path.isEmpty()) window.project().NoteTabClosed(path);
  return true;
}

QString DocumentsFamily::FrontDocumentPath() const {
  const int front = CurrentDocument();
  if (front >= 1 && front <= documents.size()) return documents[front - 1].path;
  return QString();
}

void DocumentsFamily::ParkCurrentDocument() {
  OpenDocument* front = DocumentInFront();
  if (!front) return;
  // The mark parked with the tab is what the way out asks of it while it is behind.
  NoteDocumentState();
  front->figuresParked = Figures::Now();
  window.ParkWindowInto(*front);
}

void DocumentsFamily::RestoreDocument(int tab) {
  if (tab < 1 || tab > documents.size()) return;
  // The rows parked with a tab were written in the units of that moment: a change of
  // the units while it was behind would leave them in the old ones.
  const Figures::Setting parked = documents[tab - 1].figuresParked;
  window.PutBackFrom(documents[tab - 1]);
  const Figures::Setting& now = Figures::Now();
  if (parked.system != now.system || parked.decimals != now.decimals) window.SayFiguresAgain();
}

void DocumentsFamily::CloseEveryDocument() {
  for (OpenDocument& document : documents) {
    window.CloseSessionOf(document, true);
    qDeleteAll(document.detailsRows);
    document.detailsRows.clear();
  }
  documents.clear();
}
