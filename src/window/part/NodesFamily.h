#pragma once

// A node of the part in hand taken from the model tree: shown (made the node in hand,
// its faces lit), or edited, in the Properties when the part in hand holds it, else in
// its spec file; one field of the part in hand set by its spec address; and the joints
// of what is open. It sees the window only through its context.

#include "common/LazyPanel.h"

#include <QObject>
#include <QString>

class NodesContext;
class RelationsSheet;

class NodesFamily : public QObject {
  Q_OBJECT

 public:
  explicit NodesFamily(NodesContext& window);
  ~NodesFamily() override;

  // Makes a node of the part in hand the one in hand.
  void ShowNodeAt(const QString& address);
  // The node edited where it lives: in the Properties when the part in hand holds it,
  // else in its spec file with the cursor on its kind; false with reason.
  bool EditNodeAt(const QString& address, const QString& kind, QString& reason);
  // Sets one field of the part in hand by its spec address: a length with a unit is read
  // by the engine first, a placement or size is carried with what is built on it.
  bool SetPartField(const QString& address, const QString& value, QString& reason);
  // The connections page asked about what is open, and brought forward.
  bool ShowConnectionsOfWhatIsOpen(QString& why);

  // The connections page in the centre stack; null until the pages are built.
  LazyPanel<RelationsSheet> relationsSheet;

 private:
  NodesContext& window;
};
