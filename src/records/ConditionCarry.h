#pragma once

// The aids with which a study panel keeps its conditions on the part across a
// revision of its file, knowing nothing of the panel itself: the file's stamp, whether
// the subject is still the same file, the engine's listing of the revised part's faces,
// a picked face found again in that listing, and the sentences that say what became of
// a condition. They hold no window state, so the fuzz targets read them in the base.

#include <QJsonArray>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class QObject;

// The file's size and modification time in ms since the epoch, "size:ms"; empty when
// the file does not exist. Two stamps are compared as texts.
QString FileStamp(const QString& path);

// True only when path is not empty and is the subject still: the same path and note,
// the subject known (measured or being measured), and the file's stamp (FileStamp) what
// it was when it became the subject.
bool SameSubjectStill(const QString& path, const QString& note, const QString& subject, const QString& subjectNote,
                      bool known, const QString& stamp);

// Lists the faces of the part file through the engine ("cad faces --of <file>", with
// JSON output, in the part's folder, 120 s), owned by owner. done gets ok (the child ran
// and exited 0), the answer's "listed" array (empty unless ok) and the reply's sentence;
// always through the event loop, never inside the call.
void ListFacesOf(QObject* owner, const QString& partPath,
                 std::function<void(bool ok, const QJsonArray& listed, const QString& sentence)> done);

// Where a picked face went on a revised part.
struct FaceCarried {
  enum State { Kept = 0, Moved = 1, NotKept = 2 };
  int state = NotKept;
  QString token;  // the face's token on the revised part
  QString name;   // "Face 2, Plane, 200.0 mm²": the face, its geometry and area
  QString ref;    // "Face 2": the face alone, as a pick of it is named
  std::array<double, 3> centre{};
  bool plane = false;
  std::array<double, 3> normal{0, 0, 1};  // a plane's axis, else (0, 0, 1)
  double distance = 0;                    // mm between the old and the new centre; 0 when kept
};

// The face the old token names, found again in the listing of the revised part: the
// same face kept; else moved to the nearest listed face of the same geometry whose
// axis, when it has one, points the same way (the first listed on equal distances);
// else not kept. A token that does not read as one face is never kept.
FaceCarried CarryFace(const QString& oldToken, const QJsonArray& listed);

// The face the old token names followed onto a part built again: the same face kept;
// else the listed face the part numbers as it numbered the old one, of the same kind and
// geometry and with its axis, when it has one, pointing the same way, kept with its new
// figures (a face that grew or moved with the part is still the face it was); else not
// kept. Never another face of the part.
FaceCarried FollowFace(const QString& oldToken, const QJsonArray& listed);

// The token of a face named either way a study spec may name it: a token stays as it is;
// a label ("Face5") is the token of the listed face with that ref; empty when the label
// names no listed face.
QString FaceTokenOfName(const QString& named, const QJsonArray& listed);

// What became of a condition that stood on a picked face (oldName its name then).
QString CarriedSentence(const QString& label, const QString& oldName, const FaceCarried& carried);
// What became of a condition that stood on a side of the part (where: the side's words).
QString SideCarriedSentence(const QString& label, const QString& where, bool kept);

// Forgets where a panel's conditions stood before the last new subject: every record
// back to its default (nothing remembered), no role lost, no stood part, no notes and
// nothing holding the run. The stood stamp is the caller's and stays.
template <typename StoodRecord, size_t N>
void ForgetWhereTheyStood(std::array<StoodRecord, N>& stood, std::array<bool, N>& lost, QString& stoodPart,
                          QStringList& carryNotes, QString& carriedSentence) {
  for (StoodRecord& record : stood) record = StoodRecord();
  for (bool& gone : lost) gone = false;
  stoodPart.clear();
  carryNotes.clear();
  carriedSentence.clear();
}
