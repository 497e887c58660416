// The Drawing menu: the drawing sheet of the part in hand under its own name and the
// names of the views it draws, the drawing verb's settings and a new draft layout.
#include "window/taskmenus/DrawingMenuFamily.h"
#include "window/taskmenus/DrawingMenuContext.h"
#include "window/menus/MenuBook.h"
#include "window/chrome/CommandRegistry.h"

#include "common/HandId.h"
#include "common/ModelHand.h"

#include <QAction>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>

#include <utility>

DrawingMenuFamily::DrawingMenuFamily(DrawingMenuContext& window) : window(window) {}

DrawingMenuFamily::~DrawingMenuFamily() = default;

void DrawingMenuFamily::BuildDrawingMenu() {
  QMenu* menu = window.Host().menuBar()->addMenu(QStringLiteral("&Drawing"));
  const auto sheetWhy = [this] { return window.WhyNoDrawingSheet(); };
  QAction* sheet = menu->addAction(QStringLiteral("Drawing Sheet..."));
  HandId(sheet, QStringLiteral("part.drawing-sheet"));
  connect(sheet, &QAction::triggered, this, [this] { window.OpenDrawingSheet(QString()); });
  // Kept in the why-not table by hand, as window.menus().MenuAct would, so that the refreshes grey it.
  window.menus().whyNots.insert(sheet, sheetWhy);
  connect(sheet, &QObject::destroyed, this, [this, sheet] { window.menus().whyNots.remove(sheet); });
  // The drawing row's Draw Again draws the drawing in front again, under its own name:
  // a command of the row, in no menu, greyed with the sheet.
  CommandRegistry* registry = CommandRegistry::For(&window.Host());
  if (!registry->Find(QStringLiteral("drawing.draw-again"))) {
    UserCommand again;
    again.id = QStringLiteral("drawing.draw-again");
    again.label = QStringLiteral("Draw Again");
    again.tip = QStringLiteral("Draw this drawing again, under its own name, with the dialog filled from it");
    // The word the sheet's dialog takes for drawing the one in front again.
    again.run = [this] { window.OpenDrawingSheet(QStringLiteral("again")); };
    again.whyNot = sheetWhy;
    registry->Register(again);
  }
  if (QAction* again = registry->Action(QStringLiteral("drawing.draw-again")))
    HandId(again, QStringLiteral("drawing.draw-again"));
  window.menus().MenuAct(menu, QStringLiteral("Projected Views..."), QStringLiteral("drawing.projected-views"),
          [this] { window.OpenProjectedViews(); }, {});
  window.menus().MenuAct(menu, QStringLiteral("New Draft Layout..."), QStringLiteral("file.new-draft-layout"),
          [this] { window.NewDraftLayoutDialog(); }, {});
  // Each opens the part's sheet with what it names ticked.
  // The centre marks keep the hand id they were first given, "drawing.center-marks".
  const QList<std::pair<QString, QString>> ticks{{QStringLiteral("Section View"), QStringLiteral("section")},
                                                 {QStringLiteral("Detail View"), QStringLiteral("detail")},
                                                 {QStringLiteral("Hidden Lines"), QStringLiteral("hiddenLines")},
                                                 {QStringLiteral("Centre Marks"), QStringLiteral("centreMarks")}};
  for (const auto& [label, tick] : ticks) {
    const QString ticked = tick;
    const QString id = tick == QLatin1String("centreMarks") ? QStringLiteral("drawing.center-marks")
                                                             : QStringLiteral("drawing.") + ModelHand::Slug(label);
    window.menus().MenuAct(menu, label, id, [this, ticked] { window.OpenDrawingSheet(ticked); }, sheetWhy);
  }
  menu->addSeparator();
  const QString noExtras = QStringLiteral("Not available: drawings have no parts list or tolerances yet.");
  for (const QString& label : {QStringLiteral("Tolerances"), QStringLiteral("Parts List")})
    window.menus().MenuGap(menu, label, QStringLiteral("drawing.") + ModelHand::Slug(label), noExtras);
}
