#pragma once

// Each edit of a part that has a spec file of its own becomes a revision: the spec in
// hand is written back to that file, the part session builds it (STEP, STL and build
// record beside the spec), and the build is recorded as a numbered revision of the
// part's project item with a sentence on what changed. It sees the window only through
// its context, which it shares with the export.

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class ExportContext;
struct PartOnSession;

class RevisionsFamily : public QObject {
  Q_OBJECT

 public:
  explicit RevisionsFamily(ExportContext& window);
  ~RevisionsFamily() override;

  // Writes the spec in hand into its spec file and builds it; done gets the STEP path
  // once built. force writes even a spec unchanged since the last write.
  void CommitHandRevision(bool force, std::function<void(const QString& stepPath)> done);
  // Commits when the spec in hand differs from the one last written.
  void NoteHandRevision();
  // Takes a STEP left beside the spec by an earlier build as this part's export when it
  // is newer than the spec and its digest is the one its build record gives.
  void AdoptBuiltStep();
  // Which revision of which part a STEP digest is: "revision %1 of %2, %3"; empty when
  // no revision of the project has that digest.
  QString RevisionSaid(const QString& stepSha256) const;
  // After a preview of the part: a study result made on an older spec is dropped, and
  // the results are said to be out of date.
  void FieldStillFits();
  // The part in front was saved (exported or built as a revision) at its history now.
  void NoteSavedNow();
  // The files a revision of the part named `name` writes beside its spec file: the spec,
  // and the STEP, STL and build record its build writes.
  static QStringList PartFilesOf(const QString& specPath, const QString& name);
  // note followed by said, each without its final full stop, joined by ". "; said once.
  static QString RevisionNoteWith(const QString& note, const QString& said);
  // Whether a form of the spec `bytes` is kept for the spec file, to be written again.
  bool HoldsFormOf(const QString& specPath, const QByteArray& bytes) const;

  // The callbacks of commits asked for while a build ran, in order.
  QList<std::function<void(const QString& stepPath)>> handWaiting;
  // What the edits said that arrived while a revision built; the next revision's
  // summary begins with them.
  QString revisionNoteAgain;

 private:
  // What the export's answer needs of the commit that asked for it.
  struct Commit;
  // An edit made while rolled back is in the file and the whole part is on the session
  // again: its revision is still to be built.
  bool RevisionOwed();
  void RevisionBuilt(const Commit& commit, const QJsonObject& answer);
  void RevisionWaitingNotDone(PartOnSession* held);

  // While the commit an Undo or Redo's answer asks for is made.
  bool travelCommit = false;
  // What a spec file held before a revision wrote over it, by the spec it held: a spec
  // written again (taken back by Undo) goes back in the very bytes a save witnessed, not
  // in another form of the same spec. Only the specs Undo and Redo can still bring back
  // are worth a form: those at the places of the part session's history, and the one
  // its tab was saved at.
  struct HeldForms {
    // The digest of the spec at each place of the session's history, from 1, and of the
    // one saved: a digest, so that a long history holds no spec whole.
    QList<QByteArray> atPlace;
    QByteArray saved;
    QHash<QByteArray, QByteArray> forms;
  };
  QHash<QString, HeldForms> specFilesHeld;
  // Keeps what the spec file holds now, and gives the bytes it once held `bytes` in;
  // empty when it never did.
  QByteArray SpecFileAsHeld(const QString& specPath, const QByteArray& bytes);
  // The part in hand holds `bytes` at its place in its session's history: the forms of
  // specs no place holds any more (an edit after Undo drops the places after it) go.
  void NoteHeldPlace(const QString& specPath, const QByteArray& bytes);

  ExportContext& window;
};
