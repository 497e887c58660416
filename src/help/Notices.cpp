#include "help/Notices.h"

#include "common/Explain.h"
#include "common/HandId.h"
#include "common/RecordFields.h"
#include "common/ScreenFit.h"
#include "engine/Engine.h"
#include "engine/InstallRecord.h"
#include "help/Kernel.h"

#include <QColor>
#include <QMap>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QEvent>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QColor kSeamMuted(0x8a, 0x8f, 0x98);
const QColor kSeamAlarm(0xef, 0x35, 0x35);
const QColor kSeamLight(0xc0, 0xc0, 0xc0);
const QColor kHeadingGrey(0xc8, 0xc8, 0xc8);

// What the engine did when it wrote a record, as a person says it ("built the part"),
// rather than the command's own words ("cad build").
QString SeamsVerbDone(const QString& verb) {
  static const QMap<QString, QString> done{
      {QStringLiteral("cad build"), QStringLiteral("built the part")},
      {QStringLiteral("parts build"), QStringLiteral("built the standard part")},
      {QStringLiteral("cad import"), QStringLiteral("imported the file")},
      {QStringLiteral("cad mill"), QStringLiteral("made the tool path")},
      {QStringLiteral("cad assemble"), QStringLiteral("assembled the parts")},
      {QStringLiteral("cad section"), QStringLiteral("cut the section")},
      {QStringLiteral("cad pattern"), QStringLiteral("made the pattern")},
      {QStringLiteral("cad sheet"), QStringLiteral("drew the drawing sheet")},
      {QStringLiteral("cad sensitivity"), QStringLiteral("ran the sensitivity study")},
      {QStringLiteral("cad sheetmetal"), QStringLiteral("made the sheet metal part")},
      {QStringLiteral("cad draft"), QStringLiteral("drew the draft layout")},
  };
  return done.value(verb, QStringLiteral("last worked on the part"));
}
constexpr int kNoticesDefaultMs = 30000;
// The doctor looks at every tool it drives, asking each its version: a slow disk or a
// Blender that starts slowly takes its time.
constexpr int kToolsDefaultMs = 120000;

int& NoticesWaitMs() {
  static int ms = kNoticesDefaultMs;
  return ms;
}

QWidget* NewHelpWindow(QWidget* parent, const QString& objectName, const QString& title, int width, int height) {
  auto* window = new QWidget(parent, Qt::Window);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setObjectName(objectName);
  window->setWindowTitle(title);
  window->resize(width, height);
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(8);
  // A window opened to be read closes on Escape, as a dialog does.
  auto* escape = new QShortcut(QKeySequence::Cancel, window);
  escape->setContext(Qt::WindowShortcut);
  QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
  return window;
}

// The decided-by column of the Engines list wraps: each row is made as tall as its reason
// needs at the width the column has now.
void FitSeamRows(QTreeWidget* tree) {
  const int margins = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
  const int width = std::max(tree->columnWidth(2) - margins, 40);
  const QFontMetrics metrics(tree->font());
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = tree->topLevelItem(i);
    const int lines = metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, item->text(2)).height();
    item->setSizeHint(2, QSize(width, std::max(lines, metrics.height()) + 4));
  }
  tree->doItemsLayout();
}

class SeamsWidthWatch : public QObject {
 public:
  explicit SeamsWidthWatch(QTreeWidget* owner) : QObject(owner), tree(owner) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize && tree && watched == tree->viewport()) {
      const int wide = tree->viewport()->width();
      if (wide != fittedAt) {
        fittedAt = wide;
        QTimer::singleShot(0, tree, [guarded = tree] {
          if (guarded) FitSeamRows(guarded);
        });
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QPointer<QTreeWidget> tree;
  int fittedAt = -1;
};

// One seam: the value and decided-by cells carry their text again as a tooltip, so a
// long one can be read in full; only the decided-by text is coloured by its kind.
void Row(QTreeWidget* tree, const QString& seam, const QString& value, const QString& decidedBy,
         const QColor& colour) {
  auto* item = new QTreeWidgetItem(tree, QStringList{seam, value, decidedBy});
  item->setToolTip(1, PlainTip(value));
  item->setToolTip(2, PlainTip(decidedBy));
  item->setForeground(2, colour);
}

// What a program is used for, as the doctor says it, in a designer's words: the doctor
// names the engine's commands ("kesk render and kesk mesh"), which are no words of the
// window's. A use it says in other words stays as written.
QString ToolUseSaid(const QString& carries) {
  static const QList<QPair<QRegularExpression, QString>> words{
      {QRegularExpression(QStringLiteral("\\bkesk render\\b")), QStringLiteral("rendering")},
      {QRegularExpression(QStringLiteral("\\bkesk mesh\\b")), QStringLiteral("editing meshes")},
      {QRegularExpression(QStringLiteral("\\bkesk build\\b")), QStringLiteral("building parts")},
      {QRegularExpression(QStringLiteral("\\bthe part verbs\\b")), QStringLiteral("the other part commands")},
  };
  QString said = carries.trimmed();
  for (const auto& [pattern, word] : words) said.replace(pattern, word);
  if (!said.isEmpty()) said[0] = said.at(0).toUpper();
  return said;
}

// A line of the programs' list that is no program (still asking, or why there is none):
// one sentence across the table.
void ToolLine(QTreeWidget* tools, const QString& said, const QColor& colour) {
  auto* item = new QTreeWidgetItem(tools, QStringList{said});
  item->setFirstColumnSpanned(true);
  item->setToolTip(0, PlainTip(said));
  item->setForeground(0, colour);
}

// The programs the engine uses, as its doctor names them: one row each with its version,
// where it is on this machine and what it is used for. A program the engine looked for
// and did not find stops the work that needs it, so its place is said in the alarm
// colour. Gives back the kernel the doctor found (the program that builds parts, with its
// version), or nothing.
QString FillToolRows(QTreeWidget* tools, const EngineReply& reply, bool forEvidence) {
  tools->clear();
  const auto shown = [forEvidence](const QString& path) { return forEvidence ? PathForEvidence(path) : path; };
  if (!reply.ran || !reply.json.isObject()) {
    ToolLine(tools,
             QStringLiteral("The engine did not say which programs it uses: %1")
                 .arg(reply.ran ? reply.sentence() : reply.reason),
             kSeamAlarm);
    return {};
  }
  DoctorReport report;
  QString why;
  // A doctor that finds an alert exits non-zero with its whole report: the report counts.
  if (!ReadDoctorReport(reply.json.object(), report, why)) {
    ToolLine(tools, QStringLiteral("The engine answered, but %1").arg(why), kSeamAlarm);
    return {};
  }
  if (report.engines.isEmpty()) {
    ToolLine(tools, QStringLiteral("The engine named no program it uses."), kSeamMuted);
    return {};
  }
  QString kernel;
  for (const DoctorEngine& engine : std::as_const(report.engines)) {
    // The row names the program once: a version said as "gmsh 4.11.1" reads 4.11.1
    // beside the name.
    QString version = engine.version.trimmed();
    const QString named = engine.name + u' ';
    if (version.startsWith(named, Qt::CaseInsensitive) && version.size() > named.size())
      version = version.mid(named.size()).trimmed();
    const QString uses = engine.carries.isEmpty() ? RecordFields::kNone : ToolUseSaid(engine.carries);
    const QString where = engine.Found() ? shown(engine.path) : QStringLiteral("not found on this machine");
    auto* item = new QTreeWidgetItem(
        tools, QStringList{engine.name, version.isEmpty() || !engine.Found() ? RecordFields::kNone : version, where, uses});
    for (int column = 1; column < 4; ++column) item->setToolTip(column, PlainTip(item->text(column)));
    item->setForeground(2, engine.Found() ? kSeamLight : kSeamAlarm);
    if (engine.Found() && kernel.isEmpty() && engine.carries.contains(QLatin1String("kesk build")))
      kernel = version.isEmpty() ? engine.name : QStringLiteral("%1 %2").arg(engine.name, version);
  }
  return kernel;
}

}  // namespace

namespace Notices::Internal {
void SetWaitMs(int ms) { NoticesWaitMs() = ms > 0 ? ms : kNoticesDefaultMs; }
}  // namespace Notices::Internal

QWidget* ShowSeamsWindow(QWidget* parent, bool forEvidence) {
  QWidget* window = NewHelpWindow(parent, QStringLiteral("SeamsWindow"), QStringLiteral("Kesk  -  Engines"), 1040, 480);
  auto* layout = static_cast<QVBoxLayout*>(window->layout());
  const KernelNote note = Kernel::Now();
  const auto shown = [forEvidence](const QString& path) { return forEvidence ? PathForEvidence(path) : path; };

  QString kernelName;
  if (note.pointed)
    kernelName = note.pointedAt;
  else if (!note.placesHere.isEmpty())
    kernelName = note.placesHere.first();
  if (!kernelName.isEmpty()) kernelName = shown(kernelName);
  auto* heading = new QLabel(note.Headline(kernelName), window);
  heading->setObjectName(QStringLiteral("SeamsHeading"));
  heading->setTextFormat(Qt::PlainText);
  heading->setWordWrap(true);
  heading->setStyleSheet(QStringLiteral("color: %1;").arg(kHeadingGrey.name()));
  layout->addWidget(heading);

  auto* tree = new QTreeWidget(window);
  tree->setObjectName(QStringLiteral("SeamsList"));
  HandId(tree, QStringLiteral("seams.rows"));
  tree->setColumnCount(3);
  tree->setHeaderLabels({QStringLiteral("What"), QStringLiteral("Value"), QStringLiteral("Decided by")});
  tree->setAlternatingRowColors(true);
  tree->setRootIsDecorated(false);
  // A long reason wraps in the room beside the value instead of running off the window.
  tree->setWordWrap(true);
  tree->setUniformRowHeights(false);
  tree->setTextElideMode(Qt::ElideNone);
  // A new width of the list wraps its reasons anew, once the header has stretched the
  // column to it.
  tree->viewport()->installEventFilter(new SeamsWidthWatch(tree));
  layout->addWidget(tree, 1);

  // The row names the very program every verb runs, so that a person can run it by hand
  // or tell which copy answered; where it was found says whether it came with this
  // program or from the Kesk folder it was built in. The rows' names are sentence case,
  // as every other name of the window's.
  const QString cli = Engine::Locate();
  if (!cli.isEmpty())
    Row(tree, QStringLiteral("Kesk command line"), shown(cli),
        Engine::IsScript(cli) ? QStringLiteral("found in the Kesk folder this program was built in")
                              : QStringLiteral("found with this program"),
        kSeamMuted);
  else
    Row(tree, QStringLiteral("Kesk command line"), QStringLiteral("Not found"),
        QStringLiteral("not with this program and not in the Kesk folder it was built in, so the engine can do "
                       "nothing here"),
        kSeamAlarm);

  const QString root = Engine::ProjectRoot();
  if (!root.isEmpty())
    Row(tree, QStringLiteral("Working folder"), shown(root),
        QStringLiteral("the open project's own directory"), kSeamMuted);
  else
    Row(tree, QStringLiteral("Working folder"), QStringLiteral("None"),
        QStringLiteral("no project open; the engine would work in this window's own start folder"), kSeamMuted);

  const QString pointedSeam = QStringLiteral("CAD kernel pointed at");
  if (note.pointed && note.pointedIsFile)
    Row(tree, pointedSeam, shown(note.pointedAt),
        QStringLiteral("KESK_FREECAD is set in this window's environment and this window passes it through"), kSeamMuted);
  else if (note.pointed)
    Row(tree, pointedSeam, shown(note.pointedAt),
        QStringLiteral("KESK_FREECAD is set here and there is no file there; the engine refuses a kernel it cannot find"),
        kSeamAlarm);
  // A kernel nothing points at and none found where the engine looks is a program this
  // system does not use: it has no row. The engine builds the parts on its own kernel,
  // which the row of the kernel that ran names.
  // The places are shown as they are even for evidence: they are the engine's fixed list.
  for (const QString& place : note.placesHere.isEmpty() ? QStringList() : note.places) {
    if (note.placesHere.contains(place))
      Row(tree, QStringLiteral("A place the engine looks"), place,
          QStringLiteral("on this machine. The engine tries freecadcmd on PATH first, then this list in order"),
          kSeamLight);
    else
      Row(tree, QStringLiteral("A place the engine looks"), place, QStringLiteral("not on this machine"), kSeamMuted);
  }

  const QString ranSeam = QStringLiteral("Kernel that ran");
  // The engine's own name is no kernel's: the row gives the engine's words and says that
  // the kernel it builds with is the one the list of programs below names.
  const bool ownKernel = Kernel::NamesTheEngine(note.engineSaid);
  if (ownKernel && !note.fromRecord.isEmpty())
    Row(tree, ranSeam, note.engineSaid,
        QStringLiteral("as the engine named itself when it %1; it builds parts with the CAD kernel listed below")
            .arg(SeamsVerbDone(note.byVerb)),
        kSeamLight);
  else if (ownKernel)
    Row(tree, ranSeam, note.engineSaid,
        QStringLiteral("as the engine named itself when it %1; it builds parts with the CAD kernel listed below; "
                       "no file keeps this")
            .arg(note.byVerb == QLatin1String("the part open on the kernel") ? QStringLiteral("opened the part")
                                                                             : QStringLiteral("ran")),
        kSeamLight);
  else if (note.engineSaid.isEmpty())
    Row(tree, ranSeam, QStringLiteral("nothing has run yet"),
        QStringLiteral("no CAD command has run here, so no kernel has said what it is"), kSeamMuted);
  // The kernel as the record names it, and the record's whole path, so that a person can
  // find the file that says which kernel built the part.
  else if (!note.fromRecord.isEmpty())
    Row(tree, ranSeam, note.engineSaid,
        QStringLiteral("as named in %1, which the engine wrote when it %2")
            .arg(shown(note.fromRecord), SeamsVerbDone(note.byVerb)),
        kSeamLight);
  else
    Row(tree, ranSeam, note.engineSaid,
        note.byVerb == QLatin1String("the part open on the kernel")
            ? QStringLiteral("as the engine named it when it opened the part on the CAD kernel; no file keeps this")
            : QStringLiteral("as the engine named it while it ran; no file keeps this"),
        kSeamLight);

  // Read now, not from the note: the viewport may have painted since the note's inputs.
  const Kernel::Drawing drawing = Kernel::LastDrawing();
  const QString driverSeam = QStringLiteral("Graphics driver");
  if (drawing.said.isEmpty())
    Row(tree, driverSeam, QStringLiteral("not measured yet"),
        QStringLiteral("the viewport has not painted yet, so nothing has been asked; empty is not an answer of nothing"),
        kSeamMuted);
  else if (!drawing.refusal.isEmpty())
    Row(tree, driverSeam, drawing.said, drawing.refusal, kSeamAlarm);
  else
    Row(tree, driverSeam, drawing.said,
        QStringLiteral("read from the graphics driver when the viewport first drew"), kSeamLight);

  tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  tree->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  tree->header()->setSectionResizeMode(2, QHeaderView::Stretch);
  tree->header()->setStretchLastSection(true);
  FitSeamRows(tree);

  // The programs the engine itself uses (its kernel, mesher, solver, renderer) are where a
  // part, a study or a render comes from as much as the rows above: the engine's doctor
  // names them, and they are listed once it has answered, as a plain table of what each
  // program is, its version, where it is and what it does here.
  auto* toolsHeading = new QLabel(QStringLiteral("Programs the engine uses"), window);
  toolsHeading->setObjectName(QStringLiteral("SeamsToolsHeading"));
  toolsHeading->setStyleSheet(QStringLiteral("color: %1;").arg(kHeadingGrey.name()));
  layout->addWidget(toolsHeading);
  auto* tools = new QTreeWidget(window);
  tools->setObjectName(QStringLiteral("SeamsTools"));
  HandId(tools, QStringLiteral("seams.tools"));
  tools->setColumnCount(4);
  tools->setHeaderLabels({QStringLiteral("Program"), QStringLiteral("Version"), QStringLiteral("Where it is"),
                          QStringLiteral("Used for")});
  tools->setAlternatingRowColors(true);
  tools->setRootIsDecorated(false);
  tools->setWordWrap(true);
  tools->setTextElideMode(Qt::ElideNone);
  for (int column = 0; column < 3; ++column)
    tools->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  tools->header()->setSectionResizeMode(3, QHeaderView::Stretch);
  layout->addWidget(tools, 1);
  if (cli.isEmpty()) {
    ToolLine(tools, QStringLiteral("Not asked: there is no Kesk command line to ask which programs it uses."),
             kSeamAlarm);
  } else {
    ToolLine(tools, QStringLiteral("Asking the engine which programs it uses..."), kSeamMuted);
    // The list is the owner of the ask: a window closed first drops the answer.
    Engine::RunJsonAsync(
        tools, {QStringLiteral("doctor")},
        [tools, forEvidence, heading = QPointer<QLabel>(heading),
         unsure = heading->text().endsWith(QLatin1String(": none found on this machine")) ||
                  (!note.pointed && note.placesHere.isEmpty() && Kernel::NamesTheEngine(note.engineSaid))](
            const EngineReply& reply) {
          const QString kernel = FillToolRows(tools, reply, forEvidence);
          // Before the engine answers, no kernel is known here, or only as the engine's
          // own; once it names the one the engine builds parts with, the heading names it:
          // "none found" would contradict the list under it, and the list says where.
          if (unsure && heading && !kernel.isEmpty()) heading->setText(QStringLiteral("CAD kernel: %1").arg(kernel));
        },
        kToolsDefaultMs);
  }

  // A window opened to be read closes as a dialog does: by its own button or by Escape.
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  auto* closeButton = new QPushButton(QStringLiteral("Close"), window);
  HandId(closeButton, QStringLiteral("engines.close"));
  QObject::connect(closeButton, &QPushButton::clicked, window, &QWidget::close);
  row->addWidget(closeButton);
  layout->addLayout(row);

  // Over the window it belongs to, as a dialog opens, not where the window system puts it.
  ScreenFit::CentreOverParent(window);
  window->show();
  return window;
}

QWidget* ShowNoticesWindow(QWidget* parent) {
  QWidget* window = NewHelpWindow(parent, QStringLiteral("NoticesWindow"), QStringLiteral("Kesk  -  Third-Party Notices"),
                                  860, 640);
  auto* layout = static_cast<QVBoxLayout*>(window->layout());
  auto* heading = new QLabel(QStringLiteral("Third-Party Software"), window);
  heading->setStyleSheet(QStringLiteral("color: %1;").arg(kHeadingGrey.name()));
  layout->addWidget(heading);

  auto* body = new QPlainTextEdit(window);
  body->setObjectName(QStringLiteral("NoticesBody"));
  HandId(body, QStringLiteral("notices.text"));
  body->setReadOnly(true);
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fixed.setPointSize(11);
  body->setFont(fixed);
  body->setLineWrapMode(QPlainTextEdit::NoWrap);
  body->setPlainText(QStringLiteral("reading the notices..."));
  layout->addWidget(body, 1);

  // The window owns the run: closing it kills the child and the reply never comes.
  QPointer<QPlainTextEdit> shownIn(body);
  Engine::RunReadableAsync(
      window, {QStringLiteral("notices")},
      [shownIn](const EngineReply& reply) {
        if (!shownIn) return;
        if (!reply.ran)
          shownIn->setPlainText(reply.reason.isEmpty() ? reply.sentence() : reply.reason);
        else if (reply.exitCode != 0)
          shownIn->setPlainText(reply.sentence());
        else
          shownIn->setPlainText(reply.out.trimmed());
      },
      NoticesWaitMs());
  // Over the window it belongs to, as a dialog opens, not where the window system puts it.
  ScreenFit::CentreOverParent(window);
  window->show();
  return window;
}
