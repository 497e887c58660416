#pragma once
// The render page: the read-only sheet of one render, drawn from a RenderShown (the
// render panel's state after each settle, or a render record opened from disk).

#include "records/RenderRecord.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

class RenderSheet : public QWidget {
 public:
  explicit RenderSheet(QWidget* parent);
  ~RenderSheet() override;

  void Show(const RenderShown& shown);
  // Moves the focus to the row of that object name for the model's hand; the reply is
  // what the info strip then says, or why the row was not reached.
  bool FocusControl(const QString& name, QString& reply);

  // One line per heading, row, word block and the picture, in the order shown.
  QStringList said;
  // A picture has been drawn on this page at least once.
  bool pictureShown = false;

  // The picture file a record names, when it is one the window may read: a regular file
  // under the cap, and, for a path relative to the folder, one that stays inside it;
  // empty otherwise.
  static QString PicturePath(const QString& folder, const QString& recorded);

 private:
  void Row(const QString& objectName, const QString& name, const QString& value, const QColor& colour,
           const QString& reason);
  void Words(const QString& text, const QColor& colour);
  void Picture(const RenderShown& shown);

  QWidget* host = nullptr;
  QVBoxLayout* rows = nullptr;
  QLabel* info = nullptr;
};
