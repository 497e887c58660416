// Bringing one row of the stress or thermal study panel before the person: its
// workspace, its dock, the row scrolled into view, marked for a while and focused, so
// that the panel's info line shows the row's reason.

#include "window/workbenches/StudyFamily.h"

#include "studies/StudyPanel.h"
#include "window/workbenches/StudyContext.h"
#include "window/Workspaces.h"

#include <QApplication>
#include <QColor>
#include <QDockWidget>
#include <QHash>
#include <QMainWindow>
#include <QScrollArea>
#include <QTimer>

namespace {

const QHash<QString, QString>& ThermalRowsByWord() {
  static const QHash<QString, QString> kThermalRows{
      {QStringLiteral("Mesh"), QStringLiteral("ThermalMeshSize")},
      {QStringLiteral("Hold"), QStringLiteral("ThermalBoundary1Temperature")},
      {QStringLiteral("Power"), QStringLiteral("ThermalPower")},
      {QStringLiteral("Flux"), QStringLiteral("ThermalFlux")},
      {QStringLiteral("Radiate"), QStringLiteral("ThermalEmissivity")},
      {QStringLiteral("Film"), QStringLiteral("ThermalBoundary2Film")}};
  return kThermalRows;
}

}  // namespace

void StudyFamily::WireStudyRowFocus() {
  // The refusal is said by the focusing itself, so the callers have nothing to add.
  window.AddToolRowService(QStringLiteral("FocusStudyRow"), [this](const QStringList& args, QString&) {
    FocusStudyRow(args.value(0));
    return true;
  });
}

void StudyFamily::UnmarkStudyRow() {
  if (highlightedRow.isEmpty()) return;
  // The row's own sheet comes back whole, with the focus border it draws.
  if (auto* marked = window.Host().findChild<QWidget*>(highlightedRow)) marked->setStyleSheet(highlightedRowSheet);
  highlightedRow.clear();
  highlightedRowSheet.clear();
}

void StudyFamily::FocusStudyRow(const QString& name) {
  const bool thermal = name.startsWith(QLatin1String("Thermal/"));
  const qsizetype slash = name.indexOf(u'/');
  const QString row = slash < 0 ? QString() : name.mid(slash + 1);
  QString objectName;
  if (row.startsWith(QLatin1String("Study")) || row.startsWith(QLatin1String("Thermal"))) {
    objectName = row;
  } else if (thermal) {
    objectName = ThermalRowsByWord().value(row);
  } else {
    objectName = row == QLatin1String("Restraint") ? QStringLiteral("StudyRestraintFace")
                 : row == QLatin1String("Load")    ? QStringLiteral("StudyLoadFace")
                                                   : QStringLiteral("StudyMeshSize");
  }
  const QString headline = QStringLiteral("Showing the %1 rows").arg(row.toLower());
  QWidget* panel = window.StudyPanelOf(thermal);
  if (auto* stress = qobject_cast<StudyPanel*>(panel); stress && !objectName.isEmpty())
    objectName = stress->RowShownFor(objectName);
  QWidget* found = panel && !objectName.isEmpty() ? panel->findChild<QWidget*>(objectName) : nullptr;
  if (!found) {
    window.SayRefused(headline, QStringLiteral("the %1 panel has no %2 row")
                             .arg(thermal ? QStringLiteral("Thermal") : QStringLiteral("Simulation"), row.toLower()));
    return;
  }

  const QString word = thermal ? QStringLiteral("Thermal") : QStringLiteral("Strength");
  if (Workspaces* workspaces = window.TheWorkspaces(); workspaces && Workspace() != word)
    workspaces->SwitchTo(word);
  for (QDockWidget* dock : window.Panels()) {
    if (!dock || !dock->isAncestorOf(found)) continue;
    dock->show();
    dock->raise();
  }
  // The stress panel keeps its rows folded under More Settings; a row asked for is
  // brought out of the fold. The tool row's Mesh meshes: its answer is the mesh drawn
  // and the Mesh step's line over the set-up, and a folded size row stays folded, so
  // that the material, support and force rows stay where the person left them.
  if (auto* stress = qobject_cast<StudyPanel*>(panel); stress && !found->isVisibleTo(panel)) {
    if (row == QLatin1String("Mesh")) return;
    stress->ShowMoreSettings(true);
  }
  for (QWidget* up = found->parentWidget(); up; up = up->parentWidget()) {
    if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
      scroll->ensureWidgetVisible(found, 50, 50);
      break;
    }
  }

  if (highlightedRow != objectName) {
    UnmarkStudyRow();
    highlightedRow = objectName;
    highlightedRowSheet = found->styleSheet();
  }
  // The mark is laid over the row's own sheet, so its focus border still shows.
  const QString mark = QStringLiteral("QWidget#%1 { background: %2; border-left: 3px solid %3; }")
                           .arg(objectName, QColor(0x2a, 0x3a, 0x4f).name(), QColor(0x00, 0x70, 0xe0).name());
  found->setStyleSheet(highlightedRowSheet.isEmpty() ? mark : highlightedRowSheet + u'\n' + mark);
  if (!highlightTimer) {
    highlightTimer = new QTimer(this);
    highlightTimer->setSingleShot(true);
    connect(highlightTimer, &QTimer::timeout, this, &StudyFamily::UnmarkStudyRow);
  }
  highlightTimer->start(4000);

  QWidget* top = found->window();
  top->raise();
  top->activateWindow();
  if (QApplication::activeWindow() != top) QApplication::setActiveWindow(top);
  found->setFocus(Qt::TabFocusReason);
  if (found->hasFocus()) return;
  window.SayRefused(headline, QStringLiteral("%1 did not take the keyboard focus%2. The info line does not hold this row's reason")
                           .arg(objectName, window.Host().isActiveWindow() ? QString()
                                                             : QStringLiteral(" and this window is not the active one")));
}
