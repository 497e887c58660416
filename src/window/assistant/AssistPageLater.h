#pragma once

#include "common/LazyPanel.h"

#include <QJsonObject>
#include <QMetaObject>
#include <QString>

#include <functional>
#include <vector>

class AssistPage;

// The window's Assist page, made the first time anything reaches for it, with what was
// meant for it before then: the wiring of the window's parts, in the order they gave
// it, and the project reads it was owed, so that the page made late is the page the
// window would have had all along.
class AssistPageLater {
 public:
  LazyPanel<AssistPage> page;

  // Runs wire on the page now when it is made, else as soon as it is.
  void Wire(std::function<void(AssistPage*)> wire);
  // The page made: it is held, and everything waiting for it runs in turn. A page that
  // goes with its parent (the centre column replaced) is let go of, not reached again.
  void Made(AssistPage* made);
  // A project read into the page, with the page's member of its project file.
  void Read(const QString& folder, const QJsonObject& saved);
  // The folder the page was read for last; owed reads count.
  QString Folder() const;

 private:
  std::vector<std::function<void(AssistPage*)>> waiting;
  QString owedFolder;
  QMetaObject::Connection gone;
};
