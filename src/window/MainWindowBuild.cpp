#include "window/AssistFamily.h"
#include "window/DocumentsFamily.h"
#include "window/FirstRunFamily.h"
#include "window/GuideFamily.h"
#include "window/PagesFamily.h"
#include "window/DocksFamily.h"
#include "window/BodiesFamily.h"
#include "window/PointFinder.h"
#include "window/ProjectLifeFamily.h"
#include "window/ReadoutsFamily.h"
#include "window/SlmHubFamily.h"
#include "window/TimelineFamily.h"
#include "window/TryStripFamily.h"
#include "common/AfterFirstPaint.h"
#include "common/Figures.h"
#include "hand/ModelHand.h"
#include "help/FirstRunPage.h"
#include "assist/MacroRecorder.h"
#include "window/DirectFamily.h"
#include "window/HandChainFamily.h"
#include "window/HomeFamily.h"
#include "window/MainWindow.h"
#include "window/SketchFamily.h"
#include "window/SpecPageFamily.h"

#include "common/HandId.h"

#include "sketch/SketchPanel.h"
#include "viewport/ViewportWidget.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QPointer>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

QTreeWidget* TreeWithHandId(const QObject* window, const char* id) {
  for (QTreeWidget* tree : window->findChildren<QTreeWidget*>()) {
    if (tree->property("handId").toString() == QLatin1String(id)) return tree;
  }
  return nullptr;
}

}  // namespace

QTreeWidget* MainWindow::PropertiesTree() const {
  return details ? details : TreeWithHandId(this, "properties.rows");
}

QTreeWidget* MainWindow::ModelTree() const {
  return outliner ? outliner : TreeWithHandId(this, "outliner.rows");
}

QStringList MainWindow::PropertiesSaid() const {
  QStringList lines;
  const QTreeWidget* tree = PropertiesTree();
  if (!tree) return lines;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = tree->topLevelItem(i);
    lines << QStringLiteral("%1\t%2").arg(row->text(0), row->text(1));
    for (int j = 0; j < row->childCount(); ++j) {
      lines << QStringLiteral("%1\t%2").arg(row->child(j)->text(0), row->child(j)->text(1));
    }
  }
  return lines;
}

// ---- The dimension box: a value typed beside the picked sketch element ----

namespace {

// The panel control that adds a dimension of that kind.
QString DimensionControlOf(const QString& kind) {
  if (kind == QLatin1String("Length") || kind == QLatin1String("Radius")) return QStringLiteral("Dimension");
  if (kind == QLatin1String("Horizontal Distance")) return QStringLiteral("DistanceX");
  if (kind == QLatin1String("Vertical Distance")) return QStringLiteral("DistanceY");
  return kind;
}

const QRegularExpression& DimensionPlainNumber() {
  static const QRegularExpression pattern(QStringLiteral("^[-+]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][-+]?\\d+)?$"));
  return pattern;
}

}  // namespace

QStringList MainWindow::DimensionKinds() const {
  return {QStringLiteral("Length"),   QStringLiteral("Radius"),   QStringLiteral("Horizontal Distance"),
          QStringLiteral("Vertical Distance"), QStringLiteral("Diameter"), QStringLiteral("Angle")};
}

void MainWindow::EnsureDimensionBox() {
  if (dimensionBox || !viewport) return;
  auto* box = new QLineEdit(viewport);
  box->setObjectName(QStringLiteral("DimensionBox"));
  HandId(box, QStringLiteral("viewport.dimension"));
  box->setFixedWidth(96);
  box->setAlignment(Qt::AlignRight);
  box->installEventFilter(this);
  box->hide();
  connect(box, &QLineEdit::returnPressed, this, &MainWindow::TakeDimensionBox);
  dimensionBox = box;
}

bool MainWindow::OpenDimensionBox(const QString& kind, QString& why) {
  if (!viewport || !sketch().sketchPanel || !viewport->Sketching()) {
    why = QStringLiteral("Open a sketch first.");
    return false;
  }
  const QList<int> picks = viewport->SketchPicksNow();
  if (picks.isEmpty()) {
    why = QStringLiteral("Nothing selected.");
    return false;
  }
  const SketchDoc& doc = viewport->SketchNow();
  const SketchEntity* first = doc.Find(picks.first());
  if (!first) {
    why = QStringLiteral("Selection no longer exists.");
    return false;
  }
  SketchPointMm anchor;
  double measure = 0;
  const bool line = first->kind == SketchEntityKind::Line;
  if (!line) {
    anchor = first->from;
    measure = kind == QLatin1String("Diameter") ? 2 * first->radius : first->radius;
  } else {
    anchor = SketchPointMm{(first->from.u + first->to.u) / 2, (first->from.v + first->to.v) / 2};
    const double du = first->to.u - first->from.u;
    const double dv = first->to.v - first->from.v;
    const SketchEntity* second = picks.size() == 2 ? doc.Find(picks.at(1)) : nullptr;
    if (kind == QLatin1String("Horizontal Distance")) {
      measure = std::fabs(du);
    } else if (kind == QLatin1String("Vertical Distance")) {
      measure = std::fabs(dv);
    } else if (kind == QLatin1String("Angle") && second && second->kind == SketchEntityKind::Line) {
      measure = SketchAngleFromTo(*first, *second);
      if (measure > 180) measure = 360 - measure;
    } else if (kind == QLatin1String("Angle")) {
      measure = std::atan2(dv, du) * 180.0 / 3.141592653589793;
    } else {
      measure = std::sqrt(du * du + dv * dv);
    }
  }
  QPointF pixel;
  if (!viewport->SketchPixelFor(anchor, pixel, why)) return false;
  QWidget* holder = nullptr;
  QWidget* control = sketch().sketchPanel->Control(DimensionControlOf(kind), &holder);
  if (!control) {
    why = QStringLiteral("the sketch panel has no %1 control").arg(kind);
    return false;
  }
  if (!control->isEnabled()) {
    why = (holder ? holder : control)->toolTip();
    return false;
  }
  EnsureDimensionBox();
  auto* box = qobject_cast<QLineEdit*>(dimensionBox);
  if (!box) return false;
  dimensionRow = -1;
  dimensionKind = kind;
  ++dimensionOpened;
  const QString unit = kind == QLatin1String("Angle") ? QStringLiteral(" deg") : QStringLiteral(" mm");
  const QString number = QString::number(measure, 'f', 3);
  box->setText(number + unit);
  box->setToolTip(QStringLiteral("%1 of the picked %2; Return adds it, Escape puts this away")
                      .arg(kind, line ? QStringLiteral("line") : QStringLiteral("circle")));
  box->resize(box->width(), box->sizeHint().height());
  box->move(int(pixel.x()) - box->width() / 2, int(pixel.y()) - box->height() - 6);
  box->show();
  box->raise();
  box->setFocus(Qt::OtherFocusReason);
  box->setSelection(0, int(number.size()));
  return true;
}

bool MainWindow::OpenFigureBox(int index, QString& reason) {
  if (!viewport || !sketch().SketchOpen()) {
    reason = QStringLiteral("No sketch is active.");
    return false;
  }
  const SketchDoc& doc = viewport->SketchNow();
  if (index < 0 || index >= int(doc.constraints.size())) {
    reason = QStringLiteral("Dimension no longer exists.");
    return false;
  }
  const SketchConstraint& c = doc.constraints[size_t(index)];
  const QString kind = QString::fromStdString(c.kind);
  if (!c.hasValue) {
    reason = QStringLiteral("%1 has no value to change.").arg(kind);
    return false;
  }
  QPointF pixel;
  if (!viewport->SketchGlyphPixel(kind, c.refs.empty() ? 0 : c.refs.front().entity, pixel, reason)) return false;
  EnsureDimensionBox();
  auto* box = qobject_cast<QLineEdit*>(dimensionBox);
  if (!box) return false;
  dimensionRow = index;
  dimensionKind = kind == QLatin1String("Distance") ? QStringLiteral("Length") : kind;
  ++dimensionOpened;
  const QString number = QString::number(c.value, 'f', 3);
  box->setText(number + (c.degrees ? QStringLiteral(" deg") : QStringLiteral(" mm")));
  box->setToolTip(
      QStringLiteral("the %1 held%2; type over it and press Return to move the drawing to it, Escape puts this away")
          .arg(dimensionKind.toLower(),
               c.name.empty() ? QString() : QStringLiteral(" as %1").arg(QString::fromStdString(c.name))));
  box->resize(box->width(), box->sizeHint().height());
  box->move(int(pixel.x()) - box->width() / 2, int(pixel.y()) - box->height() / 2);
  box->show();
  box->raise();
  box->setFocus(Qt::OtherFocusReason);
  box->setSelection(0, int(number.size()));
  return true;
}

void MainWindow::TakeDimensionBox() {
  auto* box = qobject_cast<QLineEdit*>(dimensionBox);
  if (!box || !sketch().sketchPanel) return;
  // The person's take is the macro's step; taking it again with the engine's
  // conversion is not, or playing the macro would press a box already put away.
  if (macroRecorder && !dimensionRetaking)
    macroRecorder->Note(QJsonObject{{QStringLiteral("op"), QStringLiteral("press")},
                                    {QStringLiteral("id"), QStringLiteral("viewport.dimension")},
                                    {QStringLiteral("text"), box->text()}});
  const QString typed = box->text();
  static const QRegularExpression unit(QStringLiteral("\\s*(mm|deg)$"));
  QString rest = typed.trimmed();
  rest.remove(unit);
  const QString kind = dimensionKind;
  const QString act = QStringLiteral("Adding a %1").arg(kind.toLower());
  const bool angle = kind.contains(QLatin1String("Angle"));
  static const QRegularExpression letters(QStringLiteral("[A-Za-z\"]"));
  if (!angle && !DimensionPlainNumber().match(rest).hasMatch() && rest.contains(letters)) {
    // Another unit: the engine converts it. The answer is for this opening only; one
    // that comes after the box was put away or opened again is dropped.
    const quint64 opening = dimensionOpened;
    const QPointer<MainWindow> self(this);
    direct().LengthFromText(typed, [self, opening, act](bool ok, double mm, const QString& reason) {
      if (!self || self->dimensionOpened != opening) return;
      auto* box = qobject_cast<QLineEdit*>(self->dimensionBox);
      if (!box || box->isHidden()) return;
      if (!ok) {
        box->hide();
        self->SayRefused(act, reason);
        return;
      }
      box->setText(QString::number(mm, 'g', 12));
      self->dimensionRetaking = true;
      self->TakeDimensionBox();
      self->dimensionRetaking = false;
    });
    return;
  }
  bool number = false;
  const double value = rest.toDouble(&number);
  box->hide();
  if (!number) {
    SayRefused(act, QStringLiteral("%1 is not a number.").arg(typed));
    return;
  }
  // A value the dimension cannot hold is refused rather than clamped unseen.
  const double low = angle ? -360 : 0.001;
  const double high = angle ? 360 : 100000;
  if (!(value >= low && value <= high)) {
    SayRefused(act, QStringLiteral("%1 is outside what this dimension holds, %2 to %3 %4.")
                        .arg(rest, QString::number(low), QString::number(high),
                             angle ? QStringLiteral("deg") : QStringLiteral("mm")));
    return;
  }
  if (dimensionRow < 0) {
    const QString control = DimensionControlOf(kind);
    sketch().sketchPanel->SetFigureFor(control == QLatin1String("Angle") ? QStringLiteral("Angle") : QStringLiteral("Length"),
                              value);
    QWidget* holder = nullptr;
    if (auto* button = qobject_cast<QAbstractButton*>(sketch().sketchPanel->Control(control, &holder))) {
      // The box's take is the person's step, already recorded; this press is the
      // window carrying it out once the engine has converted the value.
      if (macroRecorder) macroRecorder->WindowActing(true);
      button->click();
      if (macroRecorder) macroRecorder->WindowActing(false);
    }
    return;
  }
  const int row = dimensionRow;
  dimensionRow = -1;
  QString why;
  if (!sketch().SetSketchFigure(row, value, why)) SayRefused(QStringLiteral("Changing the %1").arg(kind.toLower()), why);
}

bool MainWindow::TypeInDimensionBox(const QString& text, QString& why) {
  auto* box = qobject_cast<QLineEdit*>(dimensionBox);
  if (!box || box->isHidden()) {
    why = QStringLiteral("No dimension box open.");
    return false;
  }
  box->selectAll();
  box->insert(text);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QCoreApplication::sendEvent(box, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QCoreApplication::sendEvent(box, &release);
  return true;
}

QString MainWindow::DimensionBoxSaid() const {
  const auto* box = qobject_cast<const QLineEdit*>(dimensionBox);
  if (!box || box->isHidden()) return QStringLiteral("dimension box  not open");
  return QStringLiteral("dimension box  %1  holding %2  at %3, %4 in the viewport")
      .arg(dimensionKind, box->text(), QString::number(box->x()), QString::number(box->y()));
}

void MainWindow::BuildViewport() {
  // 1. The column and the viewport.
  centreColumn = new QWidget(this);
  centreColumn->setMinimumSize(480, 320);
  centreLayout = new QVBoxLayout(centreColumn);
  centreLayout->setContentsMargins(0, 0, 0, 0);
  centreLayout->setSpacing(0);
  viewport = new ViewportWidget(centreColumn);
  HandId(viewport, QStringLiteral("viewport"));
  // 2. The hand may point into the view by what is drawn there, and reads what it shows.
  HandPointerOn(viewport, HandPointer{[view = QPointer<ViewportWidget>(viewport)](const QString& name,
                                                                               const QJsonArray& value, QPointF& point,
                                                                               QString& reason) {
                                        return FindViewportPoint(ViewportWidgetPoints(view), name, value, point, reason);
                                      },
                                      ViewportPointKinds(), [this] { return readouts().ViewportHandState(); }});

  // 3. The stack: Home, then the viewport.
  centreStack = new CentreStack(centreColumn);
  home().BuildStartPage();
  centreStack->addWidget(viewport);

  // 4. The pages below are made inside the stack, where they stay. The SLM hub is made
  // there too, but only when first reached: a stand-in keeps its place in the stack.
  slmHub().WaitInCentreStack();
  // The Assist page waits the same way, in a holder of its own that stays in the stack.
  assistSide().assistLater.page.make = [this] { projectLife().EnsureAssistPage(); };
  connect(centreStack, &QStackedWidget::currentChanged, this, [this](int index) {
    if (index == pages().assistPage.index && !assistSide().assistLater.page.Reached())
      projectLife().EnsureAssistPage();
  });
  AfterFirstPaint(this, [this] { projectLife().EnsureAssistPage(); });

  // The record pages, the SLM hub's place and the assist page's holder.
  pages().BuildRecordPages();
  pages().firstRunPage.index = centreStack->addWidget(firstRun().BuildFirstRunPage(centreStack));
  // The first-run page's rows ask the window and its families for what they start.
  FirstRunPage* firstRunRows = firstRun().firstRun;
  connect(firstRunRows, &FirstRunPage::NewPartWanted, this, &MainWindow::NewEmptyPart);
  connect(firstRunRows, &FirstRunPage::NewSketchWanted, this, [this] {
    if (!home().HomeProjectOpen(QStringLiteral("Starting a sketch"))) return;
    QString why;
    if (!sketch().NewSketch(QStringLiteral("XY"), why)) SayRefused(QStringLiteral("Starting a sketch"), why);
  });
  connect(firstRunRows, &FirstRunPage::DescribeWanted, &projectLife(), &ProjectLifeFamily::DescribeAPart);
  connect(firstRunRows, &FirstRunPage::FirstPartWanted, &guide(), &GuideFamily::FirstPartGuided);
  connect(firstRunRows, &FirstRunPage::OpenProjectWanted, &projectLife(),
          &ProjectLifeFamily::OpenProjectDialog);
  connect(firstRunRows, &FirstRunPage::OpenPartWanted, &projectLife(), &ProjectLifeFamily::OpenPartDialog);
  connect(firstRunRows, &FirstRunPage::SampleWanted, &projectLife(), &ProjectLifeFamily::TakeSampleDialog);

  // 11. The spec page, then the stack into the column.
  specPage().BuildSpecPage(centreStack);
  // trystrip family: the Try strip above the guide strip.
  tryStrip().BuildTryStrip(centreLayout);
  // guide family: the guide strip above the centre pages.
  guide().BuildGuideStrip(centreLayout);
  centreLayout->addWidget(centreStack, 1);
  timeline().BuildTimeline(centreLayout);
  // documents family: the tab strip below the pages and the timeline.
  docs().BuildDocumentTabs(centreLayout);
  // The pose player joins the column later, once the info line exists.

  // 13. The column becomes the window's middle; the viewport's signals.
  setCentralWidget(centreColumn);
  connect(viewport, &ViewportWidget::FrameDrawn, this, &MainWindow::RefreshStatus);
  connect(viewport, &ViewportWidget::GroundPointMoved, this, [this](bool on, Vec3 at) {
    voice().cursorText = on ? QStringLiteral("Cursor  X %1  Y %2")
                          .arg(FigureAt(at.x, QStringLiteral("mm"), 2, Figures::Zeros::Keep),
                               FigureAt(at.y, QStringLiteral("mm"), 2, Figures::Zeros::Keep))
                    : QStringLiteral("Cursor  X -  Y -");
    voice().SayCursorSlot();
  });
  connect(viewport, &ViewportWidget::SketchDrewNothing, this,
          [this](const QString& text) { SayEngine(text, true); });
  connect(viewport, &ViewportWidget::SketchShapeDrawn, this,
          [this](const QString& text) { SayEngine(text, false); });
  docks().WireViewport();
  bodies().WireModelling();
}

QWidget* MainWindow::AssistPageNow() const {
  if (!centreStack || pages().assistPage.index < 0) return nullptr;
  return centreStack->widget(pages().assistPage.index);
}
