#include "KeskTest.h"
#include "window/menus/MenuBook.h"

#include "settings/SettingsTreeSections.h"
#include "window/MainWindow.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/menus/MenuBarFamily.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

// One text a person may read, with where it stands in the sources.
struct PathsSentence {
  QString where;
  QString text;
};

bool PathsWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// The string literals of one C++ source, adjacent literals joined as the compiler
// joins them; comments and character literals are skipped.
QList<PathsSentence> PathsLiterals(const QString& source, const QString& file) {
  QList<PathsSentence> found;
  const qsizetype n = source.size();
  qsizetype i = 0;
  int line = 1;
  QString joined;
  int joinedLine = 0;
  const auto flush = [&] {
    if (!joined.isEmpty()) found.append({QStringLiteral("%1:%2").arg(file).arg(joinedLine), joined});
    joined.clear();
  };
  while (i < n) {
    const QChar c = source.at(i);
    if (c == QLatin1Char('\n')) ++line;
    if (c.isSpace()) {
      ++i;
      continue;
    }
    if (c == QLatin1Char('/') && i + 1 < n && source.at(i + 1) == QLatin1Char('/')) {
      while (i < n && source.at(i) != QLatin1Char('\n')) ++i;
      continue;
    }
    if (c == QLatin1Char('/') && i + 1 < n && source.at(i + 1) == QLatin1Char('*')) {
      const qsizetype end = source.indexOf(QStringLiteral("*/"), i + 2);
      const qsizetype stop = end < 0 ? n : end + 2;
      line += int(source.mid(i, stop - i).count(QLatin1Char('\n')));
      i = stop;
      continue;
    }
    if (c == QLatin1Char('\'') && !(i > 0 && source.at(i - 1).isDigit())) {
      for (++i; i < n && source.at(i) != QLatin1Char('\''); ++i)
        if (source.at(i) == QLatin1Char('\\')) ++i;
      ++i;
      continue;
    }
    if (c == QLatin1Char('"')) {
      if (joined.isEmpty()) joinedLine = line;
      for (++i; i < n && source.at(i) != QLatin1Char('"'); ++i) {
        QChar k = source.at(i);
        if (k == QLatin1Char('\\') && i + 1 < n) {
          k = source.at(++i);
          if (k == QLatin1Char('n')) k = QLatin1Char('\n');
          if (k == QLatin1Char('t')) k = QLatin1Char('\t');
        }
        if (k == QLatin1Char('\n')) ++line;
        joined += k;
      }
      ++i;
      continue;
    }
    // Anything else ends a run of adjacent literals.
    flush();
    if (c == QLatin1Char('R') && i + 1 < n && source.at(i + 1) == QLatin1Char('"') &&
        !(i > 0 && PathsWordChar(source.at(i - 1)))) {
      // A raw literal: code for another program (shaders), not a sentence.
      const qsizetype open = source.indexOf(QLatin1Char('('), i);
      const QString close = QLatin1Char(')') + source.mid(i + 2, open - i - 2) + QLatin1Char('"');
      const qsizetype end = source.indexOf(close, open);
      const qsizetype stop = end < 0 ? n : end + close.size();
      line += int(source.mid(i, stop - i).count(QLatin1Char('\n')));
      i = stop;
      continue;
    }
    ++i;
  }
  flush();
  return found;
}

// Every literal under src/, and the README and the manual, paragraph by paragraph.
QList<PathsSentence> PathsSentences() {
  QList<PathsSentence> all;
  const QDir root(QStringLiteral(KESK_SOURCE_DIR));
  QDirIterator sources(root.filePath(QStringLiteral("src")), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                       QDir::Files, QDirIterator::Subdirectories);
  while (sources.hasNext()) {
    QFile file(sources.next());
    if (!file.open(QIODevice::ReadOnly)) continue;
    all += PathsLiterals(QString::fromUtf8(file.readAll()), root.relativeFilePath(file.fileName()));
  }
  QStringList prose{root.filePath(QStringLiteral("README.md"))};
  QDirIterator manual(root.filePath(QStringLiteral("docs/manual")), {QStringLiteral("*.md")}, QDir::Files);
  while (manual.hasNext()) prose << manual.next();
  for (const QString& name : prose) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) continue;
    // A sentence may run over a line break: each paragraph is read whole, from its
    // first line.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    QString paragraph;
    int first = 0;
    for (int i = 0; i <= lines.size(); ++i) {
      const QString line = i < lines.size() ? lines.at(i).trimmed() : QString();
      if (!line.isEmpty()) {
        if (paragraph.isEmpty()) first = i + 1;
        paragraph += (paragraph.isEmpty() ? QString() : QStringLiteral(" ")) + line;
        continue;
      }
      if (!paragraph.isEmpty())
        all.append({QStringLiteral("%1:%2").arg(root.relativeFilePath(name)).arg(first), paragraph});
      paragraph.clear();
    }
  }
  return all;
}

// One thing a menu holds, as a sentence names it: no ampersand, no trailing dots.
struct PathsEntry {
  QString name;
  bool dots = false;  // the entry's text ends in "...": it asks before it acts
  QString keys;       // its shortcut, portable text
};

using PathsTree = QHash<QString, QList<PathsEntry>>;

// The menu bar as a tree: each menu path and what it holds.
PathsTree PathsMenuTree(MainWindow& w) {
  PathsTree tree;
  for (const MenuBook::MenuRow& row : w.menus().MenuRows()) {
    const QStringList parts = row.path.split(QStringLiteral(" > "));
    QString at;
    for (int i = 0; i < parts.size(); ++i) {
      PathsEntry entry;
      entry.name = parts.at(i);
      entry.name.remove(QLatin1Char('&'));
      entry.dots = entry.name.endsWith(QStringLiteral("..."));
      if (entry.dots) entry.name.chop(3);
      entry.name = entry.name.trimmed();
      if (i + 1 == parts.size() && row.action)
        entry.keys = row.action->shortcut().toString(QKeySequence::PortableText);
      QList<PathsEntry>& held = tree[at];
      const bool known = std::any_of(held.cbegin(), held.cend(),
                                     [&entry](const PathsEntry& e) { return e.name == entry.name; });
      if (!known) held << entry;
      at = at.isEmpty() ? entry.name : at + QStringLiteral(" > ") + entry.name;
    }
  }
  return tree;
}

// Whether the sentence goes on after a path's last step: the end, a mark, or one of
// the words the window's sentences use after a path.
bool PathsEnds(const QString& after) {
  static const QRegularExpression ends(QStringLiteral(
      "^($|[.,;:!?)\"'\n]|  | \\(| (first|to|names|brings|builds|draws|hides|lists|opens|with|then|and|or|is)\\b)"));
  return ends.match(after).hasMatch();
}

// Follows "A > B > C" from its first word through the tree; an empty result when the
// path exists (with the dots and the shortcut the sentence gives it), else the path as
// the sentence gives it.
QString PathsMissing(const PathsTree& tree, const QString& text, qsizetype from) {
  QString rest = text.mid(from);
  static const QRegularExpression said(QStringLiteral("[,;:()\"\n]|(?<!\\.\\.)\\.(\\s|$)|  "));
  const QString named = rest.section(said, 0, 0).trimmed();
  QString at;
  for (;;) {
    QList<PathsEntry> held = tree.value(at);
    std::sort(held.begin(), held.end(),
              [](const PathsEntry& a, const PathsEntry& b) { return a.name.size() > b.name.size(); });
    const PathsEntry* step = nullptr;
    QString after;
    for (const PathsEntry& entry : held) {
      if (!rest.startsWith(entry.name)) continue;
      after = rest.mid(entry.name.size());
      if (after.startsWith(QStringLiteral("..."))) {
        if (!entry.dots) continue;
        after = after.mid(3);
      }
      if (!after.startsWith(QStringLiteral(" > ")) && !PathsEnds(after)) continue;
      step = &entry;
      break;
    }
    if (!step) return named;
    at = at.isEmpty() ? step->name : at + QStringLiteral(" > ") + step->name;
    if (after.startsWith(QStringLiteral(" > "))) {
      rest = after.mid(3);
      continue;
    }
    // A shortcut written after the path is the one the entry has.
    static const QRegularExpression keys(QStringLiteral("^ +\\(((Ctrl|Shift|Alt|F\\d)[^)]*)\\)"));
    const QRegularExpressionMatch written = keys.match(after);
    if (written.hasMatch() && written.captured(1) != step->keys)
      return QStringLiteral("%1 (its shortcut is %2, not %3)")
          .arg(at, step->keys.isEmpty() ? QStringLiteral("none") : step->keys, written.captured(1));
    return QString();
  }
}

// A path begins with one capitalised word standing alone before " > ".
const QRegularExpression& PathsStart() {
  static const QRegularExpression start(QStringLiteral("(?<!> )(?<![\\w.>-])[A-Z][A-Za-z]* > "));
  return start;
}

// The Settings window's tree as the same kind of tree: group, area, page and row label.
PathsTree PathsSettingsTree() {
  PathsTree tree;
  const auto add = [&tree](const QString& at, const QString& name) {
    QList<PathsEntry>& held = tree[at];
    const bool known =
        std::any_of(held.cbegin(), held.cend(), [&name](const PathsEntry& e) { return e.name == name; });
    if (!known) held << PathsEntry{name, false, {}};
  };
  for (const SettingsTree::Section& section : SettingsTreeSections::Table()) {
    const QString area = section.group + QStringLiteral(" > ") + section.area;
    const QString page = area + QStringLiteral(" > ") + section.title;
    add(QString(), section.group);
    add(section.group, section.area);
    add(area, section.title);
    for (const SettingsTree::Row& row : section.rows) add(page, row.label);
  }
  return tree;
}

// The Settings window's table names a path through the Preferences window, its General
// page, and paths through the Settings window's own tree, which are followed there. The
// viewport video run without a window names the Display page of the Preferences window.
bool PathsInOtherWindow(const QString& where, const QString& gone, const QString& text, qsizetype from) {
  if (where.startsWith(QStringLiteral("src/media/RunViewportVideo")))
    return gone.startsWith(QStringLiteral("Preferences > Display "));
  if (!where.startsWith(QStringLiteral("src/settings/SettingsTreeSections"))) return false;
  static const PathsTree settings = PathsSettingsTree();
  return gone == QStringLiteral("Preferences > General") || PathsMissing(settings, text, from).isEmpty();
}

// A path the manual names, with the tab (its workspace) that its chapter has in front.
struct ManualPath {
  QString path;
  QString workspace;
};

const QList<ManualPath>& ManualPaths() {
  static const QList<ManualPath> paths{
      {"File > Save", "Model"},
      {"File > New Part", "Model"},
      {"File > Build Part...", "Model"},
      {"File > Drawing Sheet...", "Model"},
      {"File > Export > Drawing as PDF...", "Model"},
      {"File > Export > Drawing as DXF...", "Model"},
      {"Surface > Import Scan...", "Model"},
      {"File > Import...", "Model"},
      {"Motion > Run Rig...", "Test"},
      {"Motion > Film...", "Test"},
      {"Assembly > Assemble...", "Assemble"},
      {"File > Open Results...", "Model"},
      {"Edit > Command Settings...", "Model"},
      {"File > Open CAM Job", "Model"},
      {"Window > CAM", "Model"},
      {"Tools > AI Models...", "Model"},
      {"Render > Render Setup...", "Media"},
      {"Edit > Preferences...", "Model"},
      {"Tools > Installation...", "Model"},
      {"File > Samples", "Model"},
  };
  return paths;
}

// The manual's paragraphs, one a line.
QString ManualText() {
  QString manual;
  for (const PathsSentence& sentence : PathsSentences())
    if (sentence.where.startsWith(QStringLiteral("docs/manual/"))) manual += sentence.text + QLatin1Char('\n');
  return manual;
}

}  // namespace

class MainWindowPathsTest : public QObject {
  Q_OBJECT

 private slots:
  // Every "Menu > Entry" that a sentence of the window, the README or the manual names
  // can be followed through the menu bar; the failure names each one that cannot.
  void EveryNamedPathExists() {
    MainWindow w;
    const PathsTree tree = PathsMenuTree(w);
    QVERIFY(tree.contains(QStringLiteral("Window")));
    static const QRegularExpression tag(QStringLiteral("</?[A-Za-z][^<>]*>"));
    QStringList missing;
    int named = 0;
    for (PathsSentence sentence : PathsSentences()) {
      sentence.text.remove(tag);
      sentence.text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
      sentence.text.remove(QLatin1Char('`'));
      for (const QRegularExpressionMatch& match : PathsStart().globalMatch(sentence.text)) {
        ++named;
        const QString gone = PathsMissing(tree, sentence.text, match.capturedStart());
        if (PathsInOtherWindow(sentence.where, gone, sentence.text, match.capturedStart())) continue;
        if (!gone.isEmpty()) missing << QStringLiteral("%1: %2").arg(sentence.where, gone);
      }
    }
    missing.removeDuplicates();
    for (const QString& gone : missing) qWarning("no such path in the menu bar: %s", qPrintable(gone));
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    // The scan found the sentences it is meant to read.
    QVERIFY2(named > 20, qPrintable(QString::number(named)));
  }

  // Each of the manual's paths shows in the menu bar of the tab its chapter has in front.
  void ManualPathShowsOnItsTab_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("workspace");
    for (const ManualPath& row : ManualPaths()) QTest::newRow(qPrintable(row.path)) << row.path << row.workspace;
  }

  void ManualPathShowsOnItsTab() {
    QFETCH(QString, path);
    QFETCH(QString, workspace);
    QVERIFY2(ManualText().contains(path), qPrintable(path));
    MainWindow w;
    w.NobodyIsHere();
    QVERIFY(w.workspacesSide().workspaces);
    w.workspacesSide().workspaces->SwitchTo(workspace);
    w.pages().ShowViewportPage();
    w.bar().NoteMenusForWorkspace();
    const QString top = path.section(QStringLiteral(" > "), 0, 0);
    QVERIFY2(w.menus().MenuBarShown().contains(top),
             qPrintable(QStringLiteral("%1 is not in the menu bar of %2: %3")
                            .arg(top, workspace, w.menus().MenuBarShown().join(QLatin1Char(' ')))));
    // A submenu is named by the entries under it.
    QStringList under;
    bool found = false;
    for (const MenuBook::MenuRow& row : w.menus().MenuRows()) {
      const QString at = QString(row.path).remove(QLatin1Char('&'));
      if (at.startsWith(top + QStringLiteral(" > "))) under << at;
      found = found || at == path || at.startsWith(path + QStringLiteral(" > "));
    }
    QVERIFY2(found, qPrintable(under.join(QLatin1Char('\n'))));
  }

  // The table holds every path the manual names, so a path written into the manual is
  // looked for on its tab as well.
  void ManualPathsAreAllInTheTable() {
    const QString manual = ManualText();
    QStringList untabled;
    for (const QRegularExpressionMatch& match : PathsStart().globalMatch(manual)) {
      const QString rest = manual.mid(match.capturedStart());
      const auto known = std::any_of(ManualPaths().cbegin(), ManualPaths().cend(),
                                     [&rest](const ManualPath& row) { return rest.startsWith(row.path); });
      if (!known) untabled << rest.section(QLatin1Char('\n'), 0, 0).left(60);
    }
    QVERIFY2(untabled.isEmpty(), qPrintable(untabled.join(QLatin1Char('\n'))));
  }

  // The walk itself: a path that exists passes with the sentence running on after it,
  // one that does not is named as the sentence gives it.
  void PathWalk_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("missing");
    QTest::newRow("entry with dots, sentence on") << "Use File > Open Project first." << "";
    QTest::newRow("submenu entry, shortcut after") << "File > Export > Drawing as PDF...  (Ctrl+P)" << "";
    QTest::newRow("a menu itself") << "Turn it on in View > Show." << "";
    QTest::newRow("no such menu") << "In Settings > AI Models, press Add." << "Settings > AI Models";
    QTest::newRow("no such entry") << "Use File > Open, then pick." << "File > Open";
    QTest::newRow("entry under the wrong menu") << "File > Run Rig...  (Ctrl+R)" << "File > Run Rig...";
    QTest::newRow("a word longer than the entry") << "Window > Messagesx" << "Window > Messagesx";
    QTest::newRow("dots the entry does not have") << "(File > New Part...)" << "File > New Part...";
    QTest::newRow("another entry's shortcut") << "File > New Part  (Ctrl+M)"
                                              << "File > New Part (its shortcut is Ctrl+N, not Ctrl+M)";
  }

  void PathWalk() {
    QFETCH(QString, text);
    QFETCH(QString, missing);
    PathsTree tree;
    tree[QString()] = {{"File", false, {}}, {"View", false, {}}, {"Window", false, {}}};
    tree["File"] = {{"New Part", false, "Ctrl+N"}, {"New Part from Shape", true, {}}, {"Open Project", true, {}},
                    {"Export", false, {}}};
    tree["File > Export"] = {{"Drawing as PDF", true, "Ctrl+P"}};
    tree["View"] = {{"Show", false, {}}};
    tree["View > Show"] = {{"Grid", false, {}}};
    tree["Window"] = {{"Messages", true, {}}};
    const QRegularExpressionMatch match = PathsStart().match(text);
    QVERIFY(match.hasMatch());
    QCOMPARE(PathsMissing(tree, text, match.capturedStart()), missing);
  }
};

KESK_TEST(MainWindowPathsTest)
#include "MainWindowPathsTest.moc"
