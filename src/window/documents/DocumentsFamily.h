#pragma once

// The window's documents: one tab each in the strip below the centre pages, begun by
// whatever opens or runs something in the middle, switched and closed from the strip,
// marked busy while a run works for them and unsaved while a part on the kernel holds
// edits that no save holds. While another tab is in front, a document's record holds
// what the window showed for it; the window parks into it and puts it back.

#include "common/FieldRecord.h"
#include "common/Figures.h"
#include "engine/EngineSession.h"
#include "window/PartOnSession.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class DocumentTabs;
class QTreeWidgetItem;
class QVBoxLayout;
class DocumentsContext;
struct OutlinerHeld;
struct ViewportHeld;

// One open document: what a run or an opener began in the middle, and, while another
// tab is in front, the window's state parked for it. The record at list position i
// belongs to tab i + 1 of the strip. A parked record owns its session child and its
// Details rows; only closing disposes of them, and copies share them.
struct OpenDocument {
  int id = 0;
  QString kind;   // also the tooltip of its tab
  QString title;  // made once by PartRevisionRules::DocumentTitle
  QString name;
  QString path;
  std::shared_ptr<ViewportHeld> viewport;  // empty while in front
  QSharedPointer<OutlinerHeld> tree;       // empty while in front
  QList<QTreeWidgetItem*> detailsRows;     // the Details tree's top-level rows, parked
  Figures::Setting figuresParked;          // the units those rows were written in
  QString whatIsOpen;
  QString engineSaid;
  QPointer<EngineSession> sessionChild;  // null while in front or without a session
  PartOnSession partSession;
  QString exportedStep;
  QByteArray exportedSpec;
  QByteArray exportedStamp;
  // The part session's history position at the last save (an export or a committed
  // revision); -1 until known.
  int savedAt = -1;
  int page = 1;  // the centre page in front when parked
  // The workspace it was left in, which its tab brings back after a look at a scan or a
  // drawing: those tabs move the window to the Part workspace, and a part left under a
  // study is not moved out of it by a look at them.
  QString workspace;
  bool busy = false;
  QString busyWhy;
  // The study set-ups written beside the part while it was in front: its tab is marked
  // while one of them holds other than at the last open or save.
  QStringList setUpFiles;
  // So are the parts whose study choices kept with the project were changed while it was
  // in front.
  QStringList studyChoicesOf;
  // The study result on screen when the document was parked, or put away by a
  // modelling or rendering workspace to be drawn again on its own one.
  bool resultShown = false;
  int resultPutAwayColumn = -1;  // the field column that workspace put away; -1 when drawn
  bool resultUndrawn = false;  // the summary held a result whose field the part no longer wears
  FieldRecord field;
  QString fieldWhy;
  QString studyMesh;
  QString fieldFile;
  QString resultWord;
  QByteArray fieldSpecStamp;  // the part's spec the field was read on, as StudyFamily keeps it
  int resultSlot = -1;
  std::function<void()> resultReshow;
  QString resultRevision;
  // Fill the Results dock's stress and thermal sheets with that tab's results again.
  std::function<void()> stressSheet;
  std::function<void()> thermalSheet;
  // The study records the report commands name while that result is on screen.
  QString stressRecord;
  QString thermalRecord;
  int recordOpenedLast = -1;
  // The sketch finished on the document's part, the profile its next extrusion takes.
  QJsonObject keptProfile;
  QString keptProfileName;
  QString keptProfileFile;
  QString keptProfilePlace;
  bool keptProfileOnFace = false;

  // The tab's words as its face reads them ("scan" for scan.stl): a sentence that names
  // the tab names it so, or the person looks for a tab that is not there.
  QString TabName() const;
};

class DocumentsFamily : public QObject {
 public:
  explicit DocumentsFamily(DocumentsContext& window);

  bool BeginDocument(const QString& kind, const QString& name, const QString& path, QString& why);
  bool BeginDocument(const QString& kind, const QString& name, const QString& path);
  bool CanLeaveDocument(QString& why) const;
  // Whether a tab waits for an answer: the part in front for its session's, or a tab
  // busy with a task of its own. Such a tab cannot close until it has come; why says
  // which tab waits.
  bool AnswersOwed(QString& why) const;
  void DocumentBusy(int id, bool busy, const QString& what);
  const OpenDocument* DocumentById(int id) const;
  // The record of the tab in front; null while Home is.
  OpenDocument* DocumentInFront();
  const OpenDocument* DocumentInFront() const;
  // What the history calls the document in front, for the acts that can only act on it;
  // empty when none is.
  QString ActsOnDocumentInFront() const;
  // What the acts on the part `name` are marked with: its tab's, the one in front for the
  // part in hand; one that matches no document when no tab holds the part.
  QString ActsOnPart(const QString& name) const;
  // The tab in front (0 for Home, and without a strip); the tabs, Home included.
  int CurrentDocument() const;
  int DocumentCount() const;
  QStringList DocumentsSaid() const;
  // The path of the document in front; empty while Home is.
  QString FrontDocumentPath() const;
  // Whether the part in front holds work that no file holds: edits its files do not
  // hold, or the finished sketch kept for it. The tab's mark, the title's, closing the
  // tab and the way out all ask this.
  bool FrontPartUnwritten() const;
  // Marks the tab in front with FrontPartUnwritten, or a revision of its part that only
  // the project's list names; then the window's title mark.
  void NoteDocumentState();
  // The mark NoteDocumentState gives the tab in front: its part's work in no file, its
  // project's list naming it as no saved project does, or a study set-up or choice of it
  // that no file holds as it is now.
  bool FrontTabUnsaved() const;
  // A study set-up was written beside the part in front as the person edited it.
  void NoteSetUpWritten(const QString& path);
  // A choice of a study of the part in front was kept with the project.
  void NoteStudyChoiceKept(const QString& part);
  // The window title's "*": the project's unsaved changes, any tab's, the sketch on
  // screen that no file holds, or the spec editor's text that its file does not.
  void NoteWindowMark(bool projectUnsaved);
  // Whether the project holds unsaved work now, its list's or the first body no file holds.
  bool ProjectUnsavedNow() const;
  // The tabs behind the one in front whose parts hold work no file holds (as their marks
  // said when they were last in front), in tab order.
  QList<int> UnsavedTabsBehind() const;
  // The names of the parts open on the kernel in the tabs, the one in front included.
  QStringList OpenPartNames() const;

  // Switching and closing tabs. Tab 0 is Home, tab i the document at list position i - 1.
  bool SwitchToDocument(int tab, QString& why);
  // Brings forward the tab whose part lists the sketch file among its sketches, so that
  // the sketch is edited on its own part; true when it is in front now, or no tab behind
  // holds it. False with why when its tab could not be left for.
  bool BringForwardThePartOfSketch(const QString& path, QString& why);
  // Closes a tab, asking first about an unsaved part unless withoutQuestion; true also
  // when a Save started that closes the tab once it is done.
  bool CloseDocument(int tab, QString& why, bool withoutQuestion);
  // The person closes a tab: as CloseDocument with its question, and the project keeps
  // the tab closed when it opens again.
  bool CloseAsAsked(int tab, QString& why);
  int TabOfDocument(int id) const;
  // Only a part on the kernel whose history moved since its last save is unsaved.
  static bool DocumentUnsaved(const OpenDocument& record, const PartOnSession& session);
  // The part session's answer says the part holds no body, face or feature.
  static bool AnswerLeavesPartEmpty(const QJsonObject& answer);
  // Why a tab of this kind holds no part to study, in a person's words; empty for a
  // kind that holds one.
  static QString NoPartIn(const QString& kind);
  // Whether the project's list holds the part of record otherwise than its last save did.
  bool ListedUnsaved(const OpenDocument& record, const PartOnSession& session) const;
  // Moves what the window shows for the document in front into its record, leaving the
  // window empty; nothing while Home is in front.
  void ParkCurrentDocument();
  // Puts the record of tab back into the window (tabs 1 and up).
  void RestoreDocument(int tab);
  // Takes tab out of the list and the strip and disposes of what its record owns; a part
  // whose edits were discarded leaves nothing for the way out to name.
  void RemoveDocumentAt(int tab, bool discarded = false);
  // The strip below the centre pages, and its two signals answered.
  void BuildDocumentTabs(QVBoxLayout* column);
  // The window closing: each parked document's session child at once, in tab order,
  // and the Details rows each parked document owns.
  void CloseEveryDocument();

  QPointer<DocumentTabs> documentTabs;
  QList<OpenDocument> documents;
  int lastDocumentId = 0;
  int beganDocument = 0;  // the document the last BeginDocument began or brought forward
  int leftForHome = 0;    // the document in front when Home was last brought forward
  bool reopeningStudy = false;  // while a restored study reopens its record file
  QString parkedKind;           // the kind of the document parked last, while another comes back
  bool frontResultUndrawn = false;  // the tab in front came back with its result, out of date and undrawn
  // While a cancelled first body gives its own tab the empty part back, or an empty part
  // whose session stopped starts again: the tab is the same document, whatever the
  // preview changed or still has on its way.
  bool restartingPart = false;
  // While leaving a project whose one question was answered Save: each unsaved part's tab
  // is saved as it closes, with no question of its own.
  bool saveUnasked = false;
  // The project's unsaved flag as last told, which the title's mark joins to the tab's.
  bool projectUnsavedSaid = false;

 private:
  bool FrontOwesAnswers(const OpenDocument& front, QString& why) const;

  DocumentsContext& window;
};
