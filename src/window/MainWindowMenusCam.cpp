// The CAM menu: the CAM job, its pages and operations, the profile toolpath and the
// G-code, and what milling does not offer.
#include "window/MainWindow.h"

#include "assist/ModelHand.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

QString MainWindow::WhyNoCamJob() const {
  if (!openCamJobAction) return QStringLiteral("the CAM dock is not built");
  return openCamJobAction->isEnabled() ? QString() : openCamJobAction->statusTip();
}

void MainWindow::BuildCamMenu() {
  QMenu* menu = menuBar()->addMenu(QStringLiteral("&CAM"));
  const auto jobWhy = [this] { return WhyNoCamJob(); };
  // The CAM dock brings its Open CAM Job action; before it lands there is none to show.
  if (openCamJobAction) menu->addAction(openCamJobAction);

  auto* pages = new QActionGroup(menu);
  pages->setExclusive(true);
  QList<QAction*> pageEntries;
  for (const QString& label :
       {QStringLiteral("Job"), QStringLiteral("Tools"), QStringLiteral("Operations"), QStringLiteral("Program")}) {
    // Without the CAM workspace the job cannot turn to a page: opening it is all.
    QAction* page =
        MenuAct(menu, label, QStringLiteral("cam.page.") + ModelHand::Slug(label), [this] { OpenCamJob(); }, jobWhy);
    page->setCheckable(true);
    pages->addAction(page);
    pageEntries << page;
  }
  connect(menu, &QMenu::aboutToShow, this, [pages, pageEntries] {
    // No CAM workspace has joined this window, so no page is shown: none is ticked.
    pages->setExclusive(false);
    for (QAction* page : pageEntries) page->setChecked(false);
    pages->setExclusive(true);
  });

  QMenu* operation = menu->addMenu(QStringLiteral("Operation"));
  for (const QString& name :
       {QStringLiteral("Profile"), QStringLiteral("Pocket Shape"), QStringLiteral("Face"), QStringLiteral("Drilling")}) {
    MenuTry(
        operation, name, QStringLiteral("cam.operation.") + ModelHand::Slug(name),
        QStringLiteral("Choosing %1").arg(name),
        [this](QString& why) {
          OpenCamJob();
          why.clear();
          return false;
        },
        jobWhy);
  }
  operation->addSeparator();
  const QString fourOnly = QStringLiteral("Not available: milling runs profile, pocket, face and drill only.");
  for (const QString& label :
       {QStringLiteral("Adaptive"), QStringLiteral("Helix"), QStringLiteral("Slot"), QStringLiteral("Engrave"),
        QStringLiteral("Deburr"), QStringLiteral("V-Carve"), QStringLiteral("Tapping"), QStringLiteral("Thread Milling"),
        QStringLiteral("3D Pocket"), QStringLiteral("3D Surface"), QStringLiteral("Waterline")})
    MenuGap(operation, label, QStringLiteral("cam.operation.") + ModelHand::Slug(label), fourOnly);

  MenuAct(menu, QStringLiteral("Profile Toolpath..."), QStringLiteral("part.profile-toolpath"),
          [this] { ProfileToolpathDialog(); }, {});
  MenuTry(
      menu, QStringLiteral("Export G-code..."), QStringLiteral("cam.export-g-code"),
      QStringLiteral("Exporting the program"),
      [this](QString& why) {
        OpenCamJob();
        why.clear();
        return false;
      },
      jobWhy);
  menu->addSeparator();
  const QString noDressUps = QStringLiteral("Not available: toolpaths have no dress-ups yet.");
  for (const QString& label : {QStringLiteral("Holding Tags"), QStringLiteral("Ramp Entry"),
                              QStringLiteral("Lead In and Out"), QStringLiteral("Dogbone")})
    MenuGap(menu, label, QStringLiteral("cam.") + ModelHand::Slug(label), noDressUps);
  MenuGap(menu, QStringLiteral("Material Removal Simulation"), QStringLiteral("cam.material-removal-simulation"),
          QStringLiteral("Not available: the toolpath is drawn over the part, not cut from stock."));
}
