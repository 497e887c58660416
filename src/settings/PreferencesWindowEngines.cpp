#include "common/Explain.h"
#include "common/Figures.h"
#include "common/HandId.h"
#include "common/Preferences.h"
#include "common/Style.h"
#include "engine/Engine.h"
#include "engine/InstallRecord.h"
#include "settings/PreferencesWindow.h"
#include "settings/PreferencesWindowKit.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The engine's own fixed limits on one stress solve: gmsh first, then CalculiX.
constexpr int kEnginesMeshSeconds = 300;
constexpr int kEnginesSolveSeconds = 300;

// Which limit ends a study first, the window's or the engine's, for a window limit in
// seconds: the engine's two are fixed, so a limit past their sum reaches only a series.
QString EnginesLimitSaid(int seconds) {
  const int engine = kEnginesMeshSeconds + kEnginesSolveSeconds;
  const QString fixed = QStringLiteral("The engine itself stops meshing at %1 s and solving at %2 s: one solve ends "
                                       "within %3 s")
                            .arg(QString::number(kEnginesMeshSeconds), QString::number(kEnginesSolveSeconds),
                                 QString::number(engine));
  if (seconds < engine)
    return QStringLiteral("This window stops a study after %1 s. %2; at %1 s this window ends a long solve first.")
        .arg(QString::number(seconds), fixed);
  return QStringLiteral("This window stops a study after %1 s. %2, and only a convergence series of several "
                        "meshes runs long enough to meet this limit.")
      .arg(QString::number(seconds), fixed);
}

const QColor kEnginesMuted(0x8a, 0x8f, 0x98);
const QColor kEnginesLabel(0xc0, 0xc0, 0xc0);
const QString kEnginesChecking = QStringLiteral("Checking...");
// The doctor runs with the engine link's own limit of 120 s; the wait covers an answer
// that never comes at all.
constexpr int kDoctorRunMs = 120000;
constexpr int kDoctorWaitMs = 150000;

int& DoctorWaitMs() {
  static int wait = kDoctorWaitMs;
  return wait;
}

QFormLayout* EnginesForm(QWidget* page) {
  return qobject_cast<QFormLayout*>(page->property("engineForm").value<QObject*>());
}

// The rows of the last answer go from the event loop, not at once: the answer may come
// while a handler of one of those rows is still running.
void EnginesDropWidget(QLayoutItem* item) {
  if (!item) return;
  if (QWidget* widget = item->widget()) {
    DropHandIds(widget);
    widget->hide();
    widget->deleteLater();
  }
  delete item;
}

void EnginesDropAnswerRows(QFormLayout* form) {
  for (int row = form->rowCount() - 1; row >= 0; --row) {
    QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
    QLayoutItem* spanning = form->itemAt(row, QFormLayout::SpanningRole);
    QLayoutItem* held = field ? field : spanning;
    if (!held || !held->widget() || !held->widget()->property("doctorRow").toBool()) continue;
    const QFormLayout::TakeRowResult taken = form->takeRow(row);
    EnginesDropWidget(taken.labelItem);
    EnginesDropWidget(taken.fieldItem);
  }
}

// Only "~/" stands for the home folder; "~" alone or "~name" is a name like any other.
QString EnginesExpanded(const QString& trimmed) {
  if (trimmed.startsWith(QLatin1String("~/"))) return QDir::homePath() + trimmed.mid(1);
  return trimmed;
}

}  // namespace

void PreferencesWindow::SetDoctorWaitMs(int ms) { DoctorWaitMs() = ms; }

QWidget* PreferencesWindow::BuildEngines() {
  using namespace PreferencesWindowKit;
  PageMade made =
      StartPage(QStringLiteral("Simulation"), QStringLiteral("Auto finds each program. Choose Path to use your own copy."));

  auto* status = new QLabel(kEnginesChecking, made.page);
  status->setWordWrap(true);
  // The doctor's reasons may quote what the engine or a person wrote.
  status->setTextFormat(Qt::PlainText);
  status->setStyleSheet(Style::Ink(kEnginesMuted, false));
  status->setProperty("prefStatus", true);
  made.layout->insertWidget(2, status);
  doctorStatus = status;
  simulationPage = made.page;
  made.page->setProperty("engineForm", QVariant::fromValue<QObject*>(made.form));

  auto* limit = new QSpinBox;
  HandId(limit, QStringLiteral("preferences.engines.solver-time-limit"));
  limit->setRange(10, 7200);
  limit->setSuffix(QStringLiteral(" s"));
  limit->setValue(Preferences::The()->SolverTimeLimitSeconds());
  Row(made.form, QStringLiteral("Solver time limit"), limit, QString());
  QLabel* limitSaid = UnderRow(made.form, EnginesLimitSaid(limit->value()), false);

  auto* again = new QPushButton(QStringLiteral("Check Again"));
  again->setToolTip(QStringLiteral("Looks again for the programs above"));
  HandId(again, QStringLiteral("preferences.engines.ask-again"));
  Row(made.form, QStringLiteral("Programs"), again, QString());

  QPushButton* reset = ResetButton(made, QStringLiteral("engines"), QString());

  connect(limit, &QSpinBox::valueChanged, this, [limitSaid](int seconds) {
    Preferences::The()->SetSolverTimeLimitSeconds(seconds);
    limitSaid->setText(EnginesLimitSaid(seconds));
  });
  connect(again, &QPushButton::clicked, this, [this] { AskDoctor(); });
  connect(reset, &QPushButton::clicked, this, [this] {
    Preferences::The()->Reset(QStringLiteral("engines"));
    Rebuild(QStringLiteral("engines"));
  });
  return made.page;
}

void PreferencesWindow::AskDoctor() {
  if (!simulationPage || !doctorStatus) return;
  doctorDone = false;
  doctorStatus->setText(kEnginesChecking);
  const qint32 ask = ++doctorAsks;
  QWidget* page = simulationPage;
  QTimer::singleShot(DoctorWaitMs(), Qt::CoarseTimer, page, [this, ask] {
    if (doctorDone || doctorAsks != ask || !doctorStatus) return;
    doctorDone = true;
    doctorStatus->setText(QStringLiteral("No answer in 150 s. Click Check Again."));
  });
  QPointer<QWidget> asked(page);
  Engine::RunJsonAsync(
      page, {QStringLiteral("doctor")},
      [this, asked, ask](const EngineReply& reply) {
        if (asked) DoctorAnswered(asked, ask, reply);
      },
      kDoctorRunMs);
}

void PreferencesWindow::DoctorAnswered(QWidget* page, qint32 ask, const EngineReply& reply) {
  // An answer to a page since rebuilt belongs to nobody; an answer to an earlier ask would
  // show the engine's view from before the latest change, so only the latest is taken.
  if (page != simulationPage || ask != doctorAsks) return;
  QFormLayout* form = EnginesForm(page);
  if (!form || !doctorStatus) return;
  EnginesDropAnswerRows(form);

  DoctorReport report;
  QString reason;
  const QJsonObject document =
      reply.json.isObject() ? reply.json.object() : QJsonDocument::fromJson(reply.out.toUtf8()).object();
  const bool isObject = reply.json.isObject() || QJsonDocument::fromJson(reply.out.toUtf8()).isObject();
  if (!reply.ran)
    reason = reply.reason;
  else if (!isObject)
    reason = reply.sentence();
  else
    ReadDoctorReport(document, report, reason);
  doctorDone = true;

  if (report.engines.isEmpty()) {
    doctorStatus->setText(reason.isEmpty() ? QStringLiteral("No solvers reported.")
                                           : QStringLiteral("No answer: %1").arg(reason));
    return;
  }
  // The count says what the rows below say: a program the doctor looked for and did not
  // find is not among those found.
  const qsizetype installed =
      std::count_if(report.engines.cbegin(), report.engines.cend(), [](const DoctorEngine& e) { return e.Found(); });
  doctorStatus->setText(QStringLiteral("Installed: %1 of %2")
                            .arg(QString::number(installed),
                                 Count(report.engines.size(), QStringLiteral("program"), QString())));

  int at = 0;
  for (const DoctorEngine& engine : report.engines) {
    const QString variable = engine.envVar;
    const QString key = variable.toLower().remove(QStringLiteral("kesk_"));
    const QString stored = Preferences::The()->EnginePath(variable);

    auto* field = new QWidget;
    field->setProperty("doctorRow", true);
    field->setProperty("prefLabel", engine.name);
    auto* layout = new QHBoxLayout(field);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // A program the engine finds by no variable of its own is found where the system
    // finds it: its row says where, with nothing to set.
    QComboBox* how = nullptr;
    QLineEdit* path = nullptr;
    QPushButton* browse = nullptr;
    if (variable.isEmpty()) {
      // A library the engine loads, its kernel, is no program a person runs or points at:
      // its file's path says nothing to them, and stays in the tip of the row's note.
      const QString found = QLibrary::isLibrary(engine.path) ? QStringLiteral("Loaded by the engine")
                                                             : PreferencesWindowKit::Tilde(engine.path);
      auto* where = new QLabel(engine.Found() ? found : QStringLiteral("-"), field);
      where->setTextFormat(Qt::PlainText);
      where->setStyleSheet(Style::Ink(kEnginesMuted, false));
      layout->addWidget(where, 1);
    } else {
      how = new QComboBox(field);
      HandId(how, QStringLiteral("preferences.engines.%1.how").arg(key));
      how->addItem(QStringLiteral("Auto"), 0);
      how->addItem(QStringLiteral("Path"), 1);
      how->setCurrentIndex(stored.isEmpty() ? 0 : 1);
      layout->addWidget(how);
      path = new QLineEdit(PreferencesWindowKit::Tilde(stored), field);
      HandId(path, QStringLiteral("preferences.engines.%1.path").arg(key));
      path->setPlaceholderText(QStringLiteral("Path to the program"));
      layout->addWidget(path, 1);
      browse = new QPushButton(QStringLiteral("Browse..."), field);
      HandId(browse, QStringLiteral("preferences.engines.%1.browse").arg(key));
      layout->addWidget(browse);
      path->setEnabled(!stored.isEmpty());
      browse->setEnabled(!stored.isEmpty());
    }

    auto* name = new QLabel(engine.name);
    name->setTextFormat(Qt::PlainText);
    name->setMinimumWidth(150);
    name->setStyleSheet(Style::Ink(kEnginesLabel, false));
    name->setProperty("doctorRow", true);

    auto* note = new QLabel;
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    note->setContentsMargins(0, 0, 0, 4);
    note->setStyleSheet(Style::Ink(kEnginesMuted, false));
    note->setProperty("doctorRow", true);
    if (engine.Found()) {
      note->setText(engine.version.isEmpty() ? QStringLiteral("Installed")
                                             : QStringLiteral("Installed: %1").arg(engine.version));
      note->setToolTip(PlainTip(PreferencesWindowKit::Tilde(engine.path)));
    } else {
      note->setText(QStringLiteral("Not installed. Needed for %1.").arg(engine.carries));
    }
    form->insertRow(at++, name, field);
    form->insertRow(at++, note);
    if (!how) continue;

    // Shared by the three controls: an accepted path asks again, so that the rows show
    // what the engine now finds.
    const auto apply = [this, variable, note](const QString& text) {
      const QString wanted = EnginesExpanded(text.trimmed());
      QString refused;
      if (Preferences::The()->SetEnginePath(variable, wanted, refused)) {
        AskDoctor();
        return;
      }
      note->setToolTip(QString());
      note->setText(QStringLiteral("Not set: %1").arg(refused));
      note->setStyleSheet(Style::Ink(kEnginesMuted, false));
    };
    connect(how, &QComboBox::currentIndexChanged, this, [how, path, browse, apply] {
      const bool own = how->currentIndex() == 1;
      path->setEnabled(own);
      browse->setEnabled(own);
      if (!own)
        apply(QString());
      else if (!path->text().trimmed().isEmpty())
        apply(path->text());
    });
    connect(path, &QLineEdit::editingFinished, this, [path, apply] {
      if (path->isEnabled()) apply(path->text());
    });
    connect(browse, &QPushButton::clicked, this, [this, path, apply] {
      const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Engine"), QString(), QString());
      if (chosen.isEmpty()) return;
      path->setText(PreferencesWindowKit::Tilde(chosen));
      apply(chosen);
    });
  }
}
