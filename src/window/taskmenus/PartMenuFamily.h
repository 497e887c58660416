#pragma once

// The Part menu with the Part Design commands on top, and new bodies by kind.

#include <QObject>
#include <QString>

class PartMenuContext;
class QAction;
class QMenu;

class PartMenuFamily : public QObject {
  Q_OBJECT

 public:
  explicit PartMenuFamily(PartMenuContext& window);
  ~PartMenuFamily() override;

  void BuildPartMenu();
  void BuildPartDesignMenu(QMenu* menu);
  // A new body of a kind on the part in hand, through its feature form.
  bool AddBodyOfKind(const QString& kind, QString& why);

  // Entries other parts of the window keep up to date.
  QAction* patternAction = nullptr;
  QAction* sectionAction = nullptr;
  QAction* standardPartAction = nullptr;

 private:
  PartMenuContext& window;
};
