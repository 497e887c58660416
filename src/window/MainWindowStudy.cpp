#include "window/MainWindow.h"

#include "viewport/ViewportWidget.h"
#include "window/Workspaces.h"

// The tool row's ways into the results family: drawing a result column and giving
// picked faces a study role; and the subject following the viewport's picks.

void MainWindow::WireResults() {
  // After the viewport's own pick handlers, which note what was picked first.
  if (viewport) {
    connect(viewport, &ViewportWidget::FacePicked, this, [this] { NoteSubjectNow(); });
    connect(viewport, &ViewportWidget::EdgePicked, this, [this] { NoteSubjectNow(); });
    connect(viewport, &ViewportWidget::SketchPicked, this, [this] { NoteSubjectNow(); });
  }
  // The stress study's glyphs are drawn in the Strength workspace only.
  // The report follows the workspace's study kind.
  if (workspaces) connect(workspaces, &Workspaces::Applied, this, [this] {
    NoteStudyGlyphs();
    NoteStudyReport();
  });
  toolRowServices.insert(QStringLiteral("PickFieldColumn"), [this](const QStringList& args, QString& why) {
    bool number = false;
    const int column = args.value(0).toInt(&number);
    if (!number) {
      why = QStringLiteral("field  -");
      return false;
    }
    return PickFieldColumn(column, why);
  });
  toolRowServices.insert(QStringLiteral("OpenStudyFaceTask"), [this](const QStringList& args, QString& why) {
    return OpenStudyFaceTask(args.value(0), why);
  });
  toolRowServices.insert(QStringLiteral("TakeFaceIntoStudy"), [this](const QStringList& args, QString& why) {
    return TakeFaceIntoStudy(args.value(0), why, args.value(1));
  });
  toolRowServices.insert(QStringLiteral("TakeFaceIntoThermal"), [this](const QStringList& args, QString& why) {
    return TakeFaceIntoThermal(args.value(0), why);
  });
  WireStudyRowFocus();
}
