#pragma once

// Direct edits of the part in hand: a picked face moved, offset, deleted or blended
// through a preview tool, push/pull of a flat face, a typed length read at once or by
// the engine, and the move handle dragged along an axis as a pointer would.

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

class DirectContext;
struct PartSubshape;

class DirectFamily : public QObject {
  Q_OBJECT

 public:
  explicit DirectFamily(DirectContext& window);

  // A live part session holding a spec; otherwise why the part cannot be edited.
  bool PartInHandEditable(QString& reason) const;
  bool CanDirectEdit(QString& reason) const;
  // kind: "moveface", "offsetface", "deleteface" or "blend".
  bool OpenDirectTool(const QString& kind, QString& reason);
  // "Face3, Plane 100 mm2": a face or edge as the direct tools list it.
  static QString RowOf(const PartSubshape& subshape);
  // The straight edges lying in a flat face's plane, in list order.
  static QList<PartSubshape> EdgesInPlane(const QList<PartSubshape>& subshapes, const PartSubshape& face);
  bool CanPushPull(QString& reason) const;
  bool PushPullPickedFace(QString& reason);
  // Sends the push (below 0) or pull of the armed face; true when a request went out.
  bool PushPullBy(double mm, QString& reason);
  // The first "pushpull%1" neither in the spec in hand nor taken by this window before.
  QString NextPushPullSketch();
  QSet<QString> pushPullNamesTaken;
  // "pull 2 mm on face 3: an offset, its hole kept": what an offset push/pull says.
  static QString PushPullOffsetSaid(double mm, int face, int holes);
  // A typed length in mm: a plain number at once, any other text read by the engine.
  void LengthFromText(const QString& text,
                      std::function<void(bool ok, double mm, const QString& sentence)> then);
  // "solid.a.atMm[0] = 7, with 2 features built on it carried".
  static QString CarriedFieldSaid(const QString& address, const QString& value, int carried);
  // Drags the move handle along "x", "y" or "z" by feeding the viewport a real drag.
  bool DragHandle(const QString& part, const QString& axis, double mm, QString& reason);

 private:
  DirectContext& window;
};
