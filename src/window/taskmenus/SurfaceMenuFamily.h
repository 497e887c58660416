#pragma once

// The Surface menu: the New Surface form in its three ways of making a surface, the
// scan workbench's commands by name, and what surfaces cannot do.

#include <QObject>
#include <QString>

#include <functional>

class SurfaceMenuContext;
class QDialog;

class SurfaceMenuFamily : public QObject {
  Q_OBJECT

 public:
  explicit SurfaceMenuFamily(SurfaceMenuContext& window);
  ~SurfaceMenuFamily() override;

  void BuildSurfaceMenu();
  // The New Surface form with one make word chosen; what was typed made into a surface.
  void NewSurfaceOfMake(const QString& make);

  // Runs the New Surface form; true when accepted. A test puts its own answer here.
  std::function<bool(QDialog* form)> runSurfaceForm;

 private:
  SurfaceMenuContext& window;
};
