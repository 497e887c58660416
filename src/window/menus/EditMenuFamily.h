#pragma once

// The Edit menu: undo and redo, the history of acts, cut, copy, paste and delete of a
// node of the part held on the part session, the selection commands over the faces in
// the viewport, and the two settings windows.

#include <QObject>
#include <QString>

class EditMenuContext;

class EditMenuFamily : public QObject {
  Q_OBJECT

 public:
  explicit EditMenuFamily(EditMenuContext& window);
  ~EditMenuFamily() override;

  void BuildEditMenu();
  // The node of the part spec at the chosen address, as compact JSON on the clipboard.
  bool CopyNode(QString& why);
  // The clipboard's node added to the part on its session.
  bool PasteNode(QString& why);
  // The chosen node, or the model tree's chosen rows, taken out of the spec as one step.
  bool DeleteNode(QString& why);
  // The part session is up and has answered; the node commands need it.
  bool EditSessionReady() const;
  // Why Copy (and Cut and Delete outside a sketch) cannot run; empty when they can.
  QString WhyNoEditNode() const;
  void SelectNone();

 private:
  EditMenuContext& window;
};
