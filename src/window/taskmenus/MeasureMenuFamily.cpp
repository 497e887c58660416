// The Measure menu: each entry starts the Measure tool for one kind of measurement on
// the part in hand, or copies the last measurement; the menu also gives the tool row's
// Measure button its service.
#include "window/taskmenus/MeasureMenuFamily.h"
#include "window/taskmenus/MeasureMenuContext.h"
#include "window/modelling/MeasureFamily.h"
#include "window/menus/MenuBook.h"
#include "partfacts/PartSession.h"

#include "viewport/ViewportWidget.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QList>
#include <QMainWindow>
#include <QMenuBar>

MeasureMenuFamily::MeasureMenuFamily(MeasureMenuContext& window) : window(window) {}

MeasureMenuFamily::~MeasureMenuFamily() = default;

void MeasureMenuFamily::BuildMeasureMenu() {
  window.AddToolRowService(QStringLiteral("ArmMeasure"), [this](const QStringList& args, QString&) {
    window.measure().ArmMeasure(args.value(0) == QLatin1String("true"));
    return true;
  });

  QMenu* menu = window.Host().menuBar()->addMenu(QStringLiteral("&Measure"));
  MenuBook& book = window.menus();
  // Nothing can be picked before the part session has named the subshapes of the part.
  const MenuBook::WhyNotFn partRule = [this] {
    return window.Subshapes().isEmpty() ? QStringLiteral("Open a part to measure.") : QString();
  };
  // Arms the tool from no picks (whatever was measured before goes), sets what the next
  // picks are for and what clicks pick.
  const auto start = [this](const QString& what, ViewportWidget::PickFilter filter, const QString& sentence) {
    MeasureFamily& tool = window.measure();
    tool.ArmMeasure(true);
    tool.ForgetMeasurePicks();
    tool.measureWhat = what;
    if (ViewportWidget* viewport = window.Viewport()) viewport->SetPickFilter(filter);
    window.SayEngine(sentence, false);
  };
  book.MenuAct(
      menu, QStringLiteral("Distance"), QStringLiteral("measure.distance"),
      [start] {
        start(QStringLiteral("distance"), ViewportWidget::PickFilter::Any,
              QStringLiteral("Pick A and B to measure their distance."));
      },
      partRule);
  book.MenuAct(
      menu, QStringLiteral("Minimum Distance Between Bodies"), QStringLiteral("measure.minimum-distance"),
      [start] {
        start(QStringLiteral("distance"), ViewportWidget::PickFilter::Body,
              QStringLiteral("Pick two bodies to measure their minimum distance."));
      },
      partRule);
  book.MenuAct(
      menu, QStringLiteral("Angle"), QStringLiteral("measure.angle"),
      [start] {
        start(QStringLiteral("angle"), ViewportWidget::PickFilter::Edge,
              QStringLiteral("Pick two straight edges to measure the angle."));
      },
      partRule);
  for (const auto& [label, what] : {std::pair{QStringLiteral("Radius"), QStringLiteral("radius")},
                                    std::pair{QStringLiteral("Diameter"), QStringLiteral("diameter")}}) {
    book.MenuAct(
        menu, label, QStringLiteral("measure.%1").arg(what),
        [this, start, what = what] {
          MeasureFamily& tool = window.measure();
          tool.measureWhat = what;
          // A circular edge already held as the first pick is measured at once.
          if (tool.measureFirstHeld && tool.measureFirst.hasRadius) {
            tool.AskPartMeasure(what, tool.measureFirst.token, QString());
            return;
          }
          start(what, ViewportWidget::PickFilter::Edge,
                QStringLiteral("Pick a circular edge to measure its %1.").arg(what));
        },
        partRule);
  }
  book.MenuAct(
      menu, QStringLiteral("Copy Measurement"), QStringLiteral("measure.copy"),
      [this] {
        QGuiApplication::clipboard()->setText(MeasuredValueText(window.measure().measured));
        window.SayEngine(QStringLiteral("Measurement copied."), false);
      },
      [this] { return window.measure().measuredOk ? QString() : QStringLiteral("No measurement to copy"); });
}
