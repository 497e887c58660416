#pragma once

// The spec page: the spec editor in the centre stack, its saves recorded as acts that
// Undo and Redo put back in the file, and the runs it asks for.

#include <QObject>
#include <QString>

class QWidget;
class SpecEditor;
class SpecPageContext;

class SpecPageFamily : public QObject {
  Q_OBJECT

 public:
  explicit SpecPageFamily(SpecPageContext& window);
  ~SpecPageFamily() override;

  // The editor made in parent and added to the centre stack, its settled text previewed
  // live on the part session.
  void BuildSpecPage(QWidget* parent);
  // A save that went through: recorded in the history as an act Undo and Redo reach,
  // and said.
  void SpecSaved(const QString& path, const QString& before);
  // Asking to run the spec: the page is left first, whatever the run then does.
  void SpecRunAsked(const QString& path, const QString& verb);

  SpecEditor* specEditor = nullptr;  // "SpecEditor", the spec page

 private:
  SpecPageContext& window;
};
