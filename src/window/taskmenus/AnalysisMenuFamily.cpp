// The Analysis and Results menus: the Strength and Thermal workspaces, the named rows
// of the two study panels, their Solve buttons, the sensitivity, tolerance stack and
// materials commands; the result tools of the tool row and the study report.
#include "window/workbenches/AnswersFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/taskmenus/AnalysisMenuFamily.h"
#include "window/menus/MenuBook.h"
#include "window/taskmenus/AnalysisMenuContext.h"
#include "window/workbenches/StudyFamily.h"

#include "common/HandId.h"
#include "common/ModelHand.h"
#include "studies/StudyPanel.h"
#include "studies/ThermalPanel.h"
#include "window/Workspaces.h"

#include <QAction>
#include <QCheckBox>
#include <QHash>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>

namespace {

// A study row of a submenu: its label, the panel row's object name, and whether the
// row's check box is ticked on the way.
struct StudyMenuRow {
  const char* label;
  const char* row;
  bool tick;
};

const StudyMenuRow kStrengthMenuRows[] = {
    {"Material", "StudyMaterialChoice", false},     {"Fixed", "StudyRestraintFace", false},
    {"Force face", "StudyLoadFace", false},         {"Load Cases", "StudyCaseCount", false},
    {"Remote Force", "StudyCouplingRef", false},    {"Gravity", "StudyGravityRow", false},
    {"Modal", "StudyNaturalModes", false},          {"Buckling", "StudyBucklingModes", false},
    {"Harmonic Response", "StudyHarmonicOn", true}, {"Fatigue Life", "StudyFatigueOn", true},
    {"Plasticity", "StudyPlasticOn", true},         {"Pressure Vessel", "StudyVesselOn", true},
};

const StudyMenuRow kThermalMenuRows[] = {
    {"Material", "ThermalMaterialChoice", false},  {"Heat Source", "ThermalPower", false},
    {"Heat Flux", "ThermalFlux", false},           {"Radiation", "ThermalEmissivity", false},
    {"Transient", "ThermalTransientOn", true},     {"Thermal Stress", "ThermalStrainedOn", true},
    {"Structural Load", "ThermalLoadKind", false},
};

// The hand-id word of a study row's label: five labels keep the words their commands
// had before they were renamed, so that recorded hand steps still find them.
QString KeptSlug(const QString& label) {
  static const QHash<QString, QString> kept{
      {QStringLiteral("Remote Force"), QStringLiteral("force-through-a-point")},
      {QStringLiteral("Gravity"), QStringLiteral("own-weight")},
      {QStringLiteral("Harmonic Response"), QStringLiteral("harmonic-sweep")},
      {QStringLiteral("Modal"), QStringLiteral("natural-frequencies")},
      {QStringLiteral("Structural Load"), QStringLiteral("force-beside-the-heat")},
  };
  const auto found = kept.constFind(label);
  return found != kept.constEnd() ? *found : ModelHand::Slug(label);
}

// The first push button inside the panel's run row, or null.
QPushButton* StudySolveButton(const QWidget* panel, bool thermal) {
  if (!panel) return nullptr;
  const QWidget* row =
      panel->findChild<QWidget*>(thermal ? QStringLiteral("ThermalRun") : QStringLiteral("StudyRun"));
  if (!row) return nullptr;
  return row->findChild<QPushButton*>();
}

}  // namespace

AnalysisMenuFamily::AnalysisMenuFamily(AnalysisMenuContext& window) : window(window) {}

AnalysisMenuFamily::~AnalysisMenuFamily() = default;

QWidget* AnalysisMenuFamily::StudyPanelOf(bool thermal) const {
  // Every reason asked of a study entry looks for its panel.
  return thermal ? PanelNamed(QStringLiteral("ThermalPanel"), window.study().thermalPanel)
                 : PanelNamed(QStringLiteral("StudyPanel"), window.study().studyPanel);
}

QWidget* AnalysisMenuFamily::PanelNamed(const QString& name, QWidget* held) const {
  if (QWidget* direct = window.Host().findChild<QWidget*>(name, Qt::FindDirectChildrenOnly)) return direct;
  if (held && held->objectName() == name) return held;
  return window.Host().findChild<QWidget*>(name);
}

QString AnalysisMenuFamily::WhyNoSolve(bool thermal) const {
  // A panel not made yet has been given nothing to study: it says what such a panel says,
  // without being made for the asking.
  const bool made = thermal ? window.study().thermalPanel.Reached() : window.study().studyPanel.Reached();
  const QString name = thermal ? QStringLiteral("ThermalPanel") : QStringLiteral("StudyPanel");
  if (!made && !window.Host().findChild<QWidget*>(name, Qt::FindDirectChildrenOnly))
    return thermal ? ThermalPanel::SolveTipUnset() : StudyPanel::SolveTipUnset();
  const QPushButton* button = StudySolveButton(StudyPanelOf(thermal), thermal);
  if (!button) return QStringLiteral("the study panel has no Solve button");
  if (button->isEnabled()) return QString();
  QString tip = button->parentWidget() ? button->parentWidget()->toolTip() : QString();
  if (tip.isEmpty()) tip = button->toolTip();
  // A greyed button that says nothing is still greyed: the entry must not read as
  // ready and then do nothing.
  return tip.isEmpty() ? QStringLiteral("the study panel's Solve button is greyed") : tip;
}

void AnalysisMenuFamily::PressSolve(bool thermal) {
  if (QPushButton* button = StudySolveButton(StudyPanelOf(thermal), thermal)) button->click();
}

bool AnalysisMenuFamily::OpenStudyRow(bool thermal, const QString& row, bool tick, QString& why) {
  QWidget* panel = StudyPanelOf(thermal);
  const QString word = thermal ? QStringLiteral("Thermal") : QStringLiteral("Simulation");
  QWidget* found = panel ? panel->findChild<QWidget*>(row) : nullptr;
  if (!found) {
    why = QStringLiteral("the %1 panel has no %2 row").arg(word, row);
    return false;
  }
  // The focus brings the workspace, the panel and the row forward; without it the row
  // is still ticked below.
  QString focusWhy;
  window.CallService(QStringLiteral("FocusStudyRow"), {QStringLiteral("%1/%2").arg(word, row)}, focusWhy);
  if (tick) {
    auto* box = qobject_cast<QCheckBox*>(found);
    if (!box) box = found->findChild<QCheckBox*>();
    if (box && box->isEnabled() && !box->isChecked()) box->setChecked(true);
  }
  return true;
}

void AnalysisMenuFamily::BuildAnalysisMenu() {
  QMenu* menu = window.Host().menuBar()->addMenu(QStringLiteral("A&nalysis"));
  const auto switchTo = [this](const QString& name) {
    return [this, name] {
      if (Workspaces* workspaces = window.TheWorkspaces()) workspaces->SwitchTo(name);
    };
  };

  // A study's submenu: each row opens its panel row; a strength row also says which it is.
  auto addStudyRows = [this](QMenu* submenu, const auto& rows, bool thermal) {
    const QString idRoot = thermal ? QStringLiteral("analysis.thermal.%1") : QStringLiteral("analysis.strength.%1");
    for (const StudyMenuRow& entry : rows) {
      const QString label = QLatin1String(entry.label);
      const QString row = QLatin1String(entry.row);
      const bool tick = entry.tick;
      window.menus().MenuTry(submenu, label, idRoot.arg(KeptSlug(label)), QStringLiteral("Showing %1").arg(label),
                             [this, label, row, tick, thermal](QString& why) {
                               if (!OpenStudyRow(thermal, row, tick, why)) return false;
                               if (!thermal) window.SayEngine(QStringLiteral("Stress study: %1").arg(label), false);
                               return true;
                             },
                             {});
    }
  };

  window.menus().MenuAct(menu, QStringLiteral("Simulation"), QStringLiteral("analysis.strength"),
          switchTo(QStringLiteral("Strength")), {});
  QMenu* strength = menu->addMenu(QStringLiteral("Stress Study"));
  addStudyRows(strength, kStrengthMenuRows, false);
  window.menus().MenuGap(
      strength, QStringLiteral("Spin"), QStringLiteral("analysis.strength.spin"),
      QStringLiteral(
          "Not available on the Simulation panel: write the spin in a stress spec and open it with Build."));
  window.menus().MenuAct(
      menu, QStringLiteral("Solve Stress Study"), QStringLiteral("analysis.solve-strength"),
      [this] { PressSolve(false); }, [this] { return WhyNoSolve(false); });
  menu->addSeparator();

  window.menus().MenuAct(menu, QStringLiteral("Thermal"), QStringLiteral("analysis.thermal"),
          switchTo(QStringLiteral("Thermal")), {});
  QMenu* thermal = menu->addMenu(QStringLiteral("Thermal Study"));
  addStudyRows(thermal, kThermalMenuRows, true);
  window.menus().MenuAct(
      menu, QStringLiteral("Solve Thermal Study"), QStringLiteral("analysis.solve-thermal"),
      [this] { PressSolve(true); }, [this] { return WhyNoSolve(true); });
  menu->addSeparator();

  sensitivityAction = menu->addAction(QStringLiteral("Sensitivity..."));
  HandId(sensitivityAction, QStringLiteral("part.sensitivity"));
  connect(sensitivityAction, &QAction::triggered, this, [this] { window.SensitivityOfPartDialog(); });
  window.menus().MenuAct(menu, QStringLiteral("Tolerance Stack..."), QStringLiteral("analysis.tolerance-stack"),
          [this] { window.OpenSettingsWindow(QStringLiteral("phys.stack"), QString()); }, {});
  QAction* materials = menu->addAction(QStringLiteral("Materials"));
  HandId(materials, QStringLiteral("file.materials"));
  connect(materials, &QAction::triggered, this, [this] { window.ShowMaterialsSheet(true); });

  QMenu* results = window.Host().menuBar()->addMenu(QStringLiteral("&Results"));
  window.MenuStrip(results, QStringLiteral("Probe"), QStringLiteral("analysis.results.probe"),
            QStringLiteral("Probe"));
  window.MenuStrip(results, QStringLiteral("Min/Max Labels"), QStringLiteral("analysis.results.minimum-and-maximum"),
            QStringLiteral("Min/Max"));
  QMenu* deformation = results->addMenu(QStringLiteral("Deformation"));
  for (const QString& scale : {QStringLiteral("Auto"), QStringLiteral("Actual"), QStringLiteral("x10"),
                               QStringLiteral("x100"), QStringLiteral("Show Undeformed")})
    window.MenuStrip(deformation, scale,
              QStringLiteral("analysis.results.deformation.%1").arg(ModelHand::Slug(scale)),
              QStringLiteral("Deformation/%1").arg(scale));
  window.menus().MenuAct(results, QStringLiteral("Result Panel"), QStringLiteral("analysis.results.result-panel"),
          [this] { window.ShowResultPanel(); }, {});
  window.MenuStrip(results, QStringLiteral("Clear Results"), QStringLiteral("analysis.results.put-down"),
            QStringLiteral("Result/None"));
  results->addSeparator();
  window.BuildStudyReportActions(results);
  window.menus().MenuGap(results, QStringLiteral("Section of a Field"),
          QStringLiteral("analysis.results.section-of-a-field"),
          QStringLiteral("Not available: Section cuts solids, not study results."));
  window.menus().MenuGap(results, QStringLiteral("Export Results"), QStringLiteral("analysis.results.export"),
          QStringLiteral("Not available: results stay in the study record and field file."));
}
