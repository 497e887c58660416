#pragma once

// The Assist page's column of what the next question carries: the files the project
// review read, the sources the engine keeps for the project, the region attachments
// picked in the viewport and the attachments added by hand, each a row the person
// turns on or off. The page asks it which paths go out as --source and --attach, which
// names stand beside the ask box, and what the project file keeps of it.

#include "assistrecords/AskRecord.h"
#include "records/ReviewAnswer.h"
#include "sheets/SheetRows.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QVBoxLayout;
struct EngineReply;

class GroundColumn : public QWidget {
  Q_OBJECT

 public:
  // One row: a file the review read, a kept source, a region or an attachment that has
  // not gone out yet.
  struct Item {
    enum Kind { Review = 0, Kept = 1, Region = 2, Pending = 3 };
    int kind = Review;
    QString slug;
    QString name;
    QString detail;
    QColor colour;
    QString reason;
    QStringList sources;
    QString attach;
    QString id;
    QString open;
    bool refused = false;
    bool busy = false;
    bool unread = false;  // stored with the project and not read: off until the person reads it
  };
  struct Region {
    QString name;
    QStringList files;  // the record, then its picture when there is one
    QString note;
  };
  // An attachment of the next question. One the project file stored is NotAsked until
  // the person asks for it to be read: a shared project's attachments may name web
  // addresses or files anywhere.
  struct Pending {
    QString path;
    SheetRows::ReadState state = SheetRows::ReadState::Asking;
    AskRecord::SourceRead read;
    QString reason;
    // The number of the read run whose answer this attachment waits for; an answer of
    // any other run is not its own (it was dropped and attached again meanwhile).
    int asked = 0;
  };

  GroundColumn(QLabel* infoLine, QWidget* parent);

  int OnCount() const;
  QStringList OnNames() const;
  QStringList Sources() const;
  QStringList Attach() const;
  void SetOn(const QString& slug, bool chosen);
  void OnlyThis(const QString& slug);
  void SetAskRunning(bool running);
  void NoteQuoted(const QMap<QString, int>& counts);
  // A question's answer has been taken: what it carried leaves the pending list.
  void Sent();
  static QString SlugFor(const QString& text, QMap<QString, int>& counts);
  QJsonObject SavedChoices() const;
  // Whether a person chose a source here or the project gave back its choices: the
  // choices each source starts with are nobody's work.
  bool ChoicesGiven() const { return !given.isEmpty(); }
  QJsonArray SavedAttachments() const;
  void RestoreChoices(const QJsonObject& object);
  void RestoreAttachments(const QJsonArray& array);

  // Takes up a project folder (empty when none is open): lists its regions and asks the
  // engine for the sources it keeps.
  void Read(const QString& folder);
  void ShowReview(SheetRows::ReadState state, const ReviewRecord& record, const QString& reason);
  void ShowKept(SheetRows::ReadState state, const AskRecord::KeptList& list, const QString& reason);
  void AddPending(const QString& path);
  // The person asks for a stored attachment to be read.
  void ReadStored(const QString& path);
  // Why the model's hand may not read a stored attachment.
  static QString ReadStoredIsThePersons();
  void ShowSourceRead(const QString& path, SheetRows::ReadState state, const AskRecord::SourceRead& read,
                      const QString& reason);
  void AddRegion(const QString& name, const QStringList& files, const QString& note);
  void Drop(const Item& item);

  void Rebuild();
  void Redraw();

  QLabel* infoLine = nullptr;
  QVBoxLayout* layout = nullptr;
  QStringList lines;
  QString dir;
  SheetRows::ReadState reviewState = SheetRows::ReadState::NotAsked;
  QString reviewReason;
  ReviewRecord review;
  SheetRows::ReadState keptState = SheetRows::ReadState::NotAsked;
  QString keptReason;
  AskRecord::KeptList kept;
  QList<Region> regions;
  QList<Pending> pending;
  QMap<QString, int> quoted;
  int readsRunning = 0;
  bool dropping = false;
  QList<Item> items;
  QMap<QString, bool> on;
  QSet<QString> given;  // the slugs of `on` that a person or the project file set
  QStringList sent;
  bool askRunning = false;

 signals:
  void ChoicesEdited();
  void Changed();
  void AskAbout(const QString& slug);
  void AttachWanted();
  void Said(const QString& sentence, bool refused);

 private:
  bool IsOn(const Item& item) const;
  void DrawRow(const Item& item);
  void ListKept();
  // Runs the engine's read of one attachment, or refuses a path that reads as an option.
  void AskRead(Pending& attachment);
  void SourceReadAnswer(const QString& path, int asked, const EngineReply& reply);
  void DropKept(const Item& item);

  // Lists asked and reads asked so far: only the latest list's answer is taken, and a
  // read's answer only by the attachment that waits for that very read.
  int listsAsked = 0;
  int readsAsked = 0;
  // Redraw words the reasons of the rows Rebuild made once; a redraw of the same rows
  // leaves them as they are.
  bool reasonsWorded = false;
};
