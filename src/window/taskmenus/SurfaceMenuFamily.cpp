// The Surface menu: the New Surface form in its three ways of making a surface, the
// scan workbench's commands by name, and what surfaces cannot do; with the check that
// keeps a typed surface name inside its folder.
#include "window/workbenches/AnswersFamily.h"
#include "window/taskmenus/SurfaceMenuFamily.h"
#include "window/taskmenus/SurfaceMenuContext.h"
#include "window/menus/MenuBook.h"

#include "scan/ScanPanel.h"
#include "window/workbenches/ScanFamily.h"

#include "common/FileNames.h"
#include "forms/SurfaceForm.h"
#include "common/ModelHand.h"

#include <QComboBox>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>

namespace {

const QStringList& SurfaceMenuScanNames() {
  static const QStringList kNames{
      QStringLiteral("Import Scan"),     QStringLiteral("Curve on Scan"),
      QStringLiteral("Section Curve"),   QStringLiteral("Fit Surface"),
      QStringLiteral("Loft"),            QStringLiteral("Sew"),
      QStringLiteral("Control Points"),  QStringLiteral("Increase Control Points"),
      QStringLiteral("Decrease Control Points"), QStringLiteral("Deviation"),
      QStringLiteral("Zebra"),           QStringLiteral("Curvature")};
  return kNames;
}

// Picks the make word in the form's make chooser; the first item when none has it.
void SurfaceMenuChooseMake(SurfaceForm* form, const QString& make) {
  for (QComboBox* box : form->findChildren<QComboBox*>()) {
    if (box->property("handId").toString() != QLatin1String("surface-form.make")) continue;
    const int at = box->findData(make, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    box->setCurrentIndex(at >= 0 ? at : 0);
  }
}

}  // namespace

SurfaceMenuFamily::SurfaceMenuFamily(SurfaceMenuContext& window) : window(window) {}

SurfaceMenuFamily::~SurfaceMenuFamily() = default;

void SurfaceMenuFamily::BuildSurfaceMenu() {
  QMenu* menu = window.Host().menuBar()->addMenu(QStringLiteral("Sur&face"));
  static const QList<QPair<QString, QString>> kMakes{
      {QStringLiteral("Filling..."), QStringLiteral("fill")},
      {QStringLiteral("Fill Boundary Curves..."), QStringLiteral("gap")},
      {QStringLiteral("Loft Through Sections..."), QStringLiteral("loft")}};
  static const QStringList kMakeIds{QStringLiteral("file.new-surface"), QStringLiteral("surface.fill-boundary-curves"),
                                    QStringLiteral("surface.loft-through-sections")};
  for (int i = 0; i < kMakes.size(); ++i) {
    const QString make = kMakes[i].second;
    window.menus().MenuAct(menu, kMakes[i].first, kMakeIds[i], [this, make] { NewSurfaceOfMake(make); }, {});
  }
  menu->addSeparator();
  for (const QString& name : SurfaceMenuScanNames()) {
    const QString label = name == QLatin1String("Import Scan") ? QStringLiteral("Import Scan...") : name;
    window.menus().MenuTry(
        menu, label, QStringLiteral("surface.") + ModelHand::Slug(name), name,
        [this, name](QString& why) { return window.scan().PressScan(name, why); },
        // The panel's own reason for the command, as its cell carries it.
        [this, name] {
          // A panel not made yet would say what the window says for it.
          if (const ScanPanel* panel = window.scan().scanPanel.Made())
            return panel->CanAct(name) ? QString() : panel->ReasonOf(name);
          return window.scan().ScanCommandReason(name);
        });
  }
  menu->addSeparator();
  const QString surfacesOnly = QStringLiteral("Not available: surfaces fill a ring of curves, close a gap or loft only.");
  for (const QString& label : {QStringLiteral("Blend Curve"), QStringLiteral("Extend Face"), QStringLiteral("Surface Cut")})
    window.menus().MenuGap(menu, label, QStringLiteral("surface.") + ModelHand::Slug(label), surfacesOnly);
}

void SurfaceMenuFamily::NewSurfaceOfMake(const QString& make) {
  SurfaceForm form(&window.Host());
  SurfaceMenuChooseMake(&form, make);
  const bool accepted = runSurfaceForm ? runSurfaceForm(&form) : form.exec() == QDialog::Accepted;
  if (!accepted) return;
  window.MakeSurface(window.WhereNewThingsGo(), SurfaceSpecJson(form.wanted));
}
