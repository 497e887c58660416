// The Drawing menu: the drawing sheet of the part in hand under its own name and the
// names of the views it draws, the drawing verb's settings and a new draft layout.
#include "window/MainWindow.h"
#include "window/AnswersFamily.h"
#include "window/MenuBook.h"
#include "window/OpenNowFamily.h"

#include "common/HandId.h"
#include "hand/ModelHand.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

void MainWindow::BuildDrawingMenu() {
  QMenu* menu = menuBar()->addMenu(QStringLiteral("&Drawing"));
  const auto sheetWhy = [this] { return openNow().WhyNoDrawingSheet(); };
  QAction* sheet = menu->addAction(QStringLiteral("Drawing Sheet..."));
  HandId(sheet, QStringLiteral("part.drawing-sheet"));
  connect(sheet, &QAction::triggered, this, [this] { OpenDrawingSheet(); });
  // Kept in the why-not table by hand, as menus().MenuAct would, so that the refreshes grey it.
  menus().whyNots.insert(sheet, sheetWhy);
  connect(sheet, &QObject::destroyed, this, [this, sheet] { menus().whyNots.remove(sheet); });
  menus().MenuAct(menu, QStringLiteral("Projected Views..."), QStringLiteral("drawing.projected-views"),
          [this] { OpenSettingsWindow(QStringLiteral("cad.draw"), QString()); }, {});
  menus().MenuAct(menu, QStringLiteral("New Draft Layout..."), QStringLiteral("file.new-draft-layout"),
          [this] { answers().NewDraftLayoutDialog(); }, {});
  for (const QString& label : {QStringLiteral("Section View"), QStringLiteral("Detail View"),
                              QStringLiteral("Hidden Lines"), QStringLiteral("Center Marks")})
    menus().MenuAct(menu, label, QStringLiteral("drawing.") + ModelHand::Slug(label), [this] { OpenDrawingSheet(); },
            sheetWhy);
  menu->addSeparator();
  const QString noExtras = QStringLiteral("Not available: drawings have no parts list or tolerances yet.");
  for (const QString& label : {QStringLiteral("Tolerances"), QStringLiteral("Parts List")})
    menus().MenuGap(menu, label, QStringLiteral("drawing.") + ModelHand::Slug(label), noExtras);
}
