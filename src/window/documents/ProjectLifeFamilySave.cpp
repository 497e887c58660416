// Saving the working set to its project file, waiting while the part in hand is
// being written, and the one question about unsaved work before the window drops it.

#include "window/assistant/GuideFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/part/StepsFamily.h"
#include "window/documents/SamplesFamily.h"

#include "assist/AssistPage.h"
#include "common/Figures.h"
#include "common/MessageBoxWidth.h"
#include "common/FileNames.h"
#include "common/LayoutStore.h"
#include "common/Preferences.h"
#include "engine/Engine.h"
#include "engine/EngineSession.h"
#include "project/History.h"
#include "project/SpecEditor.h"
#include "projectfiles/Project.h"
#include "projectfiles/ProjectCarry.h"
#include "projectfiles/Sketch.h"
#include "viewport/ViewportWidget.h"
#include "window/PartOnSession.h"
#include "window/documents/DocumentTabs.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/ProjectLifeContext.h"
#include "window/modelling/SketchFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMap>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

const QString kSaveWarningTitle = QStringLiteral("Kesk");

bool ProjectLifeHasContent(const Project& project, const AssistPage* assist) {
  if (!project.items.isEmpty() || !project.placements.isEmpty() || !project.arrangement.isEmpty())
    return true;
  // A question being written on the assist page is work the project keeps too.
  return assist && assist->HasWork();
}

// The names the window gives a new project's folder before the person names the project.
const QRegularExpression& ProjectLifeUntitled() {
  static const QRegularExpression untitled(QStringLiteral("^Untitled( [1-9][0-9]*)?$"));
  return untitled;
}

// The untitled folder a project was first saved out of, copied into a folder that held
// something already: each file of it that the saved project holds the same bytes of, and
// the window's own files for the part (its preview meshes, the autosave), are taken away
// with the folders they leave empty, so that no second copy of the part stays behind as
// if it were a project. Whatever else is in it is the person's, and keeps the folder.
void ProjectLifeLeaveNoScratch(const QString& from, const QString& to) {
  const QDir left(from);
  const QDir saved(to);
  QStringList folders;
  QDirIterator walk(from, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
  while (walk.hasNext()) {
    const QFileInfo file(walk.next());
    if (file.isDir()) {
      folders.prepend(file.absoluteFilePath());
      continue;
    }
    const QString name = file.fileName();
    bool own = name.endsWith(QLatin1String(".preview.stl")) || name.endsWith(QLatin1String(".keskproj.autosave.json"));
    if (!own) {
      QFile original(file.absoluteFilePath());
      QFile copy(saved.filePath(left.relativeFilePath(file.absoluteFilePath())));
      own = original.size() == copy.size() && original.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly) &&
            original.readAll() == copy.readAll();
    }
    if (own) QFile::remove(file.absoluteFilePath());
  }
  // rmdir takes away only an empty folder, the deepest first.
  for (const QString& folder : std::as_const(folders)) QDir().rmdir(folder);
  QDir().rmdir(from);
}

QString ProjectLifePlural(qsizetype n) {
  return n == 1 ? QString() : QStringLiteral("s");
}

// What a project holds, by kind and in a person's words: "1 part, 2 studies and 1
// drawing"; items of kinds without a word of their own are files, named by their file
// names so that the person knows which they are.
// The kind an item is said as: a drawing sheet and a milling record are listed under the
// kinds of the records their runs wrote, and are the drawing and the CAM program the
// person made.
QString ProjectLifeKindSaid(const QString& kind) {
  if (kind == QLatin1String("caddrawsheet")) return QStringLiteral("drawing");
  if (kind == QLatin1String("cadcam")) return QStringLiteral("cam");
  if (kind == QLatin1String("cadstress") || kind == QLatin1String("cadthermal")) return QStringLiteral("result");
  if (kind == QLatin1String("cadsensitivity")) return QStringLiteral("sensitivity");
  return kind;
}

// Every one is named: the question is where the person decides whether to keep these,
// and "and 3 more" would hide what is kept or lost.
QString ProjectLifeFewSaid(const QStringList& all) {
  QStringList names = all;
  if (names.isEmpty()) return QString();
  const QString last = names.takeLast();
  return names.isEmpty() ? last : QStringLiteral("%1 and %2").arg(names.join(QStringLiteral(", ")), last);
}

// Steps' titles as the question names them: in the units shown now, whatever they were
// when the edit was made, and each change once: a choice that a later step of the same
// words says more fully ("Second boundary Temperature" before "Second boundary
// temperature 100 °C") is left to that step.
QStringList ProjectLifeStepsSaid(const QStringList& titles) {
  QStringList said;
  for (const QString& title : titles) said << FiguresSaidNow(title);
  QStringList kept;
  for (qsizetype i = 0; i < said.size(); ++i) {
    const QString lead = said.at(i) + QLatin1Char(' ');
    bool saidLater = false;
    for (qsizetype j = i + 1; j < said.size() && !saidLater; ++j)
      saidLater = said.at(j).startsWith(lead, Qt::CaseInsensitive);
    if (!saidLater) kept << said.at(i);
  }
  return kept;
}

// The changed set-ups of one part's studies in one sentence, with their edits since the
// save where steps name them.
QString ProjectLifeSetUpsSaid(const QString& part, QStringList kinds, const QStringList& done) {
  kinds.sort();
  const bool both = kinds.size() > 1;
  const QString studies = both ? QStringLiteral("The set-ups of the %1 and %2 studies of %3")
                                     .arg(kinds.mid(0, kinds.size() - 1).join(QStringLiteral(", ")), kinds.last(), part)
                               : QStringLiteral("The set-up of the %1 study of %2").arg(kinds.value(0), part);
  const bool many = both || done.size() > 1;
  const QString keeps = many ? QStringLiteral("Save keeps the changes.") : QStringLiteral("Save keeps the change.");
  if (done.isEmpty()) return QStringLiteral("%1 changed since the last save; %2").arg(studies, keeps);
  return QStringLiteral("%1 changed since the last save: %2; %3").arg(studies, ProjectLifeFewSaid(done), keeps);
}

struct ProjectLifeKindWords {
  const char* kind;
  const char* one;
  const char* many;
};

const QList<ProjectLifeKindWords>& ProjectLifeWords() {
  static const QList<ProjectLifeKindWords> kWords{{"part", "part", "parts"},         {"assembly", "assembly", "assemblies"},
                                     {"study", "study", "studies"},     {"drawing", "drawing", "drawings"},
                                     {"cam", "CAM program", "CAM programs"},
                                     {"scan", "scan", "scans"},         {"mesh", "mesh", "meshes"},
                                     {"rig", "rig", "rigs"},            {"result", "study result", "study results"},
                                     {"sensitivity", "sensitivity study", "sensitivity studies"},
                                     {"", "other file", "other files"}};
  return kWords;
}

bool ProjectLifeWorded(const QString& kind) {
  const QString said = ProjectLifeKindSaid(kind);
  for (const ProjectLifeKindWords& words : ProjectLifeWords())
    if (*words.kind && said == QLatin1String(words.kind)) return true;
  return false;
}

// One file listed under two kinds (a mesh brought in by Import and then opened as a
// scan) is one thing of the project's: it is counted once, under the kind that has a
// word of its own, and not again as an other file.
void ProjectLifeEachFileOnce(QStringList& kinds, QList<ProjectItem>& listed, const QString& folder) {
  const auto fileOf = [&folder](const ProjectItem& item) {
    return item.path.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absoluteFilePath(item.path));
  };
  QStringList held;
  for (const ProjectItem& item : std::as_const(listed))
    if (ProjectLifeWorded(item.kind) && !fileOf(item).isEmpty()) held << fileOf(item);
  QList<ProjectItem> kept;
  QStringList seen;
  for (const ProjectItem& item : std::as_const(listed)) {
    const QString file = fileOf(item);
    const bool again = !file.isEmpty() && (seen.contains(file) || (!ProjectLifeWorded(item.kind) && held.contains(file)));
    if (again) {
      kinds.removeOne(item.kind);
      continue;
    }
    if (!file.isEmpty()) seen << file;
    kept << item;
  }
  listed = kept;
}

// The acts since the save as the question says them: a thing brought into the project
// is named by what it is ("the drawing Part1 drawing"), which the History's own "Add
// Part1 drawing" leaves the person to guess; those brought in, and those brought in
// again, are said in one clause each, where the first of them stands. `things`
// counts what is named.
QStringList ProjectLifeDoneSaid(const QStringList& titles, const QList<ProjectItem>& items, qsizetype& things) {
  const auto named = [&items](const QString& name) {
    for (const ProjectItem& item : items) {
      if (item.name != name) continue;
      const QString kind = ProjectLifeKindSaid(item.kind);
      for (const ProjectLifeKindWords& words : ProjectLifeWords())
        if (*words.kind && kind == QLatin1String(words.kind))
          return QStringLiteral("the %1 %2").arg(QLatin1String(words.one), name);
      return name;
    }
    return QString();
  };
  const QString again = QStringLiteral(" in the project");
  QStringList said;
  QStringList added;
  QStringList updated;
  qsizetype addedAt = -1;
  qsizetype updatedAt = -1;
  for (const QString& title : titles) {
    const bool add = title.startsWith(QLatin1String("Add "));
    const bool update = title.startsWith(QLatin1String("Update ")) && title.endsWith(again);
    const QString thing = add      ? named(title.mid(4))
                          : update ? named(title.mid(7).chopped(again.size()))
                                   : QString();
    if (thing.isEmpty()) {
      said << title;
      continue;
    }
    qsizetype& at = add ? addedAt : updatedAt;
    if (at < 0) {
      at = said.size();
      said << QString();
    }
    (add ? added : updated) << thing;
  }
  if (addedAt >= 0) said[addedAt] = QStringLiteral("added %1").arg(ProjectLifeFewSaid(added));
  if (updatedAt >= 0) said[updatedAt] = QStringLiteral("updated %1").arg(ProjectLifeFewSaid(updated));
  things = said.size() - (addedAt >= 0) - (updatedAt >= 0) + added.size() + updated.size();
  return said;
}

QString ProjectLifeItemsSaid(const QStringList& listedKinds, const QList<ProjectItem>& listed) {
  QStringList kinds;
  for (const QString& kind : listedKinds) kinds << ProjectLifeKindSaid(kind);
  using KindWords = ProjectLifeKindWords;
  const QList<ProjectLifeKindWords>& kWords = ProjectLifeWords();
  QStringList worded;
  for (const KindWords& words : kWords)
    if (*words.kind) worded << QLatin1String(words.kind);
  QStringList files;
  for (const ProjectItem& item : listed)
    if (!worded.contains(ProjectLifeKindSaid(item.kind)))
      files << (item.path.isEmpty() ? item.name : QFileInfo(item.path).fileName());
  QStringList said;
  qsizetype counted = 0;
  for (const KindWords& words : kWords) {
    const qsizetype n = *words.kind ? kinds.count(QLatin1String(words.kind)) : kinds.size() - counted;
    counted += n;
    if (n == 0) continue;
    // With nothing else beside them, files are not "other".
    const bool alone = !*words.kind && said.isEmpty();
    const QString word = alone ? QLatin1String(n == 1 ? "file" : "files")
                               : QLatin1String(n == 1 ? words.one : words.many);
    const QString named =
        !*words.kind && files.size() == n ? QStringLiteral(" (%1)").arg(ProjectLifeFewSaid(files)) : QString();
    said << QStringLiteral("%1 %2%3").arg(QString::number(n), word, named);
  }
  if (said.isEmpty()) return QStringLiteral("Nothing");
  const QString last = said.takeLast();
  return said.isEmpty() ? last : QStringLiteral("%1 and %2").arg(said.join(QStringLiteral(", ")), last);
}

// A sketch a part of the project is extruded from is that part's: the question names it
// with the part, not as a file of its own beside it.
bool ProjectLifeSketchOfAPart(const ProjectItem& item, const QList<ProjectItem>& listed) {
  if (item.kind != QLatin1String("sketch") || item.path.isEmpty()) return false;
  const QString own = QDir::cleanPath(item.path);
  for (const ProjectItem& part : listed) {
    if (part.kind != QLatin1String("part")) continue;
    for (const Used& use : part.uses)
      if (QDir::cleanPath(use.path) == own) return true;
  }
  return false;
}

// The pieces of a sketch as a person names them: "4 lines", "3 lines and 1 arc", with
// whether they "is" or "are" for the sentence they stand in.
QString ProjectLifePiecesSaid(const SketchDoc& sketch, QString& verb) {
  qsizetype lines = 0;
  qsizetype arcs = 0;
  qsizetype circles = 0;
  for (const SketchEntity& entity : sketch.entities) {
    if (entity.kind == SketchEntityKind::Arc)
      ++arcs;
    else if (entity.kind == SketchEntityKind::Circle)
      ++circles;
    else
      ++lines;
  }
  QStringList said;
  const auto count = [&said](qsizetype n, const char* word) {
    if (n > 0)
      said << QStringLiteral("%1 %2%3").arg(QString::number(n), QLatin1String(word), ProjectLifePlural(n));
  };
  count(lines, "line");
  count(arcs, "arc");
  count(circles, "circle");
  verb = lines + arcs + circles == 1 ? QStringLiteral("is") : QStringLiteral("are");
  if (said.isEmpty()) return QStringLiteral("nothing");
  const QString last = said.takeLast();
  return said.isEmpty() ? last : QStringLiteral("%1 and %2").arg(said.join(QStringLiteral(", ")), last);
}

// Where the part of a tab stands with the project: listed in it, by name or by one of its
// files; not yet listed but drawn in its folder, where its first save lists it; or
// opened from elsewhere, none of the project's.
enum class ProjectLifeTabPart { Listed, Unlisted, Elsewhere };

ProjectLifeTabPart ProjectLifeTabPartOf(const OpenDocument& tab, const Project& project,
                                        const QString& root) {
  const PartOnSession& part = tab.partSession;
  const QDir folder(root.isEmpty() ? project.Directory() : root);
  QStringList files;
  for (const QString& file : {part.specFile, tab.path})
    if (!file.isEmpty()) files << QDir::cleanPath(folder.absoluteFilePath(file));
  for (const ProjectItem& item : project.items) {
    if (item.kind != QLatin1String("part")) continue;
    if (!part.name.isEmpty() && item.name == part.name) return ProjectLifeTabPart::Listed;
    for (const QString& path : {item.path, item.spec, item.solid})
      if (!path.isEmpty() && files.contains(QDir::cleanPath(folder.absoluteFilePath(path))))
        return ProjectLifeTabPart::Listed;
  }
  if (!root.isEmpty() && !part.folder.isEmpty() && QDir::cleanPath(part.folder) == QDir::cleanPath(root))
    return ProjectLifeTabPart::Unlisted;
  return ProjectLifeTabPart::Elsewhere;
}

// An edit of the part sent and not yet answered is the part's latest state, which its
// file does not hold yet: a save waits for the answer as it waits for a part being
// written. Saved elsewhere, the project opens there at once, and a part still owing an
// answer could not be put back in its tab.
bool ProjectLifeAnswerOwed(ProjectLifeContext& window) {
  const EngineSession* session = window.Session();
  return session && session->alive && !session->waiting.isEmpty();
}

// The text typed in the spec editor is the work in front of the person, written before
// anything else is: false, with the warning shown, when it cannot be. saved: the editor's
// file name when it was written now.
bool ProjectLifeEditorWritten(ProjectLifeContext& window, QString* saved = nullptr) {
  SpecEditor* editor = window.TheSpecEditor();
  if (!editor || !editor->dirty) return true;
  QString why;
  if (!editor->Save(why)) {
    QMessageBox::warning(&window.Host(), kSaveWarningTitle, why, QMessageBox::Ok);
    return false;
  }
  if (saved) *saved = QFileInfo(editor->path).fileName();
  return true;
}

// Every file and folder below from, written again below to (which is made); links are
// made again as links. False at the first that cannot be, with what was made left.
bool ProjectLifeCopyTree(const QString& from, const QString& to) {
  if (!QDir().mkpath(to)) return false;
  const QDir source(from);
  const QFileInfoList entries =
      source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QFileInfo& entry : entries) {
    const QString target = QDir(to).filePath(entry.fileName());
    if (entry.isSymLink()) {
      if (!QFile::link(entry.symLinkTarget(), target)) return false;
    } else if (entry.isDir()) {
      if (!ProjectLifeCopyTree(entry.absoluteFilePath(), target)) return false;
    } else if (!QFile::copy(entry.absoluteFilePath(), target)) {
      return false;
    } else {
      // The copy left behind is the project as it was: it keeps the times its files were
      // last written, not the time of the save that left it.
      QFile copy(target);
      if (copy.open(QIODevice::Append))
        copy.setFileTime(entry.lastModified(), QFileDevice::FileModificationTime);
    }
  }
  return true;
}

}  // namespace

QStringList ProjectLifeSetUpEditsSaid(const QStringList& titles) {
  // A title is the thing set up, then a figure or a place or both: "Force 449.6 lbf",
  // "Fixed Support on Face 3 (Body 1)". The figure starts at the first word that is a
  // number.
  struct Edit {
    QString thing;
    QString figure;
    QStringList places;
    QString said;  // a title said as it stands, merged with none
  };
  static const QRegularExpression figureStarts(QStringLiteral("\\s(?=[-+]?[0-9.]*[0-9])"));
  // A stress study's roles hold every face added to them until it is taken off: their
  // places add up, and a face taken off since is no place of theirs now.
  static const QRegularExpression takenOff(QStringLiteral("^Remove (.+) from (Fixed Support|Force|Pressure)$"));
  const auto gathers = [](const QString& thing) {
    return thing == QLatin1String("Fixed Support") || thing == QLatin1String("Force") ||
           thing == QLatin1String("Pressure");
  };
  static const QRegularExpression between(QStringLiteral(", | and "));
  QList<Edit> edits;
  for (const QString& title : ProjectLifeStepsSaid(titles)) {
    const QRegularExpressionMatch off = takenOff.match(title);
    if (off.hasMatch()) {
      const QString face = off.captured(1);
      const auto holder = std::find_if(edits.begin(), edits.end(), [&off, &face](const Edit& kept) {
        return kept.said.isEmpty() && kept.thing == off.captured(2) && kept.places.contains(face);
      });
      // A face added since the save and taken off again is no change of its own.
      if (holder != edits.end()) {
        holder->places.removeAll(face);
        if (holder->places.isEmpty() && holder->figure.isEmpty()) edits.erase(holder);
        continue;
      }
      edits << Edit{QString(), QString(), {}, title};
      continue;
    }
    Edit edit;
    const qsizetype on = title.indexOf(QLatin1String(" on "));
    const QString head = on < 0 ? title : title.left(on);
    const QString place = on < 0 ? QString() : title.mid(on + 4);
    const QRegularExpressionMatch figure = figureStarts.match(head);
    edit.thing = figure.hasMatch() ? head.left(figure.capturedStart()) : head;
    if (figure.hasMatch()) edit.figure = head.mid(figure.capturedEnd());
    // A bare name with nothing after it, or a figure with a place, is said as it stands.
    const bool merges = !edit.thing.isEmpty() && (edit.figure.isEmpty() != place.isEmpty());
    edit.places = !place.isEmpty() && merges && gathers(edit.thing) ? place.split(between) : QStringList{place};
    edit.places.removeAll(QString());
    auto same = std::find_if(edits.begin(), edits.end(), [&edit](const Edit& kept) {
      return kept.said.isEmpty() && kept.thing.compare(edit.thing, Qt::CaseInsensitive) == 0;
    });
    if (!merges || same == edits.end()) {
      edits << edit;
      continue;
    }
    // The later edit is what holds now.
    if (!edit.figure.isEmpty()) same->figure = edit.figure;
    if (edit.places.isEmpty()) continue;
    if (!gathers(same->thing)) {
      same->places = edit.places;
      continue;
    }
    for (const QString& each : std::as_const(edit.places))
      if (!same->places.contains(each)) same->places << each;
  }
  QStringList said;
  for (const Edit& edit : std::as_const(edits)) {
    QString line = edit.said.isEmpty() ? edit.thing : edit.said;
    if (!edit.figure.isEmpty()) line += QLatin1Char(' ') + edit.figure;
    if (!edit.places.isEmpty()) line += QStringLiteral(" on ") + ProjectLifeFewSaid(edit.places);
    if (!said.contains(line)) said << line;
  }
  return said;
}

QStringList ProjectLifeFamily::PartStepsSinceSave(const QString& part) const {
  return ProjectLifeStepsSaid(window.steps().TitlesSinceSave(window.docs().ActsOnPart(part), true));
}

QString ProjectLifeFamily::PartEditsSinceSaveSaid(const QString& part) const {
  return ProjectLifeFewSaid(PartStepsSinceSave(part));
}

QString ProjectLifeFamily::NothingToSaveYet(const QString& emptyProject) {
  // The project holds the empty part open in it, which has nothing to write yet: the
  // project is not empty, that part is.
  if (ItemsHeld() > 0 || emptyHandUnlisted)
    return QStringLiteral(
               "%1 holds nothing yet, so there is nothing of it to write: draw a sketch or place a body "
               "in it first.")
        .arg(window.PartInHand().name);
  return emptyProject;
}

bool ProjectLifeFamily::SaveProject(QString& reason) {
  if (!ProjectLifeHasContent(window.project().workingSet, TheAssistPage()) && NewPartsUnwritten().isEmpty()) {
    reason = NothingToSaveYet(QStringLiteral("Project is empty. Create or open a part first."));
    return false;
  }
  if (!window.project().workingSet.path.isEmpty())
    return SaveProjectAs(window.project().workingSet.path, reason);
  if (!window.ProjectRoot().isEmpty()) {
    const QString folder = QDir(window.ProjectRoot()).dirName();
    return SaveProjectAs(QDir(window.ProjectRoot()).filePath(folder + QStringLiteral(".keskproj.json")),
                         reason);
  }
  reason = QStringLiteral("No project folder. Use Save Project As.");
  return false;
}

bool ProjectLifeFamily::SaveProjectAs(const QString& file, QString& reason) {
  return SaveProjectTo(file, false, reason);
}

QStringList ProjectLifeFamily::NewPartsUnwritten() const {
  const QString root = window.ProjectRoot();
  QStringList names;
  if (root.isEmpty()) return names;
  const auto counts = [&root](const PartOnSession& part) {
    return part.begunNew && part.specFile.isEmpty() && !part.name.isEmpty() &&
           QDir::cleanPath(part.folder) == QDir::cleanPath(root);
  };
  const EngineSession* session = window.Session();
  if (session && session->alive && counts(window.PartInHand())) names << window.PartInHand().name;
  const DocumentsFamily& docs = window.docs();
  for (int i = 0; i < docs.documents.size(); ++i)
    if (i + 1 != docs.CurrentDocument() && counts(docs.documents[i].partSession))
      names << docs.documents[i].partSession.name;
  return names;
}

bool ProjectLifeFamily::PartOnItsWay() const {
  if (!window.Session() || !window.Session()->alive) return false;
  const PartOnSession& hand = window.PartInHand();
  // A part without its spec in hand is on its way only while a load is asked: a load the
  // engine refused (or a spec it would not hand back) never brings one, and a save that
  // waited for it would wait for nothing.
  return hand.committing || window.ExportBusy() || (hand.spec.isEmpty() && hand.loading);
}

bool ProjectLifeFamily::SaveProjectTo(const QString& chosen, bool evenWhileWriting, QString& reason) {
  if (!evenWhileWriting && PartOnItsWay()) {
    reason = QStringLiteral("Writing the latest part; wait for it to finish before saving the project.");
    return false;
  }
  if (!ProjectLifeHasContent(window.project().workingSet, TheAssistPage()) && NewPartsUnwritten().isEmpty()) {
    reason = NothingToSaveYet(
        QStringLiteral("there is nothing in this project to save: open or build something first"));
    return false;
  }
  const QString file = NameTheFolderAtFirstSave(chosen);
  // The parts drawn here that hold only sketches are written before the project that
  // names them.
  ListEmptyPartsWithSketches();
  if (window.project().workingSet.name.isEmpty())
    window.project().workingSet.name = QFileInfo(file).fileName().section(QLatin1Char('.'), 0, 0);
  window.project().workingSet.open = window.project().shownItemKey;
  if (const AssistPage* assist = TheAssistPage()) window.project().workingSet.assist = assist->SaveState();
  const QString root = window.ProjectRoot();
  if (!root.isEmpty() && QDir::cleanPath(QFileInfo(root).absoluteFilePath()) !=
                             QDir::cleanPath(QFileInfo(file).absolutePath()))
    return SaveProjectElsewhere(file, reason);
  if (!window.project().workingSet.Write(file, window.ShellSays(), reason)) return false;
  KeepListingsOfOpenParts();
  assistEditedSinceKept = false;
  if (window.ProjectRoot().isEmpty()) {
    window.SetProjectRoot(QFileInfo(file).absolutePath());
    Engine::SetProjectRoot(window.ProjectRoot());
  }
  window.project().NoteSavedPoint();
  RememberLastProject(file);
  ForgetOwnAutosave();
  SaySaved(file);
  return true;
}

void ProjectLifeFamily::KeepListingsOfOpenParts() {
  History* history = window.TheHistory();
  if (!history) return;
  const QStringList open = window.docs().OpenPartNames();
  const QHash<quint64, QString>& listings = window.project().partListings;
  const QString prefix = QStringLiteral("part:");
  const QList<int> inForce = history->undoStack;
  for (int index : inForce) {
    const QString key = listings.value(history->acts.at(index).id);
    if (!key.startsWith(prefix) || !open.contains(key.mid(prefix.size()))) continue;
    history->KeepForGood(index, QStringLiteral("the saved project lists that part while it is open in its tab"));
  }
}

void ProjectLifeFamily::SaySaved(const QString& file) {
  // The project's file and folder are the person's own: the line says them whole, with
  // the spec the editor wrote on the way, so that it tells what was saved and where.
  // The project is said by its name, as the Home page lists it: its file's ending is
  // the window's business, not the person's.
  const QFileInfo info(file);
  const QString ending = QStringLiteral(".keskproj.json");
  const QString fileName = info.fileName();
  const QString name = fileName.endsWith(ending) && fileName.size() > ending.size()
                           ? fileName.chopped(ending.size())
                           : fileName;
  const QString folder = FolderForPerson(info.absolutePath());
  const QString editorFile = std::exchange(editorSavedFirst, QString());
  const QString said = editorFile.isEmpty()
                           ? QStringLiteral("Saved %1 in %2").arg(name, folder)
                           : QStringLiteral("Saved %1 and %2 in %3").arg(editorFile, name, folder);
  window.NameOnInfoLine(said, {editorFile, name, folder});
  window.SayEngine(said, false);
}

bool ProjectLifeFamily::SaveProjectElsewhere(const QString& file, QString& reason) {
  // A project file opens only the files inside its own folder: the project's files go
  // with it, and the folder left keeps its own as they were.
  const QString from = window.ProjectRoot();
  const QString to = QFileInfo(file).absolutePath();
  // An untitled project never saved is only the scratch the work began in: it goes
  // whole to where it is saved, and no second copy of the part stays behind in it. A
  // project saved before keeps its folder as it was.
  const bool scratch = window.project().workingSet.path.isEmpty() &&
                       ProjectLifeUntitled().match(QDir(QDir::cleanPath(from)).dirName()).hasMatch();
  if (TakeFolderAlong(from, to, !scratch)) {
    // The window's tabs, their parts on the engine and the history stay as they are,
    // only now on the folder saved: nothing was opened or closed.
    window.ProjectFolderMoved(from, to);
    // Saved elsewhere, a sample's copy is the person's own project, as it is opened there.
    window.samples().LeaveTheLastSample(to);
    if (!window.project().workingSet.Write(file, window.ShellSays(), reason)) {
      // The folder goes back where it was, and the copy left for it is dropped: the
      // project stands as before the save.
      window.ProjectFolderMoved(to, from);
      if (!PutFolderBack(from, to, !scratch)) window.SayRefused(QStringLiteral("Putting the project back"), reason);
      return false;
    }
    // The project files the folder held are the folder left's, which keeps them: here
    // the one just written is the project, and no second one opens beside it.
    const QString written = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    for (const QFileInfo& other : QDir(to).entryInfoList(
             {QStringLiteral("*.keskproj.json"), QStringLiteral(".*.keskproj.autosave.json"),
              QStringLiteral("*.keskproj.autosave.json")},
             QDir::Files | QDir::Hidden))
      if (QDir::cleanPath(other.absoluteFilePath()) != written) QFile::remove(other.absoluteFilePath());
    KeepListingsOfOpenParts();
    assistEditedSinceKept = false;
    window.project().NoteSavedPoint();
    RememberLastProject(file);
    ForgetOwnAutosave();
    SaySaved(file);
    return true;
  }
  Project moved = window.project().workingSet;
  QStringList copied;
  if (!ProjectCarry::Into(moved, from, to, copied, reason)) return false;
  if (!moved.Write(file, window.ShellSays(), reason)) {
    ProjectCarry::TakeBack(copied);
    return false;
  }
  // The window goes on with the project where it now is, as it opens there: the engine's
  // children run in the folder they began in, and what they write next belongs in the
  // new one. The work in the folder left is all in its files, and is dropped unasked.
  window.project().NoteSavedPoint();
  ForgetOwnAutosave();
  window.guide().ProjectFolderMoved(from, to);  // guide family: the tour goes on with the project
  QString why;
  if (!OpenProjectFile(file, why)) {
    window.SayRefused(QStringLiteral("Opening the saved project"), why);
    RememberLastProject(file);
  } else if (scratch) {
    ProjectLifeLeaveNoScratch(from, to);
  }
  SaySaved(file);
  return true;
}

bool ProjectLifeFamily::TakeFolderAlong(const QString& from, const QString& to, bool leaveCopy) {
  const QString source = QDir::cleanPath(QFileInfo(from).absoluteFilePath());
  const QString target = QDir::cleanPath(QFileInfo(to).absoluteFilePath());
  if (!QFileInfo(source).isDir() || QFileInfo(source).isSymLink()) return false;
  if (target.startsWith(source + QLatin1Char('/')) || source.startsWith(target + QLatin1Char('/'))) return false;
  // Only into a place of its own: a folder that holds anything already is another
  // project's or the person's, and is never taken over.
  const QFileInfo there(target);
  if (there.exists() || there.isSymLink()) {
    if (!there.isDir() || there.isSymLink()) return false;
    if (!QDir(target).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) return false;
  }
  QDir parent(target);
  if (!parent.cdUp() || !parent.exists()) return false;
  // The copy for the folder left is made first, beside it, so that no step leaves the
  // person without the project in one of the two places.
  const QString left = source + QStringLiteral(".kesk-left-%1").arg(QCoreApplication::applicationPid());
  if (QFileInfo::exists(left) && !QDir(left).removeRecursively()) return false;
  if (leaveCopy && !ProjectLifeCopyTree(source, left)) {
    QDir(left).removeRecursively();
    return false;
  }
  const bool madeEmpty = there.exists();
  if (madeEmpty && !QDir().rmdir(target)) {
    QDir(left).removeRecursively();
    return false;
  }
  // The folder itself moves, so the engine's parts, which run in it, run on in the
  // saved project and write their files there.
  if (!QDir().rename(source, target)) {
    if (madeEmpty) QDir().mkdir(target);
    QDir(left).removeRecursively();
    return false;
  }
  if (leaveCopy && !QDir().rename(left, source)) {
    // The folder left cannot take its name again: the project goes back to it whole.
    QDir().rename(target, source);
    if (madeEmpty) QDir().mkdir(target);
    QDir(left).removeRecursively();
    return false;
  }
  return true;
}

bool ProjectLifeFamily::PutFolderBack(const QString& from, const QString& to, bool copyLeft) {
  const QString source = QDir::cleanPath(QFileInfo(from).absoluteFilePath());
  const QString target = QDir::cleanPath(QFileInfo(to).absoluteFilePath());
  if (!copyLeft) {
    if (!QDir().rename(target, source)) return false;
    QDir().mkdir(target);
    return true;
  }
  const QString left = source + QStringLiteral(".kesk-left-%1").arg(QCoreApplication::applicationPid());
  if (!QDir().rename(source, left)) return false;
  if (!QDir().rename(target, source)) {
    QDir().rename(left, source);
    return false;
  }
  QDir(left).removeRecursively();
  QDir().mkdir(target);
  return true;
}

QString ProjectLifeFamily::NameTheFolderAtFirstSave(const QString& file) {
  if (!window.project().workingSet.path.isEmpty() || window.ProjectRoot().isEmpty()) return file;
  const QFileInfo target(file);
  const QString root = QDir::cleanPath(QFileInfo(window.ProjectRoot()).absoluteFilePath());
  const QDir folder(root);
  if (!ProjectLifeUntitled().match(folder.dirName()).hasMatch()) return file;
  QDir parent(root);
  if (!parent.cdUp()) return file;
  // A file chosen beside the untitled folder, where the save dialog opens, names the
  // project as much as one chosen in it: the project stays one folder of its own, and
  // its files are never spread among the other projects.
  const QString chosenIn = QDir::cleanPath(target.absolutePath());
  const bool beside = chosenIn == QDir::cleanPath(parent.absolutePath());
  if (chosenIn != root && !beside) return file;
  const QString inFolder = folder.filePath(target.fileName());
  const QString unmoved = beside ? inFolder : file;
  const QString name = target.fileName().section(QLatin1Char('.'), 0, 0);
  QString why;
  if (name == folder.dirName() || !FileNameIsSafe(name, why)) return unmoved;
  // Never over or into another folder: one project to a folder, and whatever is there stays.
  const QString free = FirstFreeName(parent.absolutePath(), name, {QStringLiteral("%1")});
  if (free.isEmpty()) return unmoved;
  const QString moved = parent.filePath(free);
  // The autosave beside the untitled project would go along under the old name, where
  // no note finds it again; the save being made now holds what it held.
  ForgetOwnAutosave();
  if (!QDir().rename(root, moved)) return unmoved;
  window.ProjectFolderMoved(root, moved);
  return QDir(moved).filePath(target.fileName());
}

void ProjectLifeFamily::SaveProjectAt(const QString& target, std::function<void(bool whole)> whenSaved) {
  // A built part that no file holds is written by its session: one that stopped starts
  // again from the spec in hand, and the save waits for it as for any part on its way.
  if (!window.PartInHand().spec.isEmpty()) window.StartStoppedPartAgain();
  if (PartOnItsWay() || ProjectLifeAnswerOwed(window)) {
    if (!window.project().pendingSaveTarget.isEmpty()) {
      // A second save while one waits changes nothing, and says what the first waits for.
      window.SayEngine(QStringLiteral("Still waiting for %1 to finish saving; the project is saved once it has, "
                                      "or with the last version on disk after %2 s.")
                           .arg(window.PartInHand().name, QString::number(saveWaitLimitMs / 1000)),
                       false);
      return;
    }
    QString chosen = !target.isEmpty() ? target : window.project().workingSet.path;
    if (chosen.isEmpty()) chosen = window.project().AskSaveProjectPath();
    if (chosen.isEmpty()) return;
    window.project().pendingSaveTarget = chosen;
    saveWaitWhenSaved = std::move(whenSaved);
    window.SayEngine(QStringLiteral("Waiting for %1 to finish saving.").arg(window.PartInHand().name), false);
    if (!saveWaitTimer) {
      saveWaitTimer = new QTimer(this);
      saveWaitTimer->setInterval(250);
      connect(saveWaitTimer, &QTimer::timeout, this, &ProjectLifeFamily::SaveWaitTick);
    }
    saveWaitStartedMs = QDateTime::currentMSecsSinceEpoch();
    saveWaitTimer->start();
    window.project().NoteProjectState();
    return;
  }
  // A project saved before the latest edit of the part reached its file would point at
  // an older part: write the part first, then the project that names it.
  if (!window.ExportBusy() && !window.PartInHand().committing && window.HandUnwritten()) {
    QString chosen = !target.isEmpty() ? target : window.project().workingSet.path;
    if (chosen.isEmpty()) chosen = window.project().AskSaveProjectPath();
    if (chosen.isEmpty()) return;
    QPointer<ProjectLifeFamily> self(this);
    window.ExportHandPart([self, chosen, whenSaved](const QString&) {
      if (!self) return;
      QString why;
      if (!self->SaveProjectAs(chosen, why)) {
        // A part kept as a solid only is not yet an item of the project, which then has
        // nothing else to save: what waited hears that the part is not whole instead.
        if (whenSaved && self->window.HandUnwritten()) {
          whenSaved(false);
          return;
        }
        QMessageBox::warning(&self->window.Host(), kSaveWarningTitle, why, QMessageBox::Ok);
        return;
      }
      // An export that kept the solid without its spec left the part's history in no
      // file: what waited for the save is told the save was not whole.
      if (whenSaved) whenSaved(!self->window.HandUnwritten());
    });
    return;
  }
  QString reason;
  if (target.isEmpty()) {
    if (window.project().workingSet.path.isEmpty()) {
      SaveProjectAsDialog(std::move(whenSaved));
      return;
    }
    if (!SaveProject(reason)) {
      QMessageBox::warning(&window.Host(), kSaveWarningTitle, reason, QMessageBox::Ok);
      return;
    }
    if (whenSaved) whenSaved(true);
    return;
  }
  if (!SaveProjectAs(target, reason)) {
    QMessageBox::warning(&window.Host(), kSaveWarningTitle, reason, QMessageBox::Ok);
    return;
  }
  if (whenSaved) whenSaved(true);
}

void ProjectLifeFamily::SaveWaitTick() {
  const qint64 elapsed = QDateTime::currentMSecsSinceEpoch() - saveWaitStartedMs;
  const bool ranOut = elapsed > saveWaitLimitMs;
  if ((PartOnItsWay() || ProjectLifeAnswerOwed(window)) && !ranOut) return;
  saveWaitTimer->stop();
  const QString target = window.project().pendingSaveTarget;
  window.project().pendingSaveTarget.clear();
  std::function<void(bool whole)> whenSaved = std::exchange(saveWaitWhenSaved, {});
  window.project().NoteProjectState();
  if (!ranOut) {
    SaveProjectAt(target, std::move(whenSaved));
    return;
  }
  // The part's last file on disk is what the project points at: say so only once the
  // project file holds it.
  QString reason;
  if (SaveProjectTo(target, true, reason)) {
    window.SayEngine(QStringLiteral("%1 still saving after 120 s. Saved the last version on disk.")
                         .arg(window.PartInHand().name),
                     true);
    if (whenSaved) whenSaved(true);
  } else {
    QMessageBox::warning(&window.Host(), kSaveWarningTitle, reason, QMessageBox::Ok);
  }
}

void ProjectLifeFamily::SaveProjectDialog() {
  editorSavedFirst.clear();
  // The text typed in the spec editor is the work in front of the person: Save writes it
  // too, as leaving the window does, rather than say the project is saved beside it.
  if (!ProjectLifeEditorWritten(window, &editorSavedFirst)) return;
  // Save writes what the marks say is unsaved: the part in front, then every part behind
  // it whose edits no file holds, so that no tab and no title keeps its mark after it.
  const OpenDocument* front = window.docs().DocumentInFront();
  const int back = front ? front->id : 0;
  // Home holds no part of its own: with the project as saved, its parts are all behind.
  if (!front && !window.project().unsaved && !window.docs().UnsavedTabsBehind().isEmpty()) {
    SaveTabsBehind(back, {});
    return;
  }
  const QPointer<ProjectLifeFamily> self(this);
  SaveFrontPart([self, back](bool) {
    if (self) self->SaveTabsBehind(back, {});
  });
}

void ProjectLifeFamily::SaveFrontPart(std::function<void(bool whole)> whenSaved) {
  // The sketch on screen and a finished sketch no file holds are the part's work as much:
  // each is written as a sketch first (never as an extrusion nobody made), and the project
  // that lists them after, as the way out's Save does.
  if (window.sketch().SketchPiecesUnwritten() > 0 || window.sketch().KeptPiecesUnwritten() > 0) {
    const QPointer<ProjectLifeFamily> self(this);
    window.sketch().SaveSketchesUnwritten([self, whenSaved](bool written, const QString& why) {
      if (!self) return;
      if (!written) {
        QMessageBox::warning(&self->window.Host(), kSaveWarningTitle,
                             QStringLiteral("The sketch could not be saved: %1").arg(why), QMessageBox::Ok);
        return;
      }
      self->SaveProjectAt(QString(), whenSaved);
    });
    return;
  }
  SaveProjectAt(QString(), std::move(whenSaved));
}

void ProjectLifeFamily::SaveTabsBehind(int back, QList<int> tried, std::function<void(bool whole)> done) {
  DocumentsFamily& docs = window.docs();
  int next = -1;
  QStringList left;
  for (int tab : docs.UnsavedTabsBehind()) {
    if (tried.contains(docs.documents.at(tab - 1).id)) continue;
    if (next < 0) next = tab;
    if (docs.documentTabs) left << docs.documentTabs->ShownTitle(tab);
  }
  if (next < 0) {
    // The person goes on where they pressed Save.
    const int tab = back == 0 ? 0 : docs.TabOfDocument(back);
    QString why;
    if (tab >= 0 && tab != docs.CurrentDocument() && !docs.SwitchToDocument(tab, why))
      window.SayRefused(QStringLiteral("Going back to the tab Save began on"), why);
    if (!tried.isEmpty()) NameOpenInTheFile(std::exchange(openSaveBeganOn, QString()));
    if (done) done(true);
    return;
  }
  // Bringing a tab forward finishes the sketch on screen, which is the person's to finish.
  if (window.sketch().SketchOpen()) {
    window.SayEngine(QStringLiteral("Not saved while a sketch is open: %1. Finish or discard the sketch, then "
                                    "Save again.")
                         .arg(left.join(QStringLiteral(", "))),
                     true);
    return;
  }
  const QString title = left.value(0);
  // Each part brought forward names itself open as it is written; the project keeps the
  // one Save began on.
  if (tried.isEmpty()) openSaveBeganOn = window.project().shownItemKey;
  tried << docs.documents.at(next - 1).id;
  QString why;
  if (!docs.SwitchToDocument(next, why)) {
    QMessageBox::warning(&window.Host(), kSaveWarningTitle, QStringLiteral("%1 was not saved: %2").arg(title, why),
                         QMessageBox::Ok);
    return;
  }
  const QPointer<ProjectLifeFamily> self(this);
  SaveFrontPart([self, back, tried, done](bool whole) {
    if (!self) return;
    // A part kept as a solid only is said when it is written; the rest are written all
    // the same, and what waits hears that not all was whole.
    std::function<void(bool)> then = done;
    if (!whole && done) then = [done](bool) { done(false); };
    self->SaveTabsBehind(back, tried, then);
  });
}

void ProjectLifeFamily::NameOpenInTheFile(const QString& key) {
  ProjectFamily& project = window.project();
  project.shownItemKey = key;
  // Only a file that holds the rest as the window does is written again for it: what is
  // unsaved stays the person's to save or leave.
  if (project.unsaved || project.workingSet.path.isEmpty() || project.workingSet.open == key) return;
  project.workingSet.open = key;
  QString why;
  if (!project.workingSet.Write(project.workingSet.path, window.ShellSays(), why))
    window.SayRefused(QStringLiteral("Naming the open part in the project file"), why);
}

void ProjectLifeFamily::WriteThePartsThenLeave() {
  if (!ProjectLifeEditorWritten(window)) return;
  const QPointer<ProjectLifeFamily> self(this);
  const auto finish = [self](bool whole) {
    if (!self) return;
    const std::function<void()> leave = std::exchange(self->leaveWaiting, {});
    if (!leave) return;
    if (!whole) {
      self->window.SayEngine(
          QStringLiteral("The other project was not opened: a part was saved as a solid only, "
                         "and its history is in no file yet"),
          true);
      return;
    }
    self->leaveAsAnswered = true;
    leave();
    if (self) self->leaveAsAnswered = false;
  };
  const OpenDocument* front = window.docs().DocumentInFront();
  const int back = front ? front->id : 0;
  if (!front && !window.project().unsaved) {
    SaveTabsBehind(back, {}, finish);
    return;
  }
  SaveFrontPart([self, back, finish](bool whole) {
    if (!self) return;
    self->SaveTabsBehind(back, {}, [finish, whole](bool rest) { finish(whole && rest); });
  });
}

void ProjectLifeFamily::SaveProjectAsDialog(std::function<void(bool whole)> whenSaved) {
  const QString path = window.project().AskSaveProjectPath();
  if (path.isEmpty()) {
    // No project is written now: the spec written before is not said with one later.
    editorSavedFirst.clear();
    return;
  }
  // The save behind File > Save waits for the part, or writes it first, as this one must.
  SaveProjectAt(path, std::move(whenSaved));
}

void ProjectLifeFamily::ForgetOwnAutosave() {
  Preferences::The()->ForgetAutosave(QCoreApplication::applicationPid());
}

bool ProjectLifeFamily::KeepWorkFirst(std::function<void(bool whole)> onceSaved,
                                      std::function<void()> leaveOnceWritten) {
  // The leaving that waited for its Save: every part it named is in a file and listed,
  // so the tabs go without asking, and none is written again after the project is left.
  if (std::exchange(leaveAsAnswered, false)) {
    tabsOnLeaving = TabsOnLeaving::Discard;
    return true;
  }
  leaveWaiting = {};
  // A way out that goes on after its Save keeps the tab it began on; one begun anew,
  // after another stopped, begins on the tab in front now.
  if (onceSaved) {
    if (!std::exchange(wayOutGoesOn, false)) {
      openTheWayOutBeganOn.clear();
      keptAsTheWayOutBegan = false;
    }
    const QPointer<ProjectLifeFamily> self(this);
    onceSaved = [self, asked = std::move(onceSaved)](bool whole) {
      if (self) self->wayOutGoesOn = whole;
      asked(whole);
    };
  }
  // The way out (the one asker that goes on once saved) closes no tab one by one, as
  // opening another project does: a part behind the tab in front whose edits no file
  // holds is asked about here. It comes to the front when the front has nothing to
  // write, so that Save writes it; the others are asked about after each Save.
  if (onceSaved && !window.docs().UnsavedTabsBehind().isEmpty() && !window.project().unsaved &&
      !window.docs().FrontPartUnwritten() && window.sketch().SketchPiecesUnwritten() == 0 &&
      !(window.TheSpecEditor() && window.TheSpecEditor()->dirty)) {
    // The project left names the tab the way out began on as open, not the last it wrote.
    if (openTheWayOutBeganOn.isEmpty()) openTheWayOutBeganOn = window.project().shownItemKey;
    // The tab in front, and the tab in front in each of the docks' groups, are the ones
    // the person left: kept now, before the tab behind comes forward and brings its own.
    if (!keptAsTheWayOutBegan) {
      if (keepLayoutAsLeft) keepLayoutAsLeft();
      NoteTabsAsLeft();
      keptAsTheWayOutBegan = true;
    }
    QString why;
    if (!window.docs().SwitchToDocument(window.docs().UnsavedTabsBehind().first(), why))
      window.SayRefused(QStringLiteral("Leaving the window"), why);
  }
  tabsOnLeaving = TabsOnLeaving::Ask;
  // One question answers for the parts behind. A tab the project holds is counted with
  // the project, and only the others are named apart, so that no part is said twice.
  // Opening another project writes them all first, as the project's items; the way out
  // asks about each after its Save, so it names every one the project does not list.
  QStringList behind;
  qsizetype behindUnlisted = 0;
  QStringList behindCounted;
  if (window.docs().documentTabs)
    for (int tab : window.docs().UnsavedTabsBehind()) {
      ProjectLifeTabPart held = ProjectLifeTabPartOf(window.docs().documents.at(tab - 1),
                                                     window.project().workingSet, window.ProjectRoot());
      if (onceSaved && held == ProjectLifeTabPart::Unlisted) held = ProjectLifeTabPart::Elsewhere;
      if (held == ProjectLifeTabPart::Unlisted) {
        ++behindUnlisted;
        behindCounted << window.docs().documents.at(tab - 1).partSession.name;
      }
      if (held == ProjectLifeTabPart::Elsewhere) behind << window.docs().documentTabs->ShownTitle(tab);
    }
  const bool tabsBehind = !window.docs().UnsavedTabsBehind().isEmpty();
  // The spec editor's text is work no file holds as much as the project's.
  const bool editorDirty = window.TheSpecEditor() && window.TheSpecEditor()->dirty;
  // So is a part in hand whose file does not hold it as it stands, a part drawn here
  // that no file holds yet above all.
  const bool handUnwritten = window.HandUnwritten();
  // And the sketch on screen, until Save Sketch has written it, and the finished one
  // kept for the next extrusion, until a file holds it.
  const int sketchPieces = window.sketch().SketchPiecesUnwritten();
  const int keptPieces = window.sketch().KeptPiecesUnwritten();
  // The part in front is asked what its tab's mark is asked, so that the question comes
  // exactly when the mark says unsaved work.
  // A part New Part began is one the person asked for, empty or not.
  const QStringList newParts = NewPartsUnwritten();
  if (!window.project().unsaved && !editorDirty && !window.docs().FrontPartUnwritten() && sketchPieces == 0 &&
      !tabsBehind && newParts.isEmpty()) {
    if (onceSaved && !openTheWayOutBeganOn.isEmpty())
      NameOpenInTheFile(std::exchange(openTheWayOutBeganOn, QString()));
    return true;
  }
  const qsizetype items = ItemsHeld() + behindUnlisted;
  // The actions are the ones Edit > Undo can take back, so that the count agrees with the
  // Edit menu: a history act is one of them once a step stands for it.
  window.steps().FollowFront();
  const qsizetype acts = window.steps().UndoableSteps();
  if (window.NobodyHere()) {
    std::fprintf(
        stderr,
        "nothing was written on the way out: %d item(s) and %d act(s) in this window are in no file. Only a "
        "person at the window can answer that.\n",
        int(items), int(acts));
    std::fflush(stderr);
    return true;
  }
  // A project folder with no file yet is asked a file for, as File > Save asks: the
  // folder alone names none.
  const QString file = window.project().workingSet.path;
  const QString where =
      file.isEmpty()
          ? QStringLiteral("Saving will ask where to put a project file, because none has been chosen yet.")
          // The folder is said whole (the home folder as "~"): its last name alone leaves
          // the person guessing which of their folders of that name it is.
          : QStringLiteral("Saving writes %1, in %2.")
                .arg(QFileInfo(file).fileName(), FolderForPerson(QFileInfo(file).absolutePath()));
  // Save writes the sketch as a sketch, so that leaving the window never takes it along,
  // and never turns it into a part nobody made.
  // Each sentence says what its sketch holds, in lines, arcs and circles.
  QString sketchVerb;
  const QString sketchSaid = sketchPieces > 0 && window.Viewport()
                                 ? ProjectLifePiecesSaid(window.Viewport()->SketchNow(), sketchVerb)
                                 : QString();
  const QString sketchLine =
      sketchSaid.isEmpty()
          ? QString()
          : QStringLiteral(
                "\nThe sketch on screen holds %1 that %2 not saved. Save writes it first, as a sketch in "
                "the project.")
                .arg(sketchSaid, sketchVerb);
  QString keptVerb;
  const QString keptSaid = keptPieces > 0 && window.Viewport()
                               ? ProjectLifePiecesSaid(window.Viewport()->FinishedSketch(), keptVerb)
                               : QString();
  const QString keptLine =
      keptSaid.isEmpty()
          ? QString()
          : QStringLiteral(
                "\nThe finished sketch %1 holds %2 that %3 not saved. Save writes it first, as a sketch "
                "in the project.")
                .arg(window.sketch().NameASaveWrites(window.sketch().keptProfileName), keptSaid, keptVerb);
  const QString editorLine =
      editorDirty ? QStringLiteral(
                        "\nThe spec editor holds changes to %1 that are not on disk; Save writes them too.")
                        .arg(QFileInfo(window.TheSpecEditor()->path).fileName())
                  : QString();
  // A part opened from a file is no drawing that no file holds: what is unwritten is its
  // edits since.
  const QString handLine =
      window.HandDrawnUnwritten()
          ? QStringLiteral(
                "\n%1 is drawn in this window and no file holds it yet; Save writes it into the project.")
                .arg(window.PartInHand().name)
      : handUnwritten && !window.PartInHand().specFile.isEmpty()
          ? QStringLiteral("\n%1 has edits that %2 does not hold yet; Save writes them.")
                .arg(window.PartInHand().name, QFileInfo(window.PartInHand().specFile).fileName())
          : QString();
  // A part's edits are written through to its files as they are made, so no line above
  // says them: the question names each part whose spec holds other than the last save
  // left it, less the ones named above or below as no file holding them.
  const QString handNamed = handLine.isEmpty() ? QString() : window.PartInHand().name;
  QStringList partsChanged = window.project().PartsChanged();
  partsChanged.removeIf([&handNamed, &newParts, &behind](const QString& part) {
    return part == handNamed || newParts.contains(part) || behind.contains(part);
  });
  // Each is said with what was done to it since the save, in the words of its steps in
  // Edit > Undo; one whose files changed with no step of its own since (an Undo past the
  // save) is only named.
  QString partLine;
  QStringList partsOnlyNamed;
  for (const QString& part : std::as_const(partsChanged)) {
    const QString done = PartEditsSinceSaveSaid(part);
    if (done.isEmpty()) {
      partsOnlyNamed << part;
      continue;
    }
    const bool one = PartStepsSinceSave(part).size() == 1;
    partLine += QStringLiteral("\n%1 changed since the last save: %2; Save keeps the %3.")
                    .arg(part, done, one ? QStringLiteral("change") : QStringLiteral("changes"));
  }
  if (!partsOnlyNamed.isEmpty())
    partLine += QStringLiteral("\n%1 changed since the last save; Save keeps the %2.")
                    .arg(partsOnlyNamed.join(QStringLiteral(", ")),
                         partsOnlyNamed.size() == 1 ? QStringLiteral("change") : QStringLiteral("changes"));
  // A study set up since the last save is written beside its part as it is edited: the
  // question names it, as the title's mark and the part's tab count it, with the edits
  // of its set-up since the save in their Edit > Undo words, as a part's are said.
  // One sentence for each part, both its studies in it where both changed, with their
  // edits in the order they were made.
  struct SetUpsOfAPart {
    QStringList kinds;
    QStringList keys;
  };
  QMap<QString, SetUpsOfAPart> setUpsByPart;
  const QHash<QString, QString> setUps = window.project().SetUpsChanged();
  for (auto each = setUps.cbegin(); each != setUps.cend(); ++each) {
    const bool heat = each.key().endsWith(QLatin1String(".thermalstudy.json"));
    const QString kind = heat ? QStringLiteral("Thermal") : QStringLiteral("Static Stress");
    const QString part = each.value().isEmpty() ? QFileInfo(each.key()).completeBaseName().section(QLatin1Char('.'), 0, 0)
                                                : QFileInfo(each.value()).completeBaseName();
    SetUpsOfAPart& ofPart = setUpsByPart[part];
    if (!ofPart.kinds.contains(kind)) ofPart.kinds << kind;
    const QString key = StepsFamily::SetUpKey(heat, each.value());
    if (!key.isEmpty() && !ofPart.keys.contains(key)) ofPart.keys << key;
  }
  QString studyLine;
  for (auto each = setUpsByPart.begin(); each != setUpsByPart.end(); ++each) {
    const QStringList done = ProjectLifeSetUpEditsSaid(window.steps().SetUpTitlesSinceSave(each->keys));
    studyLine += QLatin1Char('\n') + ProjectLifeSetUpsSaid(each.key(), each->kinds, done);
  }
  // A solve since the last save is in its files already, and asks nothing by itself; but
  // Discard puts the files back as the last save left them, so a result solved since is
  // thrown away with the set-up it answered, and the question says so in those words.
  // A result whose study was set up again after it was solved is kept as what it is: the
  // answer to an earlier set-up, not to the one Save keeps beside it.
  QStringList results;
  QStringList earlierResults;
  const QHash<QString, QString> resultsChanged = window.project().ResultRecordsChanged();
  for (auto each = resultsChanged.cbegin(); each != resultsChanged.cend(); ++each)
    (window.study().ResultOutOfDate(each.key()) ? earlierResults : results) << each.value();
  const auto resultsSaid = [](QStringList named, bool earlier) {
    named.sort();
    named.removeDuplicates();
    if (named.isEmpty()) return QString();
    named.first()[0] = named.first().at(0).toUpper();
    if (named.size() == 1)
      return QStringLiteral("\n%1 was solved since the last save%2; Save keeps it and Discard throws it away.")
          .arg(named.first(), earlier ? QStringLiteral(", of an earlier set-up") : QString());
    return QStringLiteral("\n%1 and %2 were solved since the last save%3; Save keeps them and Discard throws them "
                          "away.")
        .arg(named.mid(0, named.size() - 1).join(QStringLiteral(", ")), named.last(),
             earlier ? QStringLiteral(", of earlier set-ups") : QString());
  };
  const QString resultLine = resultsSaid(results, false) + resultsSaid(earlierResults, true);
  const QString newLine =
      newParts.isEmpty() || !handLine.isEmpty() ? QString()
      : newParts.size() == 1
          ? QStringLiteral("\n%1 is a new part that no file holds yet; Save writes it into the project.")
                .arg(newParts.first())
          : QStringLiteral("\n%1 are new parts that no file holds yet; Save writes them into the project.")
                .arg(newParts.join(QStringLiteral(", ")));
  const QString behindLine =
      behind.isEmpty() ? QString()
      : onceSaved
          ? QStringLiteral("\nOther tabs with edits no file holds: %1. Save asks about each of them next; Discard "
                           "leaves them too.")
                .arg(behind.join(QStringLiteral(", ")))
          : QStringLiteral("\nOther tabs with edits no file holds: %1. Save writes each of them too; Discard "
                           "leaves them too.")
                .arg(behind.join(QStringLiteral(", ")));
  // What the lines above do not say (a drawing made, a program posted, a scan brought
  // in) the acts done since the save say, in the History's own words: the count of the
  // project's items names no act.
  const QString saidChanged = sketchLine + keptLine + editorLine + handLine + partLine + studyLine + resultLine +
                              newLine + behindLine;
  // "Since the last save" needs one: a project file on disk, or the sample as it shipped;
  // of a project never saved the count above says it all.
  const bool savedBefore =
      (!file.isEmpty() && QFileInfo::exists(file)) || !window.samples().currentSampleId.isEmpty();
  qsizetype doneThings = 0;
  const QStringList doneSince =
      savedBefore ? ProjectLifeDoneSaid(ProjectLifeStepsSaid(window.steps().ActsSinceSave()),
                                        window.project().workingSet.items, doneThings)
                  : QStringList();
  const QString doneLine =
      doneSince.isEmpty() ? QString()
                          : QStringLiteral("\nDone since the last save: %1; Save keeps %2.")
                                .arg(ProjectLifeFewSaid(doneSince),
                                     doneThings == 1 ? QStringLiteral("it") : QStringLiteral("them"));
  // Opening a project of another folder closes every tab of this one, whichever answer
  // keeps its work: the question says so before it is answered, not a line after.
  QString tabsLine;
  const auto cleaned = [](const QString& folder) { return QDir::cleanPath(QFileInfo(folder).absoluteFilePath()); };
  if (!onceSaved && !leavingFor.isEmpty() && !window.docs().documents.isEmpty() &&
      (window.ProjectRoot().isEmpty() || cleaned(leavingFor) != cleaned(window.ProjectRoot()))) {
    QStringList tabs;
    // Each by the words on its tab ("dome.obj scan"), which is what the person reads there.
    for (const OpenDocument& document : std::as_const(window.docs().documents))
      tabs << document.TabName();
    const QString last = tabs.takeLast();
    const QString named = tabs.isEmpty() ? last : QStringLiteral("%1 and %2").arg(tabs.join(QStringLiteral(", ")), last);
    tabsLine = QStringLiteral("\nOpening %1 closes this project's %2 %3; Cancel keeps %4 open.")
                   .arg(QDir(leavingFor).dirName(), tabs.isEmpty() ? QStringLiteral("tab") : QStringLiteral("tabs"),
                        named, tabs.isEmpty() ? QStringLiteral("it") : QStringLiteral("them"));
  }
  // The Assistant is named only when the person gave it something since the project was
  // opened or saved (a question written, a conversation, sources chosen), not for what
  // was read back from the project file and left as it was.
  const AssistPage* assist = TheAssistPage();
  const QString assistLine =
      assist && assist->HasWork() && assistEditedSinceKept
          ? QStringLiteral("\nThe Assistant conversation and the sources chosen for it will also be saved.")
          : QString();
  QStringList kinds = ItemKindsHeld();
  for (qsizetype n = 0; n < behindUnlisted; ++n) kinds << QStringLiteral("part");
  // A new part is the project's whichever tab is in front: with Home in front no part is
  // in hand to count it, and an empty one has no edits to count it among the tabs behind.
  for (const QString& part : newParts)
    if (part != window.PartInHand().name && !behindCounted.contains(part)) kinds << QStringLiteral("part");
  QList<ProjectItem> named;
  for (const ProjectItem& item : std::as_const(window.project().workingSet.items)) {
    if (ProjectFamily::OpenedOnly(item)) continue;
    if (ProjectLifeSketchOfAPart(item, window.project().workingSet.items)) {
      kinds.removeOne(item.kind);
      continue;
    }
    named << item;
  }
  ProjectLifeEachFileOnce(kinds, named,
                          window.ProjectRoot().isEmpty() ? window.project().workingSet.Directory() : window.ProjectRoot());
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Unsaved Work"),
                  QStringLiteral("Unsaved work in this window"),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, &window.Host());
  box.setObjectName(QStringLiteral("UnsavedWorkBox"));
  box.setTextFormat(Qt::PlainText);
  // No count of changes is said: what Undo can take back is neither what a save writes
  // nor what is lost (after an Undo, only Redo brings the change back), and the lines
  // below name each thing a save would write.
  box.setInformativeText(
      QStringLiteral("%1 in this project.\n%2")
          .arg(ProjectLifeItemsSaid(kinds, named),
               where + saidChanged + doneLine + assistLine + tabsLine));
  HoldToReadableLines(box);
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  const int answer = box.exec();
  // Left as it stands, or not left: the tab in front is the one open.
  if (answer != QMessageBox::Save) {
    openTheWayOutBeganOn.clear();
    keptAsTheWayOutBegan = false;
  }
  if (answer == QMessageBox::Discard) {
    // The part's edits were written through to its files as they were made: an answer
    // that they are not kept leaves those files as the last save did.
    const QString notPutBack = window.project().PutBackAsSaved();
    if (!notPutBack.isEmpty()) window.SayEngine(notPutBack, true);
    window.project().NoteSavedPoint();
    if (!onceSaved) tabsOnLeaving = TabsOnLeaving::Discard;
    return true;
  }
  if (answer != QMessageBox::Save) return false;
  if (!onceSaved) tabsOnLeaving = TabsOnLeaving::Save;
  // A part written after the project is left would be listed in the next one, with a
  // path out of its folder, and never in its own: every part is written first, each as
  // an item of this project, and the leaving waits for them.
  if (!onceSaved && leaveOnceWritten &&
      (sketchPieces > 0 || keptPieces > 0 || handUnwritten || PartOnItsWay() || tabsBehind)) {
    tabsOnLeaving = TabsOnLeaving::Ask;
    leavingOnceWritten = true;
    leaveWaiting = std::move(leaveOnceWritten);
    WriteThePartsThenLeave();
    return false;
  }
  if (sketchPieces > 0 || keptPieces > 0) {
    // The sketches are written through the engine, whose answers add them to the project:
    // the rest is saved once those answers are in, and what was asked goes ahead only then.
    const QPointer<ProjectLifeFamily> self(this);
    window.sketch().SaveSketchesUnwritten([self, onceSaved](bool written, const QString& why) {
      if (!self) return;
      if (!written) {
        QMessageBox::warning(&self->window.Host(), kSaveWarningTitle,
                             QStringLiteral("The sketch could not be saved: %1").arg(why),
                             QMessageBox::Ok);
        return;
      }
      if (self->SaveWorkBeforeLeaving(onceSaved) && onceSaved) onceSaved(true);
    });
    return false;
  }
  if (!SaveWorkBeforeLeaving(onceSaved)) return false;
  // The way out asks about the parts behind after its Save, as its question says: it
  // goes on to them, and the window closes only once none is left unsaved.
  if (onceSaved && !window.docs().UnsavedTabsBehind().isEmpty()) {
    onceSaved(true);
    return false;
  }
  return true;
}

bool ProjectLifeFamily::SaveWorkBeforeLeaving(std::function<void(bool whole)> onceSaved) {
  if (!ProjectLifeEditorWritten(window)) return false;
  if (window.HandUnwritten() || PartOnItsWay()) {
    // The part is written first and the project naming it after, which takes the
    // engine's answer (or waits for the part being written now): what was asked goes
    // ahead only once both hold the part whole.
    QString target = window.project().workingSet.path;
    if (target.isEmpty()) target = window.project().AskSaveProjectPath();
    if (!target.isEmpty()) SaveProjectAt(target, std::move(onceSaved));
    return false;
  }
  if (!window.project().unsaved && NewPartsUnwritten().isEmpty()) return true;
  if (!window.project().workingSet.path.isEmpty()) {
    QString reason;
    if (SaveProject(reason)) return true;
    QMessageBox::warning(&window.Host(), kSaveWarningTitle, reason, QMessageBox::Ok);
    return false;
  }
  SaveProjectAsDialog();
  return !window.project().unsaved && NewPartsUnwritten().isEmpty();
}

qsizetype ProjectLifeFamily::ItemsHeld() { return ItemKindsHeld().size(); }

QString ProjectLifeFamily::ListedSaid() const {
  // Counted as the question counts them: a result listed for its tab alone and the sketch
  // a part is extruded from are no things of their own, and one file is one thing.
  const QList<ProjectItem>& listed = window.project().workingSet.items;
  QStringList kinds;
  QList<ProjectItem> named;
  for (const ProjectItem& item : listed) {
    if (ProjectFamily::OpenedOnly(item) || ProjectLifeSketchOfAPart(item, listed)) continue;
    kinds << item.kind;
    named << item;
  }
  ProjectLifeEachFileOnce(kinds, named,
                          window.ProjectRoot().isEmpty() ? window.project().workingSet.Directory() : window.ProjectRoot());
  return ProjectLifeItemsSaid(kinds, named);
}

QStringList ProjectLifeFamily::ItemKindsHeld() {
  const QList<ProjectItem>& listed = window.project().workingSet.items;
  QStringList kinds;
  emptyHandUnlisted = false;
  // A study result listed for its tab alone is no work the question asks about.
  for (const ProjectItem& item : listed)
    if (!ProjectFamily::OpenedOnly(item)) kinds << item.kind;
  // The part open in the project's folder is the project's before any save lists it: the
  // empty part New Part or Getting Started added, or one drawn here.
  const EngineSession* session = window.Session();
  const PartOnSession& hand = window.PartInHand();
  const QString root = window.ProjectRoot();
  if (!session || !session->alive || hand.name.isEmpty() || root.isEmpty() ||
      QDir::cleanPath(hand.folder) != QDir::cleanPath(root))
    return kinds;
  const QString handFile =
      hand.specFile.isEmpty() ? QString() : QDir::cleanPath(QDir(root).absoluteFilePath(hand.specFile));
  for (const ProjectItem& item : listed) {
    if (item.name == hand.name) return kinds;
    for (const QString& path : {item.path, item.spec, item.solid})
      if (!handFile.isEmpty() && !path.isEmpty() &&
          QDir::cleanPath(QDir(root).absoluteFilePath(path)) == handFile)
        return kinds;
  }
  // Only a part a save writes is counted: one New Part began, one holding a body or a
  // sketch. The empty part Getting Started opens is kept once it holds one, as it says.
  const bool kept = hand.begunNew || hand.fileHoldsBody || !hand.sketches.isEmpty() || !hand.specFile.isEmpty() ||
                    !hand.spec.value(QLatin1String("solid")).toObject().isEmpty() ||
                    window.sketch().SketchPiecesUnwritten() > 0 || window.sketch().KeptPiecesUnwritten() > 0;
  if (kept) kinds << QStringLiteral("part");
  else emptyHandUnlisted = true;
  return kinds;
}
