// The Tasks panel, which shows one task dialog at a time beside the viewport; the
// candidate specs a task form's node makes out of the part in hand, their previews on
// the part session and the end of a preview; the place a form on the part in hand
// opens in; and the wait for the engine's kind table.

#include "window/part/TasksFamily.h"

#include "common/HandId.h"
#include "engine/EngineSession.h"
#include "forms/FeatureForm.h"
#include "forms/KindTable.h"
#include "viewport/ViewportWidget.h"
#include "window/PartOnSession.h"
#include "window/Workspaces.h"
#include "partfacts/PartSession.h"
#include "window/part/TasksContext.h"

#include <QAbstractSpinBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QJsonArray>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

// A task dialog in the panel cancels on Escape, as the next-step line promises: it keeps
// the key from the window's own Escape, which would leave a mode instead.
class TaskDialogKeepsEscape : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
      event->accept();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

// A task dialog in the panel confirms on Return, as the next-step line promises, whichever
// of its controls has focus: a focused button other than OK does not take the key for
// itself. A figure typed into a box is taken by the first Return, so that the preview
// shows it before a second Return confirms.
class TaskDialogTakesReturn : public QObject {
 public:
  explicit TaskDialogTakesReturn(QDialog* dialog) : QObject(dialog), dialog(dialog) {
    dialog->installEventFilter(this);
    for (QAbstractSpinBox* box : dialog->findChildren<QAbstractSpinBox*>()) box->installEventFilter(this);
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) button->installEventFilter(this);
  }

  // The button Return presses: the dialog's accepting button, else its default; never a
  // button that became the default only by taking focus.
  QPushButton* Confirming() const {
    for (QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>())
      for (QAbstractButton* button : box->buttons())
        if (box->buttonRole(button) == QDialogButtonBox::AcceptRole)
          if (auto* push = qobject_cast<QPushButton*>(button)) return push;
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
      if (button->isDefault()) return button;
    return nullptr;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
      return QObject::eventFilter(watched, event);
    if (auto* box = qobject_cast<QAbstractSpinBox*>(watched)) {
      // Seen before the box takes the key: its text is what was typed, not yet its value.
      tookFigure = BeingEdited(*box);
      return false;
    }
    if (watched != dialog && !qobject_cast<QPushButton*>(watched)) return QObject::eventFilter(watched, event);
    if (watched == dialog && tookFigure) {
      tookFigure = false;
      return true;
    }
    QPushButton* confirming = Confirming();
    if (!confirming || !confirming->isVisible() || !confirming->isEnabled()) return watched != dialog;
    confirming->click();
    return true;
  }

 private:
  static bool BeingEdited(const QAbstractSpinBox& box) {
    if (const auto* figures = qobject_cast<const QDoubleSpinBox*>(&box))
      return figures->text() != figures->prefix() + figures->textFromValue(figures->value()) + figures->suffix();
    if (const auto* counts = qobject_cast<const QSpinBox*>(&box))
      return counts->text() != counts->prefix() + QString::number(counts->value()) + counts->suffix();
    return false;
  }

  QDialog* dialog;
  bool tookFigure = false;
};

// A task dialog is never made wider than this when it is put into the panel.
constexpr int kTaskPanelWidest = 460;
// Moved references followed for one candidate before its refusal is said.
constexpr int kCandidateMostFollowed = 7;
const QLatin1String kTaskReplacePrefix("replace:");

// Every object reached through object members that is exactly {"kind": "$here"} becomes
// solid; arrays and what lies in them are kept as they are.
QJsonValue TaskFilledPlaceholders(const QJsonValue& value, const QJsonObject& solid) {
  if (!value.isObject()) return value;
  QJsonObject object = value.toObject();
  if (object.size() == 1 && object.value(QLatin1String("kind")).toString() == QLatin1String("$here"))
    return solid;
  for (auto it = object.begin(); it != object.end(); ++it)
    it.value() = TaskFilledPlaceholders(it.value(), solid);
  return object;
}

// Puts node at the keys from index on inside at; false when an object on the way is missing.
bool TaskPutAlong(QJsonObject& at, const QStringList& keys, int index, const QJsonObject& node) {
  const QString& key = keys.at(index);
  if (index == keys.size() - 1) {
    at.insert(key, node);
    return true;
  }
  if (!at.value(key).isObject()) return false;
  QJsonObject inner = at.value(key).toObject();
  if (!TaskPutAlong(inner, keys, index + 1, node)) return false;
  at.insert(key, inner);
  return true;
}

QString TaskAnswerPath(const QString& folder, const QString& file) {
  if (file.isEmpty() || QFileInfo(file).isAbsolute()) return file;
  return QDir(folder).absoluteFilePath(file);
}

}  // namespace

TasksFamily::TasksFamily(TasksContext& window) : window(window) {}

TasksFamily::~TasksFamily() = default;

void TasksFamily::OpenTaskDialog(QDialog* dialog, const std::function<void()>& accepted,
                                const std::function<void()>& rejected) {
  if (!dialog) return;
  if (!taskPanel) {
    taskPanel = new QDockWidget(QStringLiteral("Tasks"), &window.Host());
    taskPanel->setObjectName(QStringLiteral("TaskPanel"));
    HandId(taskPanel, QStringLiteral("task-panel"));
    window.Host().addDockWidget(Qt::RightDockWidgetArea, taskPanel);
  }
  // The dialog shown before gives way: its own rejected handler runs now.
  if (auto* before = qobject_cast<QDialog*>(taskPanel->widget())) {
    taskPanel->setWidget(nullptr);
    before->reject();
    before->deleteLater();
  }
  dialog->setWindowFlags(Qt::Widget);
  dialog->setMinimumWidth(0);
  dialog->installEventFilter(new TaskDialogKeepsEscape(dialog));
  auto* takesReturn = new TaskDialogTakesReturn(dialog);
  taskPanel->setWidget(dialog);
  taskPanel->setWindowTitle(dialog->windowTitle());
  if (auto* form = qobject_cast<FeatureForm*>(dialog)) FeatureForm::SetDocked(form);

  QPointer<TasksFamily> self(this);
  QPointer<QDialog> shown(dialog);
  const auto ended = [self, shown](const std::function<void()>& then) {
    if (then) then();
    if (self && self->taskPanel && shown && self->taskPanel->widget() == shown.data()) {
      self->taskPanel->setWidget(nullptr);
      self->taskPanel->hide();
      self->GiveColumnWidthsBack();
    }
    if (shown) shown->deleteLater();
  };
  connect(dialog, &QDialog::accepted, this, [ended, accepted] { ended(accepted); });
  connect(dialog, &QDialog::rejected, this, [ended, rejected] { ended(rejected); });

  if (!taskPanel->isVisible()) KeepColumnWidths();
  taskPanel->show();
  taskPanel->raise();
  window.Host().resizeDocks({taskPanel.data()}, {std::clamp(dialog->sizeHint().width(), 1, kTaskPanelWidest)},
              Qt::Horizontal);
  dialog->show();
  // Return confirms at once: the key reaches the panel only from inside it, and the
  // person has just reached for its command, away from the panel.
  if (QPushButton* confirming = takesReturn->Confirming()) confirming->setFocus(Qt::OtherFocusReason);
}

void TasksFamily::KeepColumnWidths() {
  QMainWindow& main = window.Host();
  // The person worked beside the columns at these widths: the rows a form's result brings
  // into them (the part that an Extrude's body selects) do not widen them afterwards, else
  // the column came back from the form wider than it went in.
  main.setProperty(kColumnsKeptProperty, true);
  columnsBeforeTask.clear();
  for (QDockWidget* dock : main.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
    if (dock == taskPanel || !dock->isVisible() || dock->isFloating()) continue;
    const Qt::DockWidgetArea area = main.dockWidgetArea(dock);
    if (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea)
      columnsBeforeTask.append({dock, dock->width()});
  }
}

// The room the panel took from the columns beside the view goes back to them, not to
// the view: a form opened and closed leaves the panels as they were.
void TasksFamily::GiveColumnWidthsBack() {
  QList<QDockWidget*> docks;
  QList<int> widths;
  for (const ColumnWidth& each : std::as_const(columnsBeforeTask))
    if (each.dock && each.dock->isVisible() && !each.dock->isFloating()) {
      docks << each.dock.data();
      widths << each.width;
    }
  columnsBeforeTask.clear();
  if (docks.isEmpty()) return;
  QMainWindow& main = window.Host();
  main.resizeDocks(docks, widths, Qt::Horizontal);
  // The window lays the column out again once the panel has gone: the widths stand then.
  QPointer<QMainWindow> guarded(&main);
  QList<QPointer<QDockWidget>> kept(docks.begin(), docks.end());
  QTimer::singleShot(0, &main, [guarded, kept, widths] {
    if (!guarded) return;
    QList<QDockWidget*> docks;
    QList<int> still;
    for (qsizetype i = 0; i < kept.size(); ++i)
      if (kept.at(i) && kept.at(i)->isVisible() && !kept.at(i)->isFloating()) {
        docks << kept.at(i).data();
        still << widths.at(i);
      }
    if (!docks.isEmpty()) guarded->resizeDocks(docks, still, Qt::Horizontal);
  });
}

QJsonObject TasksFamily::CandidateSpec(const QJsonObject& node, const QString& how) const {
  const PartOnSession& partInHand = window.PartInHand();
  const QJsonObject& held = partInHand.spec;
  const QJsonObject solid = held.value(QLatin1String("solid")).toObject();
  QJsonObject base = held;
  if (held.isEmpty())
    base = QJsonObject{
        {QStringLiteral("name"), partInHand.name.isEmpty() ? QStringLiteral("Part1") : partInHand.name}};
  if (how == QLatin1String("wrap")) {
    if (solid.isEmpty()) return QJsonObject();
    base.insert(QStringLiteral("solid"), TaskFilledPlaceholders(node, solid));
    return base;
  }
  if (how == QLatin1String("add")) {
    if (solid.isEmpty()) {
      base.insert(QStringLiteral("solid"), node);
    } else {
      base.insert(QStringLiteral("solid"), QJsonObject{{QStringLiteral("kind"), QStringLiteral("fuse")},
                                                       {QStringLiteral("a"), solid},
                                                       {QStringLiteral("b"), node}});
    }
    return base;
  }
  if (how.startsWith(kTaskReplacePrefix)) {
    const QString address = how.mid(kTaskReplacePrefix.size());
    QJsonObject changed = NodeAt(held, address);
    // An address that names no node gives nothing to preview.
    if (changed.isEmpty()) return QJsonObject();
    for (auto it = node.begin(); it != node.end(); ++it) {
      if (changed.value(it.key()).isObject()) continue;
      changed.insert(it.key(), it.value());
    }
    if (!TaskPutAlong(base, address.split(QLatin1Char('.')), 0, changed)) return QJsonObject();
    return base;
  }
  return QJsonObject();
}

void TasksFamily::PreviewCandidate(const QJsonObject& spec, int tries) {
  EngineSession* session = window.Session();
  if (!session || !session->alive) return;
  const qint64 number = ++candidateAsked;
  QPointer<TasksFamily> self(this);
  QPointer<EngineSession> asked(session);
  session->Ask(
      QJsonObject{{QStringLiteral("op"), QStringLiteral("part.preview")}, {QStringLiteral("spec"), spec}},
      [self, asked, spec, tries, number](const EngineSession::Answer& answer) {
        if (!self || !self->window.Session() || self->window.Session() != asked) return;
        TasksFamily* w = self;
        // An answer older than one already drawn would put an earlier edit back on screen.
        if (number < w->candidateDrawn) return;
        if (!answer.done) {
          QJsonObject followed = spec;
          if (tries <= kCandidateMostFollowed && FollowMovedReference(answer.reason, followed)) {
            w->PreviewCandidate(followed, tries + 1);
            return;
          }
          if (number == w->candidateAsked) w->window.SayEngine(answer.reason.simplified(), true);
          return;
        }
        QList<PartFaceRun> runs;
        QString reason;
        if (!ReadPartFaceRuns(answer.answer.value(QStringLiteral("byFace")).toArray(),
                              answer.answer.value(QStringLiteral("triangles")).toInt(0), runs, reason))
          return;
        w->candidateDrawn = number;
        ViewportWidget* viewport = w->window.Viewport();
        if (!viewport) return;
        const PartOnSession& partInHand = w->window.PartInHand();
        const QString file =
            TaskAnswerPath(partInHand.folder, answer.answer.value(QStringLiteral("file")).toString());
        viewport->ShowPreview(file, partInHand.name, runs, reason);
        if (!partInHand.spec.value(QLatin1String("solid")).isObject()) viewport->FrameAll();
      });
}

void TasksFamily::PutPreviewDown() {
  EngineSession* session = window.Session();
  if (!session || !session->alive) return;
  // No candidate asked before now may be drawn over the part shown again.
  candidateDrawn = candidateAsked + 1;
  if (!window.PartInHand().spec.value(QLatin1String("solid")).isObject()) {
    if (ViewportWidget* viewport = window.Viewport()) viewport->ClearParts();
    return;
  }
  window.AskPartPreview();
}

KindFormPlace TasksFamily::SessionPlace(KindFormPlace::Mode mode) const {
  const PartOnSession& partInHand = window.PartInHand();
  ViewportWidget* viewport = window.Viewport();
  const int pickedEdge = window.PickedEdge();
  KindFormPlace place;
  place.planeAxis = {0, 0, 1};
  place.mode = mode;
  place.whereNewThingsGo = window.WhereNewThingsGo();
  place.spec = partInHand.spec;
  place.subshapes = partInHand.subshapes;
  place.parameters = partInHand.parameters;
  if (viewport && viewport->LitFace() > 0) {
    const int face = viewport->LitFace();
    place.pickedFace = TokenOfFace(partInHand.subshapes, face);
    const PartSubshape* picked = FaceByIndex(partInHand.subshapes, face);
    if (picked && picked->geometry == QLatin1String("Plane") && picked->hasAxis) {
      place.hasPlane = true;
      place.planeCentreMm = picked->centreMm;
      place.planeAxis = picked->axis;
    }
    if (viewport->PickedPointSet()) {
      const Vec3 at = viewport->PickedPointAt();
      place.hasPick = true;
      place.pickMm = {double(at.x), double(at.y), double(at.z)};
    }
  }
  if (pickedEdge > 0) {
    if (const PartSubshape* edge = EdgeByIndex(partInHand.subshapes, pickedEdge))
      place.pickedEdge = edge->token;
  }
  return place;
}

bool TasksFamily::KindsReadFor(QString& reason, const std::function<void()>& then) {
  KindTable& table = KindTable::Shared();
  table.Read();
  if (table.stage == KindTable::Ready) return true;
  reason = table.Progress();
  if (then && table.stage == KindTable::Reading) {
    // Runs once, at the first change after which the table is no longer being read.
    auto link = std::make_shared<QMetaObject::Connection>();
    const QPointer<TasksFamily> self(this);
    *link = connect(&table, &KindTable::Changed, this, [self, link, then] {
      KindTable& read = KindTable::Shared();
      if (read.stage == KindTable::Reading) return;
      QObject::disconnect(*link);
      if (!self) return;
      if (read.stage != KindTable::Ready) {
        self->window.SayRefused(QStringLiteral("Reading the kinds"), read.Progress());
        return;
      }
      self->window.SayEngine(
          QStringLiteral("the kinds are read, in %1 ms; the form is open").arg(QString::number(read.tookMs)),
          false);
      then();
    });
    window.SayEngine(QStringLiteral("Loading shapes..."), false);
    reason.clear();
  }
  return false;
}

void TasksFamily::OpenTaskForm(FeatureForm* form, const std::function<void(FeatureForm*)>& action,
                              const QString& how) {
  if (!form) return;
  QPointer<TasksFamily> self(this);
  QPointer<FeatureForm> held(form);
  if (!how.isEmpty() && form->Form()) {
    auto* timer = new QTimer(form);
    timer->setSingleShot(true);
    timer->setInterval(taskFormPreviewMs);
    connect(form->Form(), &KindForm::Edited, timer, qOverload<>(&QTimer::start));
    connect(timer, &QTimer::timeout, form, [self, held, how] {
      if (!self || !held) return;
      QString why;
      const QJsonObject node = held->Node(why);
      if (node.isEmpty()) return;
      const QJsonObject candidate = self->CandidateSpec(node, how);
      if (!candidate.isEmpty()) self->PreviewCandidate(candidate, 0);
    });
    // The form's first values are previewed too.
    timer->start();
  }
  OpenTaskDialog(
      form,
      [held, action] {
        if (held && action) action(held);
      },
      [self, how] {
        if (self && !how.isEmpty()) self->PutPreviewDown();
      });
}
