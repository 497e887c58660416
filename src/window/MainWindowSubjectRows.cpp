#include "window/MainWindow.h"
#include "window/VoiceFamily.h"
#include "window/DocksFamily.h"
#include "window/MeasureFamily.h"
#include "window/StudyFamily.h"
#include "window/ColoursFamily.h"

#include "window/SlmHubFamily.h"

#include "common/FieldRecord.h"
#include "common/Figures.h"
#include "project/SpecNames.h"
#include "sheets/MaterialsSheet.h"
#include "studies/StudyPanel.h"
#include "studies/ThermalPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/PropertyLabels.h"

#include <QJsonArray>
#include <QStackedWidget>
#include <QTreeWidget>

#include <cmath>

// The faces a spec node leaves, lit and said; the Properties rows the fillers share and
// the body rows' handlers; the materials page filtered for the study in front.

namespace {

// The largest overall size of the part in hand as its session measured it; 0 unknown.
double SubjectRowsLargestSize(const QJsonObject& lastAnswer) {
  double largest = 0;
  const QJsonObject measured = lastAnswer.value(QLatin1String("measured")).toObject();
  const QJsonArray size = measured.value(QLatin1String("sizeMm")).toArray();
  for (const QJsonValue& each : size) largest = std::max(largest, each.toDouble());
  return largest;
}

// A hole's depth: "through all" past the part's largest size, else a figure whose places
// follow the depth's size in the unit shown.
QString SubjectRowsHoleDepth(double depthMm, double largest) {
  if (largest > 0 && depthMm > largest) return QStringLiteral("through all");
  const double shown = std::fabs(Figures::InSystem(depthMm, QStringLiteral("mm"), Figures::Now().system).value);
  const int places = shown >= 1000 ? 0 : shown >= 100 ? 1 : shown >= 10 ? 2 : 3;
  return FigureAt(depthMm, QStringLiteral("mm"), places, Figures::Zeros::Keep);
}

}  // namespace

void MainWindow::SayFacesOfNode() {
  const QString address = heldNode;
  const QJsonObject node = NodeAt(partSpec, address);
  const QString rowName = SolidRowName(node);
  if (!nodeFacesWhy.isEmpty()) {
    voice().nodeSaid = QStringLiteral("%1  %2").arg(rowName, nodeFacesWhy);
    if (!voice().nodeSaidQuiet) SayEngine(voice().nodeSaid, true);
    voice().nodeSaidQuiet = false;
    return;
  }
  int missing = 0;
  const QList<int> faces = FacesOfNodeOn(facesByNode, address, subshapes, missing);
  if (viewport) viewport->LightNodeFaces(faces);
  QString said = NodeFacesSaid(facesByNode, address, rowName);
  if (node.value(QLatin1String("kind")).toString() == QLatin1String("hole")) {
    // The window holds no timeline strip of its own yet, so the hole is named by its row.
    said = QStringLiteral("%1: %2 %3, %4")
               .arg(rowName, node.value(QLatin1String("thread")).toString(),
                    node.value(QLatin1String("fit")).toString() == QLatin1String("tap") ? QStringLiteral("tapped")
                                                                                       : QStringLiteral("clearance"),
                    SubjectRowsHoleDepth(node.value(QLatin1String("depthMm")).toDouble(),
                                         SubjectRowsLargestSize(partInHand.lastAnswer)));
  }
  if (missing > 0) {
    if (!subshapes.isEmpty()) {
      said += QStringLiteral("; %1 of them name no face of the part the session holds, so %2 not lit")
                  .arg(QString::number(missing), missing == 1 ? QStringLiteral("it is") : QStringLiteral("they are"));
    } else {
      said += QStringLiteral("; the session has not named the part's faces yet, so none is lit");
    }
  }
  if (viewport && !faces.isEmpty()) {
    if (const FieldColumn* shown = viewport->FieldShown()) {
      said += QStringLiteral("; the %1 is on the part and takes its surface, so they are not tinted: Close Result "
                             "shows them")
                  .arg(FieldDisplayTitle(*shown).toLower() + QStringLiteral(" field"));
    }
  }
  voice().nodeSaid = said;
  voice().HoldNodeSaid();
  voice().nodeSaidQuiet = false;
}

QTreeWidgetItem* MainWindow::HandDetailRow(const QString& label, const QString& value) {
  QTreeWidget* tree = PropertiesTree();
  if (!tree) return nullptr;
  auto* row = new QTreeWidgetItem(tree, {MeasuredLabel(label), value});
  row->setToolTip(1, value);
  return row;
}

QString MainWindow::ThreeMmTrimmed(const QJsonArray& three) {
  return FigureJoined3(three.at(0).toDouble(), three.at(1).toDouble(), three.at(2).toDouble(), QStringLiteral(", "),
                       QStringLiteral("mm"), 2, Figures::Zeros::Trim);
}

void MainWindow::HandTimingRow(const QString& label, double roundTripMs, const QJsonObject& answer) {
  QString value;
  if (roundTripMs < 0) {
    value = QStringLiteral("N/A");
  } else if (answer.value(QLatin1String("ms")).isDouble()) {
    value = QStringLiteral("%1 ms round trip (kernel %2 ms)")
                .arg(Figures::Places(roundTripMs, 1, Figures::Zeros::Keep),
                     Figures::Places(answer.value(QLatin1String("ms")).toDouble(), 3, Figures::Zeros::Keep));
  } else {
    value = QStringLiteral("%1 ms round trip").arg(Figures::Places(roundTripMs, 1, Figures::Zeros::Keep));
  }
  HandDetailRow(label, value);
}

QTreeWidgetItem* MainWindow::ProjectRow(const QString& label, const QString& value) {
  QTreeWidget* tree = PropertiesTree();
  if (!tree) return nullptr;
  QString shown = label;
  if (!shown.isEmpty()) shown[0] = shown.at(0).toUpper();
  auto* row = new QTreeWidgetItem(tree, {shown, value});
  row->setToolTip(1, value);
  return row;
}

void MainWindow::OnBodyMaterialChosen(const QString& data) {
  if (data.isEmpty() || data == partSpec.value(QLatin1String("material")).toString()) return;
  QString why;
  if (!SetPartField(QStringLiteral("material"), data, why)) SayEngine(why, true);
}

void MainWindow::OnBodyAppearanceChosen(const QString& data) {
  QString why;
  if (!colours().ColourSelection(data, why)) SayEngine(why, true);
}

void MainWindow::OnBodyVisibleToggled(bool checked) {
  if (viewport) {
    for (int i = 0; i < int(viewport->Parts().size()); ++i) viewport->SetPartHidden(i, !checked);
  }
  docks().RefreshEyesNow();
}

void MainWindow::ShowMaterialsSheet(bool show) {
  if (!centreStack || materialsPage.index < 0) return;
  if (!show) {
    if (centreStack->currentIndex() == materialsPage.index) centreStack->setCurrentIndex(materialsPage.back);
    return;
  }
  measure().StandDownMeasure();
  slmHub().LeaveSlmHub();
  // The study of the current workspace narrows the library to the materials it can use.
  if (MaterialsSheet* sheet = MadeMaterialsSheet()) {
    const QString workspace = CurrentWorkspace();
    if (workspace == QLatin1String("Thermal") && study().thermalPanel) {
      sheet->SetStudy(QStringLiteral("Only materials with thermal data"), study().thermalPanel->UsableMaterials());
    } else if (workspace == QLatin1String("Strength") && study().studyPanel) {
      sheet->SetStudy(QStringLiteral("Only materials with strength data"), study().studyPanel->UsableMaterials());
    } else {
      sheet->SetStudy(QString(), QStringList());
    }
  }
  if (centreStack->currentIndex() != materialsPage.index) {
    materialsPage.back = centreStack->currentIndex();
    centreStack->setCurrentIndex(materialsPage.index);
  }
}
