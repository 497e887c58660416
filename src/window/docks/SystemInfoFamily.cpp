// The system information file a person sends with a problem report, and the Report a
// Problem window that says what to send. Nothing is sent from here: the file goes where
// the person chooses, and it holds no project content and no keys; paths inside the home
// folder are written with "~".

#include "common/HandId.h"
#include "common/KeptFile.h"
#include "engine/Engine.h"
#include "engine/InstallRecord.h"
#include "viewport/ViewportWidget.h"
#include "window/docks/SystemInfoFamily.h"
#include "window/docks/SystemInfoContext.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QMainWindow>
#include <QOpenGLContext>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <QVBoxLayout>

namespace {

constexpr int kSystemInfoVersionMs = 30000;
constexpr int kSystemInfoDoctorMs = 120000;

// The doctor reply is read only for what the file promises to hold: the machine and the
// engines' names, paths and versions, never its environment or anything else it carries.
QStringList SystemInfoEngineLinesOf(const DoctorReport& report, const QString& home) {
  QStringList lines;
  lines << QStringLiteral("Platform  %1 %2").arg(report.platform, report.arch);
  lines << QStringLiteral("CPU  %1, %2").arg(report.cpu, CoresSaid(report.cores, report.machineCores));
  lines << (report.hasMemory ? QStringLiteral("Memory  %1 GB")
                                  .arg(QString::number(double(report.memoryBytes) / 1073741824.0, 'f', 1))
                            : QStringLiteral("Memory  not measured"));
  const QString inHome = home + QLatin1Char('/');
  for (const DoctorEngine& engine : report.engines) {
    QString where = QStringLiteral("not found");
    if (engine.Found() && QLibrary::isLibrary(engine.path)) {
      // A library the engine loads is the kernel it names; its file says nothing to the
      // person reading, nor to whoever answers the report.
      QString version = engine.version;
      if (version.startsWith(engine.name + QLatin1Char(' '))) version = version.mid(engine.name.size() + 1);
      where = version.isEmpty() ? QStringLiteral("found, no version said") : version;
    } else if (engine.Found()) {
      where = engine.path;
      if (!home.isEmpty() && home != QLatin1String("/") && where.startsWith(inHome))
        where = QLatin1Char('~') + where.mid(home.size());
      if (!engine.version.isEmpty()) where = QStringLiteral("%1  %2").arg(where, engine.version);
    }
    lines << QStringLiteral("%1  %2").arg(engine.name, where);
  }
  return lines;
}

}  // namespace

SystemInfoFamily::SystemInfoFamily(SystemInfoContext& window) : window(window) {}

SystemInfoFamily::~SystemInfoFamily() = default;

QString SystemInfoFamily::SystemInfoHomeless(const QString& text, const QString& home) {
  // The root folder as home would turn every path into nonsense; nothing is replaced then.
  if (home.isEmpty() || home == QLatin1String("/")) return text;
  QString out;
  out.reserve(text.size());
  qsizetype from = 0;
  for (;;) {
    const qsizetype at = text.indexOf(home, from);
    if (at < 0) break;
    const qsizetype after = at + home.size();
    // Only where home ends a folder name: "/home/al" is not the start of "/home/alice".
    const bool ends = after == text.size() || text.at(after) == QLatin1Char('/');
    out += QStringView(text).mid(from, at - from);
    out += ends ? QStringLiteral("~") : home;
    from = after;
  }
  out += QStringView(text).mid(from);
  return out;
}

QString SystemInfoFamily::SystemInfoVersion(const EngineReply& reply) {
  if (reply.ran && reply.exitCode == 0) return reply.out.trimmed();
  return QStringLiteral("not read: %1").arg(reply.sentence());
}

QStringList SystemInfoFamily::SystemInfoEngines(const EngineReply& reply, const QString& home) {
  if (!reply.ran) return {QStringLiteral("not read: %1").arg(reply.reason)};
  // A doctor that finds an alert exits non-zero with its whole report: the report counts.
  if (reply.json.isObject()) {
    DoctorReport report;
    QString why;
    if (ReadDoctorReport(reply.json.object(), report, why)) return SystemInfoEngineLinesOf(report, home);
    return {QStringLiteral("not read: %1").arg(why)};
  }
  return {QStringLiteral("not read: %1").arg(reply.sentence())};
}

QString SystemInfoFamily::ViewportRenderer() const {
  ViewportWidget* viewport = window.Viewport();
  if (!viewport || !viewport->isValid()) return QString();
  QOpenGLContext* context = viewport->context();
  if (!context || !context->isValid()) return QString();
  return viewport->Renderer();
}

QString SystemInfoFamily::SystemInfoText(const QString& version, const QString& engines) const {
  const QString renderer = ViewportRenderer();
  // The engine names itself before its version; the line's label names it already. A
  // name that says more than that (a stand-in's) is kept whole: it is what the line is for.
  QString release = version;
  for (const QLatin1String named : {QLatin1String("Kesk engine "), QLatin1String("Kesk ")})
    if (release.startsWith(named) && release.size() > named.size() && release.at(named.size()).isDigit()) {
      release = release.mid(named.size());
      break;
    }
  // The doctor's lines of the machine go under their own heading, the engines' under theirs.
  QStringList machine;
  QStringList found;
  for (const QString& line : engines.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    (line.startsWith(QLatin1String("Platform  ")) || line.startsWith(QLatin1String("CPU  ")) ||
             line.startsWith(QLatin1String("Memory  "))
         ? machine
         : found) << line;
  QStringList lines{
      QStringLiteral("Kesk system information"),
      QStringLiteral("Written  %1").arg(QDateTime::currentDateTime().toString(Qt::ISODate)),
      QStringLiteral("Kesk engine  %1").arg(release.isEmpty() ? QStringLiteral("not read") : release),
      QStringLiteral("Window build  %1").arg(BuildStamp()),
      QStringLiteral("Qt  %1").arg(QString::fromLatin1(qVersion())),
      QStringLiteral("System  %1").arg(QSysInfo::prettyProductName()),
      QStringLiteral("Kernel  %1 %2").arg(QSysInfo::kernelType(), QSysInfo::kernelVersion()),
      QStringLiteral("CPU architecture  %1").arg(QSysInfo::currentCpuArchitecture()),
      QStringLiteral("GPU  %1").arg(renderer.isEmpty() ? QStringLiteral("not read") : renderer),
      QStringLiteral("Screen scale  %1").arg(QString::number(window.Host().devicePixelRatioF(), 'g')),
  };
  if (!machine.isEmpty()) lines << QString() << QStringLiteral("Machine") << machine;
  if (!found.isEmpty()) lines << QString() << QStringLiteral("Engines") << found;
  lines << QString() << QStringLiteral("No project content and no keys are in this file.");
  return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void SystemInfoFamily::SaveSystemInfo(const QString& path) {
  QString target = path;
  if (target.isEmpty()) {
    const QString title = QStringLiteral("Save System Info");
    // Documents is where a person keeps a file to attach to a report; home where there is none.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
    const QString start = QDir(folder).filePath(QStringLiteral("kesk-system-info.txt"));
    const QString filter = QStringLiteral("Text (*.txt)");
    target = window.AskSaveFile(title, start, filter);
    if (target.isEmpty()) return;
  }
  window.SayEngine(QStringLiteral("Reading system info..."), false);
  // The two verbs run one after the other; a window closed meanwhile ends the chain
  // without a word.
  QPointer<SystemInfoFamily> held(this);
  Engine::RunReadableAsync(
      this, {QStringLiteral("version")},
      [held, target](const EngineReply& versionReply) {
        if (!held) return;
        const QString version = SystemInfoVersion(versionReply);
        Engine::RunJsonAsync(
            held, {QStringLiteral("doctor")},
            [held, target, version](const EngineReply& doctorReply) {
              if (!held) return;
              const QString home = QDir::homePath();
              const QString engines = SystemInfoEngines(doctorReply, home).join(QLatin1Char('\n'));
              const QString text = SystemInfoHomeless(held->SystemInfoText(version, engines), home);
              QSaveFile file(target);
              const QByteArray bytes = text.toUtf8();
              if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !KeptFile::Commit(file)) {
                held->window.SayRefused(QStringLiteral("Saving system info"),
                                 QStringLiteral("Could not write the file. %1").arg(file.errorString()));
                return;
              }
              const QFileInfo saved(target);
              held->window.SayEngine(QStringLiteral("Saved %1 in %2")
                                         .arg(saved.fileName(), SystemInfoHomeless(saved.absolutePath(), home)),
                                     false);
            },
            kSystemInfoDoctorMs);
      },
      kSystemInfoVersionMs);
}

void SystemInfoFamily::ShowReportProblem() {
  auto* dialog = new QDialog(&window.Host());
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(QStringLiteral("Report a Problem"));
  HandId(dialog, QStringLiteral("report-problem"));
  dialog->setMinimumWidth(460);
  auto* layout = new QVBoxLayout(dialog);
  const QString address = SupportAddress();
  const QString sendTo =
      address.isEmpty()
          ? QStringLiteral("3. Send both to whoever gave you this copy of Kesk: this build names no support "
                           "address. Nothing is sent from Kesk.")
          : QStringLiteral("3. Send both to %1. Nothing is sent from Kesk.").arg(address);
  auto* steps = new QLabel(QStringList{QStringLiteral("1. Save System Info."),
                                       QStringLiteral("2. Write what you did, what you expected and what happened."),
                                       sendTo}
                               .join(QLatin1Char('\n')),
                           dialog);
  steps->setWordWrap(true);
  steps->setTextFormat(Qt::PlainText);
  steps->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(steps);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
  QPushButton* save = box->addButton(QStringLiteral("Save System Info..."), QDialogButtonBox::ActionRole);
  QPushButton* copy = box->addButton(QStringLiteral("Copy Address"), QDialogButtonBox::ActionRole);
  HandIdButtons(box, QStringLiteral("report-problem"));
  HandId(save, QStringLiteral("report-problem.save-system-info"));
  HandId(copy, QStringLiteral("report-problem.copy-address"));
  if (address.isEmpty()) {
    copy->setEnabled(false);
    copy->setProperty("handWhy", QStringLiteral("this build names no support address to copy"));
    copy->setToolTip(QStringLiteral("This build names no support address to copy."));
  }
  layout->addWidget(box);
  connect(save, &QPushButton::clicked, this, [this] { SaveSystemInfo(QString()); });
  connect(copy, &QPushButton::clicked, this, [this, address] {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(address);
    window.ShowOnInfoLine(QStringLiteral("Address copied"));
  });
  connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::close);
  dialog->setModal(false);
  dialog->show();
}
