#pragma once

// Body colours: the project's map of colours by owner and key, painting the bodies of
// the part in hand and the parts shown by name, carrying a colour over an edit of its
// body, and colouring what is chosen as an undoable step.

#include "partfacts/PartSession.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

struct ContextEntry;
class QMenu;
class ColoursContext;
template <typename T>
class QList;

class ColoursFamily : public QObject {
  Q_OBJECT

 public:
  explicit ColoursFamily(ColoursContext& window);
  ~ColoursFamily() override;

  void PutColour(const QString& owner, const QString& key, const QString& colour);
  bool CanColour(QString& why) const;
  bool ColourSelection(const QString& swatch, QString& why);
  void PaintBodyColours();
  void FollowBodyColours(const QJsonObject& spec);
  QStringList ColoursSaid() const;
  void AddSwatchRow(QMenu* menu, const QList<ContextEntry>& entries, bool topLevel);

  QJsonObject colourSpec;                     // the spec the body colours were last carried from
  bool colourRunBusy = false;                 // a faces-by-node run for body colours is on its way
  std::unique_ptr<QTemporaryDir> colourTemp;  // holds the spec file of the runs

 private:
  // The owner of the part in hand's colours: the part's name.
  QString ColourOwner() const;
  void PaintBodyColoursFrom(const FacesByNode& faces);
  // A colour change as an undoable user step; undo puts before back, redo after.
  void NoteColourStep(const QString& owner, const QString& key, const QString& before, const QString& after,
                      const QString& title);

  ColoursContext& window;
  FacesByNode colourFaces;     // the last faces-by-node answer read for body colours
  QByteArray colourFacesSpec;  // the spec text colourFaces answers
  QByteArray colourRunSpec;    // the spec text of that run
};
