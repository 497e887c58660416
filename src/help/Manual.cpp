/*
 * Finds the manual's folder on disk, reads its Markdown chapters and answers questions about them:
 * headings, titles, text search, and which chapter and heading belong to a panel or a command.
 * LookedIn lists the candidate folders, Root picks one, and Files and Text build on Root; headings
 * and search in turn work on what Text returns. No folder or chapter is cached, so each call goes
 * back to the disk and sees a changed folder at once. A missing manual shows up as empty results,
 * not as an error.
 */
#include "help/Manual.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// This file has two roles: its presence marks a folder as the manual, and it is the first entry of
// Files.
const QString kManualReadme = QStringLiteral("README.md");

// One value for the whole process; while it is empty, LookedIn starts from the running program's
// own folder.
QString& ManualProgramFolder() {
  static QString folder;
  return folder;
}

// A chapter that cannot be read gives one empty line, not an empty list, because splitting an
// empty text yields one empty part.
QStringList ManualLines(const QString& file) { return Manual::Text(file).split(QLatin1Char('\n')); }

// Each row ties a panel's name to a chapter and a heading in it. The heading stands without its #
// marks, in the form HeadingsOf returns, because HasHeading compares the whole text exactly:
// renaming a heading in a chapter means changing its rows here and in CommandTable.
const QList<Manual::PanelHelp> kPanels = {
    {"OutlinerDock", "01-a-part.md", "1.3 The Part workspace"},
    {"DetailsDock", "01-a-part.md", "Edit in Properties"},
    {"SketchDock", "01-a-part.md", "Sketch on a picked face"},
    {"StudyDock", "02-strength-and-heat.md", "2.3 The Simulation and Thermal panels"},
    {"ThermalDock", "02-strength-and-heat.md", "2.2 A heat study"},
    {"MediaDock", "05-video-and-audio.md", "5.5 The Media panel"},
    {"ContentDock", "06-checking-and-the-document.md", "6.5 Opening results"},
    {"RecordDock", "06-checking-and-the-document.md", "6.5 Opening results"},
    {"SlmPanelDock", "08-goals.md", "8.9 The AI Jobs panel"},
    {"AssistDock", "09-the-window-by-name.md", "9.11 The Assist page"},
    {"AssistChatDock", "09-the-window-by-name.md",
     "9.11 The Assist page"},
    {"ResultDock", "09-the-window-by-name.md", "9.8 The Result Summary panel"},
    {"SettingsDock", "09-the-window-by-name.md", "9.7 Settings, the Try strip and the reading panels"},
    {"RenderDock", "11-rendering-and-meshes.md", "11.2 The Render panel"},
    {"MeshDock", "11-rendering-and-meshes.md", "11.3 The Mesh panel"},
    {"SampleDock", "01-a-part.md", "1.2 Building a part"},
    {"ManualDock", "README.md", "How to read a chapter"},
    {"CamDock", "09-the-window-by-name.md", "9.16 The CAM workspace"},
};

}  // namespace

namespace Manual {

namespace Internal {
// Takes effect at the next lookup, as nothing found earlier is kept; an empty folder puts the
// program's own back.
void SetProgramFolder(const QString& folder) { ManualProgramFolder() = folder; }
}  // namespace Internal

// The order is the precedence, since Root takes the first match. For a program in /a/b/bin the
// list is /a/b/Content/Manual, then docs/manual under /a/b/bin, /a/b, /a and /. The folders need
// not exist.
QStringList LookedIn() {
  const QString program =
      ManualProgramFolder().isEmpty() ? QCoreApplication::applicationDirPath() : ManualProgramFolder();
  QStringList folders;
  folders << QDir::cleanPath(QDir(program).filePath(QStringLiteral("../Content/Manual")));
  QDir at(program);
  for (int i = 0; i < 4; ++i) {
    folders << QDir::cleanPath(at.filePath(QStringLiteral("docs/manual")));
    if (!at.cdUp()) break;
  }
  return folders;
}

// An existing folder without the readme is passed over, so an empty docs/manual does not hide a
// full one further up.
QString Root() {
  for (const QString& folder : LookedIn())
    if (QFileInfo(QDir(folder).filePath(kManualReadme)).isFile()) return folder;
  return QString();
}

// Chapters need two digits and a dash in front: "01-a-part.md" is listed, "notes.md" is not.
QStringList Files() {
  const QString root = Root();
  if (root.isEmpty()) return {};
  QStringList chapters;
  const QRegularExpression numbered(QStringLiteral("^[0-9][0-9]-.*\\.md$"),
                                    QRegularExpression::CaseInsensitiveOption);
  for (const QString& name : QDir(root).entryList(QDir::Files))
    if (numbered.match(name).hasMatch()) chapters << name;
  // The two-digit numbers make the order by name the order by chapter. The readme is put in front
  // only after the sort, which would otherwise move it behind the digits.
  std::sort(chapters.begin(), chapters.end());
  chapters.prepend(kManualReadme);
  return chapters;
}

// Empty stands for a refused name, a missing or unreadable file and an empty chapter alike;
// callers cannot tell them apart.
QString Text(const QString& file) {
  const QString root = Root();
  // A chapter is a bare file name: nothing outside the manual folder is read.
  if (root.isEmpty() || file.isEmpty() || file.contains(QLatin1Char('/')) || file.contains(QLatin1Char('\\')) ||
      file == QLatin1String("..") || file == QLatin1String("."))
    return QString();
  QFile chapter(QDir(root).filePath(file));
  if (!QFileInfo(chapter.fileName()).isFile() || !chapter.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(chapter.readAll());
}

// Reduces a line to its words: "[Sketch](01-a-part.md) **now**" becomes "Sketch now". Single
// asterisks stay.
QString Plain(const QString& text) {
  static const QRegularExpression link(QStringLiteral("\\[([^\\]]*)\\]\\([^)]*\\)"));
  QString plain = text;
  plain.replace(link, QStringLiteral("\\1"));
  plain.remove(QLatin1Char('`'));
  plain.remove(QStringLiteral("**"));
  return plain.trimmed();
}

// Gives the headings in the order of their lines, with line numbers counted from 1; Search relies
// on both.
QList<Heading> HeadingsOf(const QString& file) {
  QList<Heading> headings;
  const QString text = Text(file);
  if (text.isEmpty()) return headings;
  const QStringList lines = text.split(QLatin1Char('\n'));
  bool fenced = false;
  for (int i = 0; i < lines.size(); ++i) {
    const QString& line = lines.at(i);
    // Inside a code fence a line such as "# build" is a shell comment, not a heading, so
    // everything up to the closing fence is skipped.
    if (line.startsWith(QStringLiteral("```"))) {
      fenced = !fenced;
      continue;
    }
    if (fenced) continue;
    int marks = 0;
    while (marks < line.size() && line.at(marks) == QLatin1Char('#')) ++marks;
    // One to six marks and then a blank are needed: "## Sketch tools" gives level 2 and "Sketch
    // tools", while "#tag" and seven marks are passed over.
    if (marks < 1 || marks > 6 || marks >= line.size() || line.at(marks) != QLatin1Char(' ')) continue;
    headings.append({marks, line.mid(marks + 1).trimmed(), i + 1});
  }
  return headings;
}

bool HasHeading(const QString& file, const QString& heading) {
  for (const Heading& h : HeadingsOf(file))
    if (h.text == heading) return true;
  return false;
}

// Falls back to the file name, so a chapter without a level 1 heading still has something to show.
QString TitleOf(const QString& file) {
  for (const Heading& h : HeadingsOf(file))
    if (h.level == 1) return Plain(h.text);
  return file;
}

void Draw(QTextDocument* document, const QString& markdown) {
  if (!document) return;
  document->setMarkdown(markdown, QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub |
                                                                   QTextDocument::MarkdownNoHTML));
  // The importer draws links in the palette's link blue, which is dark on the dark page.
  QTextCharFormat light;
  light.setForeground(QColor(QLatin1String(kLinkColour)));
  for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid() || !fragment.charFormat().isAnchor()) continue;
      QTextCursor cursor(document);
      cursor.setPosition(fragment.position());
      cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
      // Merging changes the foreground alone; setting the format outright would drop the link's
      // address with the rest of its format.
      cursor.mergeCharFormat(light);
    }
  }
}

// A line is a hit when it holds every word, in any order and case, also as part of a longer word.
// Words spread over two lines do not match. Hits come in the order of Files, so a small limit
// favours the early chapters.
QList<Hit> Search(const QString& text, int limit) {
  QList<Hit> hits;
  const QStringList words = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (words.isEmpty() || limit <= 0) return hits;
  for (const QString& file : Files()) {
    const QStringList lines = ManualLines(file);
    const QList<Heading> headings = HeadingsOf(file);
    for (int i = 0; i < lines.size(); ++i) {
      if (hits.size() >= limit) return hits;
      const QString& line = lines.at(i);
      bool all = true;
      for (const QString& word : words) {
        if (!line.contains(word, Qt::CaseInsensitive)) {
          all = false;
          break;
        }
      }
      if (!all) continue;
      Hit hit;
      hit.file = file;
      hit.line = i + 1;
      hit.text = line.trimmed();
      // The last heading at or above the hit wins, and a hit on a heading line gets that heading
      // itself. Stopping early is right only because the headings are in line order.
      for (const Heading& h : headings) {
        if (h.line > hit.line) break;
        hit.heading = h.text;
      }
      hits.append(hit);
    }
  }
  return hits;
}

// With most at 10, "Measure by two picks" is cut at the blank at index 7 and gives "Measure…";
// with 11 it gives "Measure by…". A most of 1 or less means no cutting.
QString Snippet(const QString& line, int most) {
  const QString whole = line.trimmed();
  if (most <= 1 || whole.size() <= most) return whole;
  const QChar ellipsis(0x2026);
  // The ellipsis takes one of the characters; the cut falls on the last blank that leaves
  // room for it, so the last word shown is a whole one.
  qsizetype cut = whole.lastIndexOf(u' ', most - 1);
  // A first word longer than the room is the one thing cut inside a word.
  if (cut <= 0) return whole.left(most - 1) + ellipsis;
  // Blanks and light punctuation before the cut go, so "Force, and heat" at 8 ends as "Force…" and
  // not "Force,…".
  QString kept = whole.left(cut);
  while (!kept.isEmpty() && (kept.back().isSpace() || kept.back() == u',' || kept.back() == u';' ||
                             kept.back() == u':'))
    kept.chop(1);
  return kept + ellipsis;
}

// The first field is the start of a command's id, not the whole of it: "sketch-panel." covers
// every id that begins so.
const QList<CommandHelp>& CommandTable() {
  static const QList<CommandHelp> kCommands = {
      {"tool-row.sketch", "09-the-window-by-name.md", "Sketch tools"},
      {"sketch-panel.", "09-the-window-by-name.md", "Sketch tools"},
      {"tool-row.extrude", "01-a-part.md", "1.3 The Part workspace"},
      {"tool-row.new-body", "01-a-part.md", "Drag-place a body"},
      {"tool-row.hole", "01-a-part.md", "1.3 The Part workspace"},
      {"tool-row.feature", "01-a-part.md", "1.3 The Part workspace"},
      {"tool-row.fillet", "01-a-part.md", "Fillet by edge pick"},
      {"tool-row.dress-up", "01-a-part.md", "Fillet by edge pick"},
      {"tool-row.chamfer", "01-a-part.md", "Fillet by edge pick"},
      {"tool-row.measure", "01-a-part.md", "Measure by two picks"},
      {"tool-row.drawing", "01-a-part.md", "1.6 The drawing sheet"},
      {"part.drawing-sheet", "01-a-part.md", "1.6 The drawing sheet"},
      {"tool-row.strength.material", "02-strength-and-heat.md", "Fixed Support, Force and Material"},
      {"tool-row.fixed", "02-strength-and-heat.md", "Fixed Support, Force and Material"},
      {"tool-row.force", "02-strength-and-heat.md", "Fixed Support, Force and Material"},
      {"tool-row.pressure", "02-strength-and-heat.md", "Pressure on faces"},
      {"tool-row.strength.mesh", "09-the-window-by-name.md", "Mesh and Solve"},
      {"tool-row.strength.run", "09-the-window-by-name.md", "Mesh and Solve"},
      {"tool-row.result", "02-strength-and-heat.md", "Displacement and factor of safety"},
      {"tool-row.strength.report", "02-strength-and-heat.md", "The study report"},
      {"tool-row.thermal", "02-strength-and-heat.md", "2.3 The Simulation and Thermal panels"},
      {"workspace-row.assist", "09-the-window-by-name.md",
       "9.11 The Assist page"},
      {"start.describe-a-part", "09-the-window-by-name.md",
       "9.11 The Assist page"},
  };
  return kCommands;
}

const QList<PanelHelp>& PanelTable() { return kPanels; }

// The longest matching prefix wins whatever the order of the rows, so a narrower row can be added
// anywhere in the table. The pointer leads into the static table and must not be deleted; it is
// null when no row matches.
const CommandHelp* HelpForCommand(const QString& handId) {
  const CommandHelp* best = nullptr;
  qsizetype bestLength = 0;
  for (const CommandHelp& row : CommandTable()) {
    const QLatin1String prefix(row.prefix);
    if (prefix.size() > bestLength && handId.startsWith(prefix)) {
      best = &row;
      bestLength = prefix.size();
    }
  }
  return best;
}

// Unlike a command id, a panel's name has to match in full, case included; an unknown one gives
// null.
const PanelHelp* HelpFor(const QString& name) {
  for (const PanelHelp& row : kPanels)
    if (name == QLatin1String(row.panel)) return &row;
  return nullptr;
}

}  // namespace Manual
