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
#include "common/Explain.h"
#include "window/DirectFamily.h"
#include "window/HandChainFamily.h"
#include "window/MainWindow.h"
#include "window/SketchFamily.h"

#include "commands/Feedback.h"
#include "commands/PlainText.h"
#include "common/HandId.h"
#include "common/RecordFields.h"
#include "engine/Engine.h"
#include "engine/EngineSession.h"
#include "engine/KeyStore.h"

#include "sketch/SketchPanel.h"
#include "viewport/ViewportWidget.h"

#include <QAbstractButton>
#include <QColor>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kItemStyle = QStringLiteral("font-size: 11px; color: %1;").arg(QColor(0xc0, 0xc0, 0xc0).name());

// The items show names from files, records and the engine: as written, never as markup.
QLabel* Item(QWidget* parent, const QString& name, const QString& text) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  if (!name.isEmpty()) label->setObjectName(name);
  label->setStyleSheet(kItemStyle);
  return label;
}

// A label whose text others keep up to date and read back; never put in the bar.
QLabel* Hidden(QWidget* parent, const QString& name) {
  QLabel* label = Item(parent, name, QString());
  label->hide();
  return label;
}

}  // namespace

void MainWindow::BuildStatusBar() {
  QStatusBar* bar = statusBar();

  nextStepHint = new QLabel(this);
  nextStepHint->setObjectName(QStringLiteral("StatusHint"));
  HandId(nextStepHint, QStringLiteral("status.next-step"));
  nextStepHint->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
  nextStepHint->setMinimumWidth(1);
  nextStepHint->setMaximumWidth(640);
  nextStepHint->setTextFormat(Qt::PlainText);
  nextStepHint->setStyleSheet(QStringLiteral("color: %1; padding-right: 10px; border-right: 1px solid %2;")
                                  .arg(QColor(0xc0, 0xc0, 0xc0).name(), QColor(0x38, 0x38, 0x38).name()));
  bar->addWidget(nextStepHint, 0);

  // A long sentence never widens the window: the line takes the room it is given.
  infoLine = new QLabel(this);
  infoLine->setTextFormat(Qt::PlainText);
  infoLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  infoLine->installEventFilter(this);
  bar->addWidget(infoLine, 1);

  busyMark = new QWidget(this);
  busyMark->setObjectName(QStringLiteral("StatusBusy"));
  auto* busyLayout = new QHBoxLayout(busyMark);
  busyLayout->setContentsMargins(0, 0, 8, 0);
  busyLayout->setSpacing(6);
  auto* endless = new QProgressBar(busyMark);
  endless->setRange(0, 0);
  endless->setTextVisible(false);
  endless->setFixedSize(90, 10);
  busyLayout->addWidget(endless);
  busyStage = new QLabel(busyMark);
  busyStage->setTextFormat(Qt::PlainText);
  busyLayout->addWidget(busyStage);
  busyMark->hide();

  cursorSlot = Item(this, QStringLiteral("StatusCursor"), QStringLiteral("Cursor  X -  Y -"));
  cursorSlot->setToolTip(QStringLiteral("The pointer on the ground plane, where Z is 0"));
  // The grid step is the viewport's; without one the label stays empty.
  gridLabel = Item(this, QStringLiteral("StatusGrid"), GridSaid());
  selectionLabel = Item(this, QStringLiteral("StatusSelection"), QStringLiteral("Selected  %1").arg(RecordFields::kNone));
  machineItem = Item(this, QStringLiteral("StatusMachine"), QString());
  machineItem->setTextFormat(Qt::RichText);

  messagesButton = new QToolButton(this);
  messagesButton->setObjectName(QStringLiteral("StatusMessages"));
  HandId(messagesButton, QStringLiteral("status.messages"));
  messagesButton->setAutoRaise(true);
  messagesButton->setToolTip(QStringLiteral("Open Window > Messages"));
  // First among the permanent items, left of the busy mark.
  bar->addPermanentWidget(messagesButton);
  messagesButton->hide();
  bar->addPermanentWidget(busyMark);
  bar->addPermanentWidget(cursorSlot);
  bar->addPermanentWidget(gridLabel);
  bar->addPermanentWidget(selectionLabel);
  bar->addPermanentWidget(machineItem);


  engineRow = Hidden(this, QString());
  workspaceLabel = Hidden(this, QString());
  kernelRow = Hidden(this, QStringLiteral("StatusKernel"));
  sceneLabel = Hidden(this, QString());
  frameTimeLabel = Hidden(this, QString());
  projectLabel = Hidden(this, QString());
  RefreshWorkspaceLabel();

  busyTimer = new QTimer(this);
  busyTimer->setInterval(200);
  connect(busyTimer, &QTimer::timeout, this, &MainWindow::NoteBusy);
  busyTimer->start();

  Feedback* log = Feedback::For(this);
  connect(messagesButton, &QToolButton::clicked, this, [this] { Feedback::For(this)->ShowList(this); });
  connect(log, &Feedback::entriesChanged, this, &MainWindow::NoteMessagesButton);
  // A keyring that refuses or keeps silent is said once in the message log, not at
  // every engine run; once the window is gone the sentence goes to the program's log.
  KeyStore::SetNotice([window = QPointer<MainWindow>(this)](const QString& sentence) {
    if (window) {
      Feedback::For(window)->Note(Feedback::Warning, sentence, QString());
    } else {
      qInfo("%s", qPrintable(sentence));
    }
  });

  ShowOnInfoLine(QStringLiteral("Ready"));
  SayReady(Engine::Locate().isEmpty() ? QStringLiteral("Solver not found") : QStringLiteral("Ready"));
  handChain().NoteKernelRow();
}

void MainWindow::NoteBusy() {
  if (!busyMark) return;
  const QString stage = Engine::BusyStage(400);
  if (!stage.isEmpty()) {
    const QString text = stage + QStringLiteral("...");
    if (busyStage->text() != text) busyStage->setText(text);
    if (busyMark->isHidden()) busyMark->show();
  } else if (!busyMark->isHidden()) {
    busyMark->hide();
  }
}

void MainWindow::NoteMessagesButton() {
  if (!messagesButton) return;
  const int unread = Feedback::For(this)->unread;
  messagesButton->setText(QStringLiteral("Messages: %1").arg(unread));
  messagesButton->setVisible(unread > 0);
}

void MainWindow::NoteMachineItem() {
  if (!machineItem) return;
  const bool found = !Engine::Locate().isEmpty();
  EngineSession* part = session;
  const bool ended = part && !part->alive;
  QString word;
  if (ended) {
    word = found ? QStringLiteral("stopped") : QStringLiteral("not found");
  } else if (!found) {
    word = QStringLiteral("not found");
  } else if (part && part->ready.isEmpty()) {
    word = QStringLiteral("starting");
  } else {
    word = QStringLiteral("ready");
  }
  const QString text = QStringLiteral("Geometry&nbsp;&nbsp;%1").arg(word);
  if (machineItem->text() != text) machineItem->setText(text);

  // This runs after every frame: the log hears of a bad state once, when it begins.
  const bool bad = word == QLatin1String("stopped") || word == QLatin1String("not found");
  if (bad && machineWordWarned != word) {
    Feedback::For(this)->Note(Feedback::Warning, QStringLiteral("Geometry %1").arg(word), QString());
  }
  machineWordWarned = bad ? word : QString();

  const bool hide = word == QLatin1String("ready");
  if (machineItem->isHidden() != hide) machineItem->setHidden(hide);

  QStringList tip;
  for (const QLabel* label : {engineRow, kernelRow, sceneLabel, frameTimeLabel}) {
    if (label && !label->text().isEmpty()) tip << label->text();
  }
  if (ended && !part->reason.isEmpty()) tip << part->reason;
  if (engineRow && !engineRow->toolTip().isEmpty()) tip << engineRow->toolTip();
  const QString joined = PlainTip(tip.join(QLatin1Char('\n')));
  if (machineItem->toolTip() != joined) machineItem->setToolTip(joined);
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
  BuildStartPage();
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
    if (!HomeProjectOpen(QStringLiteral("Starting a sketch"))) return;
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
  BuildSpecPage(centreStack);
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
    cursorText = on ? QStringLiteral("Cursor  X %1  Y %2")
                          .arg(FigureAt(at.x, QStringLiteral("mm"), 2, Figures::Zeros::Keep),
                               FigureAt(at.y, QStringLiteral("mm"), 2, Figures::Zeros::Keep))
                    : QStringLiteral("Cursor  X -  Y -");
    SayCursorSlot();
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
