// The Measure menu: each entry starts the Measure tool for one kind of measurement on
// the part in hand, or copies the last measurement; the menu also gives the tool row's
// Measure button its service.
#include "window/MainWindow.h"
#include "window/MeasureFamily.h"
#include "window/ToolRowsFamily.h"
#include "window/MenuBook.h"

#include "viewport/ViewportWidget.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>

void MainWindow::BuildMeasureMenu() {
  toolRows().toolRowServices.insert(QStringLiteral("ArmMeasure"), [this](const QStringList& args, QString&) {
    measure().ArmMeasure(args.value(0) == QLatin1String("true"));
    return true;
  });

  QMenu* menu = menuBar()->addMenu(QStringLiteral("&Measure"));
  // Nothing can be picked before the part session has named the subshapes of the part.
  const MenuBook::WhyNotFn partRule = [this] {
    return subshapes.isEmpty() ? QStringLiteral("Open a part to measure.") : QString();
  };
  // Arms the tool from no picks (whatever was measured before goes), sets what the next
  // picks are for and what clicks pick.
  const auto start = [this](const QString& what, ViewportWidget::PickFilter filter, const QString& sentence) {
    measure().ArmMeasure(true);
    measure().ForgetMeasurePicks();
    measure().measureWhat = what;
    if (viewport) viewport->SetPickFilter(filter);
    SayEngine(sentence, false);
  };
  menus().MenuAct(
      menu, QStringLiteral("Distance"), QStringLiteral("measure.distance"),
      [start] {
        start(QStringLiteral("distance"), ViewportWidget::PickFilter::Any,
              QStringLiteral("Pick A and B to measure their distance."));
      },
      partRule);
  menus().MenuAct(
      menu, QStringLiteral("Minimum Distance Between Bodies"), QStringLiteral("measure.minimum-distance"),
      [start] {
        start(QStringLiteral("distance"), ViewportWidget::PickFilter::Body,
              QStringLiteral("Pick two bodies to measure their minimum distance."));
      },
      partRule);
  menus().MenuAct(
      menu, QStringLiteral("Angle"), QStringLiteral("measure.angle"),
      [start] {
        start(QStringLiteral("angle"), ViewportWidget::PickFilter::Edge,
              QStringLiteral("Pick two straight edges to measure the angle."));
      },
      partRule);
  for (const auto& [label, what] : {std::pair{QStringLiteral("Radius"), QStringLiteral("radius")},
                                    std::pair{QStringLiteral("Diameter"), QStringLiteral("diameter")}}) {
    menus().MenuAct(
        menu, label, QStringLiteral("measure.%1").arg(what),
        [this, start, what = what] {
          measure().measureWhat = what;
          // A circular edge already held as the first pick is measured at once.
          if (measure().measureFirstHeld && measure().measureFirst.hasRadius) {
            measure().AskPartMeasure(what, measure().measureFirst.token, QString());
            return;
          }
          start(what, ViewportWidget::PickFilter::Edge,
                QStringLiteral("Pick a circular edge to measure its %1.").arg(what));
        },
        partRule);
  }
  menus().MenuAct(
      menu, QStringLiteral("Copy Measurement"), QStringLiteral("measure.copy"),
      [this] {
        QGuiApplication::clipboard()->setText(MeasuredValueText(measure().measured));
        SayEngine(QStringLiteral("Measurement copied."), false);
      },
      [this] { return measure().measuredOk ? QString() : QStringLiteral("No measurement to copy"); });
}
