/*
 * Keeps the person's preferences in an ini file and carries them into the running program. Most
 * getters read the store at each call and force what they find into the allowed range, so a file
 * edited by hand cannot bring in a wild value. Setters usually compare with the getter, write,
 * sync, apply the value where the process uses it (Figures, the environment) and then emit Changed
 * with the group's name. The view look is the exception: it is held in a member that ReadLook
 * refills. Notes about autosaves, keyed by process id, share the same store.
 */
#include "common/KeptFile.h"
#include "common/Preferences.h"

#include "common/Figures.h"
#include "common/SettingsLock.h"
#include "common/Samples.h"
#include "common/Navigation.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

#include <signal.h>
#include <sys/types.h>

namespace {

const QString kAutosaveSuffix = QStringLiteral(".keskproj.autosave.json");
// Carries its slash, so it can be put before a variable's name, and its length cuts that name out
// of a full key.
const QString kEngines = QStringLiteral("engines/");
const QString kRecent = QStringLiteral("files/recent");

// The variables through which the engine takes a program's path. Only these may be
// set from an imported file: a file from elsewhere must not steer other KESK_
// variables (data folder, privacy, keys) of every engine child.
const QStringList kProgramVariables = {QStringLiteral("KESK_FREECAD"), QStringLiteral("KESK_BLENDER")};

// KESK_PREFERENCES is read once, at the first call; changing it later has no effect. The object is
// never deleted, so it can still be used while other statics are torn down.
QSettings* SharedStore() {
  static QSettings* const store = [] {
    const QString chosen = qEnvironmentVariable("KESK_PREFERENCES");
    if (!chosen.isEmpty()) return new QSettings(chosen, QSettings::IniFormat);
    return new QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kesk"),
                         QStringLiteral("KeskPreferences"));
  }();
  return store;
}

// A missing value turns into an empty text, which is no valid colour, so callers need not pass a
// default to the store.
QColor ColourOr(const QVariant& value, const QColor& fallback) {
  const QColor colour = QColor::fromString(value.toString());
  return colour.isValid() ? colour : fallback;
}

// A project is known by its cleaned absolute path, so that one folder written two ways
// (a trailing separator, a "." segment) keeps one set of settings.
QString ProjectFolderOf(const QString& project) {
  if (project.isEmpty()) return project;
  return QDir::cleanPath(QFileInfo(project).absoluteFilePath());
}

// The path is hashed because its own slashes would be read by QSettings as nested groups. The same
// folder must therefore be spelled the same way each time, which ProjectFolderOf sees to.
QString ProjectKey(const QString& folder, const QString& leaf) {
  const QByteArray digest = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex();
  return QStringLiteral("ai/projects/%1/%2").arg(QString::fromLatin1(digest), leaf);
}

// An unknown level must never let prompts leave the machine.
QString KnownLevel(const QString& level) {
  if (level == QLatin1String("public") || level == QLatin1String("any")) return level;
  return QStringLiteral("local");
}

// Sets reason only when it returns false. The file is looked at now; it may still be gone when the
// engine runs it.
bool ProgramPathUsable(const QString& path, QString& reason) {
  if (QDir::isRelativePath(path)) {
    reason = QStringLiteral(
        "the path has to be absolute, because the engine runs in the project's folder, not this one");
    return false;
  }
  const QFileInfo info(path);
  if (!info.exists()) {
    reason = QStringLiteral("there is no file at %1").arg(QDir::toNativeSeparators(path));
    return false;
  }
  if (!info.isFile() || !info.isExecutable()) {
    reason = QStringLiteral("%1 is not a program this machine can run").arg(QDir::toNativeSeparators(path));
    return false;
  }
  return true;
}

QString NotAVariable(const QString& variable) {
  return QStringLiteral("%1 is not a variable the engine reads for a program").arg(variable);
}

// Whether another process with that id is running; ids that cannot be a process are not.
bool ProcessAlive(qint64 id) {
  // Zero and negative ids address process groups in kill, and one too large for pid_t would turn
  // into another id in the cast.
  if (id <= 0 || id > std::numeric_limits<pid_t>::max()) return false;
  // Signal 0 delivers nothing and only tests the id. EPERM means the process exists but belongs to
  // someone else, so it counts as alive.
  return ::kill(pid_t(id), 0) == 0 || errno == EPERM;
}

// Qt writes a group called "general" as [%General] and reads that back as "General",
// so the group is kept under the spelling that survives a restart; the file holds the
// same text either way.
QString StoreGroup(const QString& group) {
  return group == QLatin1String("general") ? QStringLiteral("General") : group;
}

// The way back from StoreGroup: "General/developerTools" gives "general" and "units/system" gives
// "units". A key without a slash comes back whole.
QString SharedGroupOf(const QString& key) {
  const QString group = key.section(QLatin1Char('/'), 0, 0);
  return group == QLatin1String("General") ? QStringLiteral("general") : group;
}

// Drops from the end, which in the recent list is where the oldest entries are.
QStringList Cut(QStringList list, int count) {
  while (list.size() > count) list.removeLast();
  return list;
}

}  // namespace

// ---- the view look ----

ViewLook ViewLook::Defaults() {
  // ReadLook falls back on these values one by one, so each field it reads needs a usable value
  // here.
  ViewLook d;
  d.gradient = true;
  d.top = QColor(0x2f, 0x2f, 0x2f);
  d.bottom = QColor(0x15, 0x15, 0x15);
  d.edge = QColor(0x20, 0x23, 0x26);
  d.edgeWidth = 1.25f;
  d.selected = QColor(0x00, 0x70, 0xe0);
  d.preselected = QColor(0x8d, 0x9e, 0xcb);
  d.node = QColor(0x00, 0x70, 0xe0);
  d.samples = 4;
  d.scale = {{QStringLiteral("stress"), QStringLiteral("engineering")},
             {QStringLiteral("displacement"), QStringLiteral("engineering")},
             {QStringLiteral("strain"), QStringLiteral("engineering")},
             {QStringLiteral("temperature"), QStringLiteral("warm")}};
  return d;
}

// ReadLook and SetLook go through this list. A kind added here also needs an entry in the scale
// map of Defaults, or its fallback is an empty name.
const QStringList& ViewLook::FieldKinds() {
  static const QStringList kinds = {QStringLiteral("stress"), QStringLiteral("displacement"),
                                    QStringLiteral("strain"), QStringLiteral("temperature")};
  return kinds;
}

// Goes by the path's text alone. For ".../Kesk Samples/beam/x.json" the folder is "beam" and the
// one above it "Kesk Samples", so the entry stays only while a sample with the id "beam" is shown.
// Other paths are always offered, whether or not the file exists.
bool RecentStillOffered(const QString& path, const QStringList& shownSampleIds) {
  const QString holder = QFileInfo(path).path();
  const QString folder = QFileInfo(holder).fileName();
  const QString above = QFileInfo(QFileInfo(holder).path()).fileName();
  if (above == QLatin1String("Kesk Samples")) return shownSampleIds.contains(folder);
  return true;
}

// ---- the object and its store ----

Preferences::Preferences(QSettings* own) : separateStore(own) {
  ReadLook();
  ApplyUnits();
  ApplyEngines();
}

Preferences::~Preferences() = default;

Preferences* Preferences::The() {
  static Preferences one(nullptr);
  return &one;
}

std::unique_ptr<Preferences> Preferences::OpenSeparate(const QString& iniFile) {
  return std::unique_ptr<Preferences>(new Preferences(new QSettings(iniFile, QSettings::IniFormat)));
}

QSettings& Preferences::Store() const {
  return separateStore ? *separateStore : *SharedStore();
}

QString Preferences::StoreFile() const {
  return Store().fileName();
}

void Preferences::SyncStore() const {
  // The store is written after every save and autosave of any window: a lock left by
  // a window that was killed meanwhile must not hold this one up.
  ClearDeadSettingsLock(Store().fileName());
  KeptFile::SyncSettings(Store());
}

// Writes one value and syncs at once. Methods that change several keys call setValue themselves
// and sync once at the end.
void Preferences::Save(const QString& key, const QVariant& value) {
  Store().setValue(key, value);
  SyncStore();
}

// ---- units ----

QString Preferences::UnitSystem() const {
  const QString system = Store().value(QStringLiteral("units/system"), QStringLiteral("mm")).toString();
  if (system == QLatin1String("m") || system == QLatin1String("in")) return system;
  return QStringLiteral("mm");
}

bool Preferences::SetUnitSystem(const QString& system, QString& reason) {
  if (system != QLatin1String("mm") && system != QLatin1String("m") && system != QLatin1String("in")) {
    reason = QStringLiteral("there is no unit system called %1; this window has mm, m and in").arg(system);
    return false;
  }
  // The comparison is with the cleaned value: a store holding an unknown system already counts as
  // "mm", and choosing "mm" then writes nothing.
  if (system == UnitSystem()) return true;
  Save(QStringLiteral("units/system"), system);
  // Applied before the signal, so that whoever redraws on Changed already formats with the new
  // units.
  ApplyUnits();
  emit Changed(QStringLiteral("units"));
  return true;
}

int Preferences::Decimals() const {
  const int decimals = Store().value(QStringLiteral("units/decimals"), -1).toInt();
  // The range runs from -1, also the default when nothing is stored, to 6.
  return std::clamp(decimals, -1, 6);
}

void Preferences::SetDecimals(int decimals) {
  decimals = std::clamp(decimals, -1, 6);
  if (decimals == Decimals()) return;
  Save(QStringLiteral("units/decimals"), decimals);
  ApplyUnits();
  emit Changed(QStringLiteral("units"));
}

// Figures::Now hands out a reference, so the assignments below change the setting that figures are
// formatted with.
void Preferences::ApplyUnits() {
  const QString system = UnitSystem();
  Figures::Setting& now = Figures::Now();
  if (system == QLatin1String("m"))
    now.system = Figures::System::Metres;
  else if (system == QLatin1String("in"))
    now.system = Figures::System::Inches;
  else
    now.system = Figures::System::Millimetres;
  now.decimals = Decimals();
}

// ---- navigation ----

namespace {

float ZoomSpeedWithin(float speed) {
  // Written as a negation because NaN fails every comparison: it lands here as well instead of
  // passing through.
  if (!(speed >= 0.25f)) return 0.25f;  // also a stored text that reads as no number
  return std::min(speed, 4.0f);
}

QString ZoomChoiceOf(const QString& choice) {
  if (choice == QLatin1String("on") || choice == QLatin1String("off")) return choice;
  return QStringLiteral("style");
}

}  // namespace

float Preferences::ZoomSpeed() const {
  return ZoomSpeedWithin(Store().value(QStringLiteral("navigation/zoomSpeed"), 1.0).toFloat());
}

void Preferences::SetZoomSpeed(float speed) {
  speed = ZoomSpeedWithin(speed);
  // Compared with a tolerance, as the speed goes through a double and a text on its way to the
  // store and back.
  if (std::fabs(speed - ZoomSpeed()) < 0.0001f) return;
  Save(QStringLiteral("navigation/zoomSpeed"), double(speed));
  emit Changed(QStringLiteral("navigation"));
}

bool Preferences::InvertZoom() const {
  return Store().value(QStringLiteral("navigation/invertZoom"), false).toBool();
}

void Preferences::SetInvertZoom(bool invert) {
  if (invert == InvertZoom()) return;
  Save(QStringLiteral("navigation/invertZoom"), invert);
  emit Changed(QStringLiteral("navigation"));
}

QString Preferences::ZoomAtCursorChoice() const {
  return ZoomChoiceOf(
      Store().value(QStringLiteral("navigation/zoomAtCursor"), QStringLiteral("style")).toString());
}

void Preferences::SetZoomAtCursorChoice(const QString& choice) {
  const QString normal = ZoomChoiceOf(choice);
  if (normal == ZoomAtCursorChoice()) return;
  Save(QStringLiteral("navigation/zoomAtCursor"), normal);
  emit Changed(QStringLiteral("navigation"));
}

// "on" and "off" overrule the navigation style; the remaining choice, "style", passes the caller's
// value through.
bool Preferences::ZoomAtCursor(bool styleSays) const {
  const QString choice = ZoomAtCursorChoice();
  if (choice == QLatin1String("on")) return true;
  if (choice == QLatin1String("off")) return false;
  return styleSays;
}

// ---- files ----

bool Preferences::Autosave() const {
  return Store().value(QStringLiteral("files/autosave"), true).toBool();
}

void Preferences::SetAutosave(bool on) {
  if (on == Autosave()) return;
  Save(QStringLiteral("files/autosave"), on);
  emit Changed(QStringLiteral("files"));
}

int Preferences::AutosaveMinutes() const {
  // Text that is no number reads as 0 and so becomes 1 minute, not the default of 10, which
  // applies when the key is missing.
  return std::clamp(Store().value(QStringLiteral("files/autosaveMinutes"), 10).toInt(), 1, 120);
}

void Preferences::SetAutosaveMinutes(int minutes) {
  minutes = std::clamp(minutes, 1, 120);
  if (minutes == AutosaveMinutes()) return;
  Save(QStringLiteral("files/autosaveMinutes"), minutes);
  emit Changed(QStringLiteral("files"));
}

QString Preferences::ProjectFolder() const {
  return Store().value(QStringLiteral("files/projectFolder")).toString();
}

// The default is worked out at each call and not stored, so ProjectFolder still tells that none
// was chosen.
QString Preferences::ProjectFolderOrDefault() const {
  const QString set = ProjectFolder();
  return set.isEmpty() ? QDir::home().filePath(QStringLiteral("Documents/Kesk Projects")) : set;
}

void Preferences::SetProjectFolder(const QString& folder) {
  QString cleaned = folder.trimmed();
  if (!cleaned.isEmpty()) cleaned = QDir::cleanPath(cleaned);
  if (cleaned == ProjectFolder()) return;
  // An empty folder removes the key, which brings the default back, instead of storing an empty
  // path.
  if (cleaned.isEmpty()) {
    Store().remove(QStringLiteral("files/projectFolder"));
    SyncStore();
  } else {
    Save(QStringLiteral("files/projectFolder"), cleaned);
  }
  emit Changed(QStringLiteral("files"));
}

// ---- ai ----

bool Preferences::AssistantControl() const {
  return Store().value(QStringLiteral("ai/assistantControl"), false).toBool();
}

void Preferences::SetAssistantControl(bool on) {
  if (on == AssistantControl()) return;
  Save(QStringLiteral("ai/assistantControl"), on);
  emit Changed(QStringLiteral("ai"));
}

bool Preferences::AiSetupDone() const {
  return Store().value(QStringLiteral("ai/setupDone"), false).toBool();
}

// Emits no Changed, unlike its neighbours; a view that shows this has to ask again.
void Preferences::SetAiSetupDone(bool done) {
  Save(QStringLiteral("ai/setupDone"), done);
}

// A project without a setting of its own takes that of the nearest enclosing folder
// that has one, so a spec opened from a project's subfolder keeps the project's privacy.
QVariant Preferences::ProjectValue(const QString& project, const QString& leaf,
                                   const QVariant& fallback) const {
  QString folder = ProjectFolderOf(project);
  // Without a project there is no folder to climb from, so the key made from the empty text is the
  // only one tried.
  if (folder.isEmpty()) return Store().value(ProjectKey(folder, leaf), fallback);
  // For /w/part/sub the keys of /w/part/sub, /w/part, /w and / are tried in turn, and the first
  // one present wins, even over a different value further up.
  for (;;) {
    const QString key = ProjectKey(folder, leaf);
    if (Store().contains(key)) return Store().value(key);
    const QString up = QFileInfo(folder).path();
    // The parent of the root is the root itself; without this test the loop would not end.
    if (up == folder) return fallback;
    folder = up;
  }
}

// A project's own level, found by climbing its folders, beats the general one in either direction.
// An unknown text at either place counts as "local".
QString Preferences::AiPrivacy(const QString& project) const {
  const QString general =
      KnownLevel(Store().value(QStringLiteral("ai/privacy"), QStringLiteral("local")).toString());
  if (project.isEmpty()) return general;
  // The invalid variant marks that no folder had a setting, which a text as fallback could not
  // show.
  const QVariant own = ProjectValue(project, QStringLiteral("privacy"), QVariant());
  return own.isValid() ? KnownLevel(own.toString()) : general;
}

// The level is stored as given; AiPrivacy brings it down to a known one when reading. The key is
// that of the folder itself, so folders below it without a setting follow.
void Preferences::SetAiPrivacy(const QString& level, const QString& project) {
  if (project.isEmpty())
    Save(QStringLiteral("ai/privacy"), level);
  else
    Save(ProjectKey(ProjectFolderOf(project), QStringLiteral("privacy")), level);
  emit Changed(QStringLiteral("ai"));
}

bool Preferences::AiProjectConfidential(const QString& project) const {
  return ProjectValue(project, QStringLiteral("confidential"), false).toBool();
}

void Preferences::SetAiProjectConfidential(const QString& project, bool confidential) {
  Save(ProjectKey(ProjectFolderOf(project), QStringLiteral("confidential")), confidential);
  emit Changed(QStringLiteral("ai"));
}

// "local" keeps prompts here in every case. "public" does so just for a project marked
// confidential, and "any" does not, whatever the mark says.
bool Preferences::AiPromptsStayHere(const QString& project) const {
  const QString level = AiPrivacy(project);
  if (level == QLatin1String("local")) return true;
  if (level == QLatin1String("public") && !project.isEmpty()) return AiProjectConfidential(project);
  return false;
}

// ---- general and engines ----

bool Preferences::DeveloperTools() const {
  // The key is written with the capital that StoreGroup gives, while Changed announces the group
  // as "general".
  return Store().value(QStringLiteral("General/developerTools"), false).toBool();
}

void Preferences::SetDeveloperTools(bool on) {
  if (on == DeveloperTools()) return;
  Save(QStringLiteral("General/developerTools"), on);
  emit Changed(QStringLiteral("general"));
}

// On until the person turns it off: the tooltip is where one learns a command's shortcut
// and the name macros and the model's hand know it by.
bool Preferences::CommandInTooltips() const {
  return Store().value(QStringLiteral("General/commandInTooltips"), true).toBool();
}

// Stored without a signal; the value is seen when the getter is next called.
void Preferences::SetCommandInTooltips(bool on) {
  Save(QStringLiteral("General/commandInTooltips"), on);
}

int Preferences::SolverTimeLimitSeconds() const {
  return std::clamp(Store().value(QStringLiteral("engines/solverTimeLimit"), 900).toInt(), 10, 7200);
}

void Preferences::SetSolverTimeLimitSeconds(int seconds) {
  seconds = std::clamp(seconds, 10, 7200);
  if (seconds == SolverTimeLimitSeconds()) return;
  Save(QStringLiteral("engines/solverTimeLimit"), seconds);
  emit Changed(QStringLiteral("engines"));
}

// ---- recent projects ----

QStringList Preferences::Recent() const {
  QStringList ids;
  for (const Sample& sample : Samples::Shown()) ids << sample.id;
  QStringList taken;
  for (const QString& entry : Store().value(kRecent).toStringList())
    if (RecentStillOffered(entry, ids)) taken << entry;
  return Cut(taken, RecentCount());
}

void Preferences::NoteRecent(const QString& path) {
  if (path.isEmpty()) return;
  const QString absolute = QFileInfo(path).absoluteFilePath();
  // An autosave opened for recovery is not a project of its own and must not show up among the
  // recent ones.
  if (absolute.endsWith(kAutosaveSuffix)) return;
  QStringList list = Store().value(kRecent).toStringList();
  // Removing first moves a path already listed to the front instead of listing it twice.
  list.removeAll(absolute);
  list.prepend(absolute);
  list = Cut(list, RecentCount());
  // With a count of 0 the cut leaves nothing, and the key goes too rather than holding an empty
  // list.
  if (list.isEmpty())
    Store().remove(kRecent);
  else
    Store().setValue(kRecent, list);
  SyncStore();
  emit Changed(QStringLiteral("recent"));
}

int Preferences::RecentCount() const {
  return std::clamp(Store().value(QStringLiteral("files/recentCount"), 4).toInt(), 0, 20);
}

// Lowering the count trims the stored list for good: going from 10 to 4 drops the six oldest, and
// raising it again does not bring them back.
void Preferences::SetRecentCount(int count) {
  count = std::clamp(count, 0, 20);
  if (count == RecentCount()) return;
  Store().setValue(QStringLiteral("files/recentCount"), count);
  const QStringList list = Store().value(kRecent).toStringList();
  if (list.size() > count) {
    if (count == 0)
      Store().remove(kRecent);
    else
      Store().setValue(kRecent, Cut(list, count));
  }
  SyncStore();
  emit Changed(QStringLiteral("files"));
}

void Preferences::ClearRecent() {
  Store().remove(kRecent);
  SyncStore();
  emit Changed(QStringLiteral("recent"));
}

// ---- autosave notes ----

void Preferences::NoteAutosave(const Unfinished& note) {
  const QString group = QStringLiteral("recovery/%1/").arg(note.id);
  Store().setValue(group + QStringLiteral("autosave"), note.autosave);
  Store().setValue(group + QStringLiteral("project"), note.project);
  Store().setValue(group + QStringLiteral("at"), note.at);
  Store().setValue(group + QStringLiteral("items"), note.items);
  if (note.started > 0) Store().setValue(group + QStringLiteral("started"), note.started);
  SyncStore();
}

namespace {

// ".<base name>" + the autosave suffix beside the project file; the base name is the
// file's name less ".keskproj.json", else its complete base name.
QString AutosaveBesideProject(const QString& project) {
  const QFileInfo info(project);
  const QString suffix = QStringLiteral(".keskproj.json");
  const QString name = info.fileName();
  // "plate.keskproj.json" gives ".plate.keskproj.autosave.json", and "a.b.json" gives
  // ".a.b.keskproj.autosave.json".
  const QString base = name.endsWith(suffix) ? name.left(name.size() - suffix.size()) : info.completeBaseName();
  return QDir(info.absolutePath()).filePath(QLatin1Char('.') + base + kAutosaveSuffix);
}

}  // namespace

// Removes the note and, where the paths agree, the autosave file with it. DropAutosaveNote is the
// one that leaves the file alone.
void Preferences::ForgetAutosave(qint64 id) {
  const QString group = QStringLiteral("recovery/%1").arg(id);
  const QString file = Store().value(group + QStringLiteral("/autosave")).toString();
  const QString project = Store().value(group + QStringLiteral("/project")).toString();
  // The note is only a text in a shared file; it may delete nothing but the autosave
  // of its own project file, beside that file.
  if (!file.isEmpty() && !project.isEmpty() && QFileInfo(file).absoluteFilePath() == AutosaveBesideProject(project))
    QFile::remove(file);
  // The note goes even when its file was not deleted, so it is not offered again.
  Store().remove(group);
  SyncStore();
}

Preferences::Unfinished Preferences::AutosaveNote(qint64 id) const {
  const QString group = QStringLiteral("recovery/%1/").arg(id);
  Unfinished note;
  // The autosave entry decides whether there is a note; without it the caller gets a default-made
  // one.
  if (!Store().contains(group + QStringLiteral("autosave"))) return note;
  note.id = id;
  note.autosave = Store().value(group + QStringLiteral("autosave")).toString();
  note.project = Store().value(group + QStringLiteral("project")).toString();
  note.at = Store().value(group + QStringLiteral("at")).toString();
  note.items = Store().value(group + QStringLiteral("items"), 0).toInt();
  note.started = Store().value(group + QStringLiteral("started"), 0).toLongLong();
  return note;
}

void Preferences::DropAutosaveNote(qint64 id) {
  Store().remove(QStringLiteral("recovery/%1").arg(id));
  SyncStore();
}

// Gives the start time as the kernel counts it, for comparing and not for showing. Returns 0 when
// the process is gone or the line cannot be read.
qint64 Preferences::ProcessStarted(qint64 id) {
  if (id <= 0) return 0;
  QFile stat(QStringLiteral("/proc/%1/stat").arg(id));
  if (!stat.open(QIODevice::ReadOnly)) return 0;
  const QByteArray line = stat.readAll();
  // The command name may hold blanks and brackets: the fields start after its last ')'.
  const qsizetype close = line.lastIndexOf(')');
  if (close < 0) return 0;
  // The first entry after the bracket is field 3, so field 22 sits at index 19, and at least 20
  // entries are needed.
  const QList<QByteArray> fields = line.mid(close + 1).simplified().split(' ');
  // After the name come state (field 3) and on; the start time is field 22.
  return fields.size() > 19 ? fields.at(19).toLongLong() : 0;
}

// Lists the autosaves whose window is no longer running. A note is passed over while its process
// lives or when its autosave file is missing; nothing is deleted here.
QList<Preferences::Unfinished> Preferences::LeftUnfinished() const {
  SyncStore();
  // The group must be closed before the reads below, since they use full keys and an open group
  // would be put before them.
  Store().beginGroup(QStringLiteral("recovery"));
  const QStringList groups = Store().childGroups();
  Store().endGroup();

  const qint64 self = QCoreApplication::applicationPid();
  QList<Unfinished> kept;
  for (const QString& g : groups) {
    bool isNumber = false;
    qint64 id = g.toLongLong(&isNumber);
    // A group whose name is no number gets id 0, which belongs to no process, so its note counts
    // as left behind.
    if (!isNumber) id = 0;
    const QString group = QStringLiteral("recovery/%1/").arg(g);
    const qint64 started = Store().value(group + QStringLiteral("started"), 0).toLongLong();
    // A note is this window's own, or a running window's, only when the process with
    // its id started when the note says; a note without a start time goes by id alone.
    if (started > 0) {
      // System ids are used again. If the note says 4242 started at 9000 and today's 4242 started
      // at 15000, the two differ and the note is kept as unfinished. An unreadable start time is 0
      // and never equals a noted one.
      if ((id == self || ProcessAlive(id)) && ProcessStarted(id) == started) continue;
    } else if (id == self || ProcessAlive(id)) {
      continue;
    }
    Unfinished note;
    note.id = id;
    note.autosave = Store().value(group + QStringLiteral("autosave")).toString();
    note.project = Store().value(group + QStringLiteral("project")).toString();
    note.at = Store().value(group + QStringLiteral("at")).toString();
    note.items = Store().value(group + QStringLiteral("items"), 0).toInt();
    note.started = started;
    if (!QFileInfo::exists(note.autosave)) continue;
    kept << note;
  }
  // The times are compared as text, so the latest comes first only while they are written in a
  // form that sorts by time.
  std::sort(kept.begin(), kept.end(), [](const Unfinished& a, const Unfinished& b) { return a.at > b.at; });
  return kept;
}

// ---- engine paths ----

QString Preferences::EnginePath(const QString& variable) const {
  return Store().value(kEngines + variable).toString();
}

QStringList Preferences::EnginesSet() const {
  Store().beginGroup(QStringLiteral("engines"));
  QStringList keys = Store().childKeys();
  Store().endGroup();
  // The solver's time limit lives in the same group and is no variable, so the prefix sorts it
  // out.
  keys.removeIf([](const QString& key) { return !key.startsWith(QLatin1String("KESK_")); });
  return keys;
}

// An empty path means no program: the entry is removed and the variable returns to what it was
// outside. Here any name with the prefix is taken, while imported files are held to
// kProgramVariables.
bool Preferences::SetEnginePath(const QString& variable, const QString& path, QString& reason) {
  if (!variable.startsWith(QLatin1String("KESK_"))) {
    reason = NotAVariable(variable);
    return false;
  }
  const QString trimmed = path.trimmed();
  // Checked before anything is written, so a refused path leaves the store and the environment as
  // they were.
  if (!trimmed.isEmpty() && !ProgramPathUsable(trimmed, reason)) return false;
  if (trimmed == EnginePath(variable)) return true;
  if (trimmed.isEmpty())
    Store().remove(kEngines + variable);
  else
    Store().setValue(kEngines + variable, trimmed);
  SyncStore();
  ApplyEngines();
  emit Changed(QStringLiteral("engines"));
  return true;
}

// Puts the stored paths into this process's environment, where child processes can inherit them.
// With KESK_BLENDER at /usr/bin/blender outside and /opt/blender stored, the variable becomes
// /opt/blender; once the stored path is removed, /usr/bin/blender is put back.
void Preferences::ApplyEngines() {
  for (const QString& name : EnginesSet() + appliedNames) {
    // The outside value is noted once, before the first override. Reading it again later would
    // take a path set below for the outside one.
    if (outsideValues.contains(name)) continue;
    const QByteArray local = name.toLocal8Bit();
    outsideValues.insert(name, qEnvironmentVariableIsSet(local.constData())
                                   ? qEnvironmentVariable(local.constData())
                                   : QString());
  }
  // Goes through every variable ever touched, not just those with a path now, because one whose
  // path was removed has to be restored or unset.
  for (auto it = outsideValues.cbegin(); it != outsideValues.cend(); ++it) {
    const QByteArray name = it.key().toLocal8Bit();
    const QString path = EnginePath(it.key());
    if (!path.isEmpty())
      qputenv(name.constData(), path.toUtf8());
    else if (!it.value().isEmpty())
      qputenv(name.constData(), it.value().toUtf8());
    else
      qunsetenv(name.constData());
  }
  appliedNames = outsideValues.keys();
}

// ---- the look ----

void Preferences::ReadLook() {
  const ViewLook d = ViewLook::Defaults();
  QSettings& s = Store();
  look.gradient = s.value(QStringLiteral("display/background"), QStringLiteral("gradient")).toString() !=
                  QLatin1String("plain");
  look.top = ColourOr(s.value(QStringLiteral("display/top")), d.top);
  look.bottom = ColourOr(s.value(QStringLiteral("display/bottom")), d.bottom);
  look.edge = ColourOr(s.value(QStringLiteral("display/edge")), d.edge);
  const float width = s.value(QStringLiteral("display/edgeWidth"), double(d.edgeWidth)).toFloat();
  // The negated test sends NaN and unreadable text to 0.5 along with values that are too small.
  look.edgeWidth = !(width >= 0.5f) ? 0.5f : std::min(width, 4.0f);
  look.selected = ColourOr(s.value(QStringLiteral("display/selected")), d.selected);
  look.preselected = ColourOr(s.value(QStringLiteral("display/preselected")), d.preselected);
  // Selection colours of an earlier look; stores that still hold them take today's.
  if (look.selected.name() == QLatin1String("#eba30a")) look.selected = d.selected;
  if (look.preselected.name() == QLatin1String("#d5b495")) look.preselected = d.preselected;
  look.node = ColourOr(s.value(QStringLiteral("display/node")), d.node);
  const int samples = s.value(QStringLiteral("display/samples"), d.samples).toInt();
  // Counts other than these four, such as 3 or 16, become 4.
  look.samples = (samples == 0 || samples == 2 || samples == 4 || samples == 8) ? samples : 4;
  for (const QString& kind : ViewLook::FieldKinds()) {
    const QString scale = s.value(QStringLiteral("display/scale/") + kind, d.scale.value(kind)).toString();
    const bool known = scale == QLatin1String("warm") || scale == QLatin1String("engineering");
    look.scale.insert(kind, known ? scale : d.scale.value(kind));
  }
}

// Writes the whole look, then syncs once and emits, without first checking whether anything
// changed. Colours are kept as #rrggbb, so transparency is not stored.
void Preferences::SetLook(const ViewLook& l) {
  const ViewLook d = ViewLook::Defaults();
  QSettings& s = Store();
  s.setValue(QStringLiteral("display/background"),
             l.gradient ? QStringLiteral("gradient") : QStringLiteral("plain"));
  s.setValue(QStringLiteral("display/top"), l.top.name(QColor::HexRgb));
  s.setValue(QStringLiteral("display/bottom"), l.bottom.name(QColor::HexRgb));
  s.setValue(QStringLiteral("display/edge"), l.edge.name(QColor::HexRgb));
  s.setValue(QStringLiteral("display/edgeWidth"), double(l.edgeWidth));
  s.setValue(QStringLiteral("display/selected"), l.selected.name(QColor::HexRgb));
  s.setValue(QStringLiteral("display/preselected"), l.preselected.name(QColor::HexRgb));
  s.setValue(QStringLiteral("display/node"), l.node.name(QColor::HexRgb));
  s.setValue(QStringLiteral("display/samples"), l.samples);
  for (const QString& kind : ViewLook::FieldKinds())
    s.setValue(QStringLiteral("display/scale/") + kind, l.scale.value(kind, d.scale.value(kind)));
  SyncStore();
  // Read back rather than copied, so the member obeys the same limits as after a restart: a width
  // of 9 is stored, but the look gets 4.
  ReadLook();
  emit Changed(QStringLiteral("display"));
}

// ---- export, import and reset ----

QStringList Preferences::SharedGroups() {
  return {QStringLiteral("units"), QStringLiteral("navigation"), QStringLiteral("display"),
          QStringLiteral("files"), QStringLiteral("engines"),    QStringLiteral("general")};
}

bool Preferences::ExportTo(const QString& path, QString& reason) const {
  const QString cannot = QStringLiteral("Could not write the file. Choose a folder you can write to.");
  // QSettings cannot write through QSaveFile, so the file is drafted in a private folder
  // and then saved whole: a failed export leaves the file that was there before.
  QTemporaryDir scratch;
  if (!scratch.isValid()) {
    reason = cannot;
    return false;
  }
  const QString draft = scratch.filePath(QStringLiteral("kesk-preferences.ini"));
  {
    // Lives in a block of its own, so that the settings object is closed before the draft is
    // opened for reading.
    QSettings out(draft, QSettings::IniFormat);
    QSettings& s = Store();
    for (const QString& group : SharedGroups()) {
      s.beginGroup(StoreGroup(group));
      // The keys come back relative to the group, nested ones such as "scale/stress" included, so
      // the group is put in front again below.
      const QStringList keys = s.allKeys();
      s.endGroup();
      for (const QString& key : keys) {
        const QString full = StoreGroup(group) + QLatin1Char('/') + key;
        // The recent list names files of this machine and stays out, although it sits in the
        // "files" group.
        if (full == kRecent) continue;
        out.setValue(full, s.value(full));
      }
    }
    // Navigation keeps the preset in a store of its own, so the loop above does not find it and it
    // is added by hand.
    out.setValue(QStringLiteral("navigation/preset"), Navigation::The()->Current());
    out.sync();
    // QSettings reports a failed write only through its status, which is settled once sync has
    // run.
    if (out.status() != QSettings::NoError) {
      reason = cannot;
      return false;
    }
  }
  QFile drafted(draft);
  QSaveFile file(path);
  if (!drafted.open(QIODevice::ReadOnly) || !file.open(QIODevice::WriteOnly) ||
      file.write(drafted.readAll()) < 0 || !KeptFile::Commit(file)) {
    reason = cannot;
    return false;
  }
  return true;
}

namespace {

// The checks of SetEnginePath, for a path that arrives in an imported file; path gets
// the trimmed text to store (empty: no path).
bool ImportedProgramPath(const QString& variable, const QVariant& value, QString& path, QString& why) {
  if (!kProgramVariables.contains(variable)) {
    why = NotAVariable(variable);
    return false;
  }
  // QSettings reads a value with unquoted commas as a list of texts, which cannot be taken as one
  // path.
  if (value.metaType().id() != QMetaType::QString) {
    why = QStringLiteral("the value is not one path");
    return false;
  }
  path = value.toString().trimmed();
  // An empty path passes with no check; the import then removes the stored one.
  return path.isEmpty() || ProgramPathUsable(path, why);
}

}  // namespace

// Takes what it can from the file, key by key. Refused program paths do not stop the rest: they
// are listed in reason, which can thus hold text even when the result is true. It returns false
// when the file cannot be read or nothing in it was taken.
bool Preferences::ImportFrom(const QString& path, QString& reason) {
  if (!QFileInfo(path).isFile()) {
    reason = QStringLiteral("No such file. Choose a preferences file exported from Kesk.");
    return false;
  }
  QSettings in(path, QSettings::IniFormat);
  if (in.status() != QSettings::NoError) {
    reason = QStringLiteral("Not a preferences file. Choose one exported from Kesk.");
    return false;
  }
  const QStringList shared = SharedGroups();
  const QString presetKey = QStringLiteral("navigation/preset");
  int taken = 0;
  QStringList left;
  for (const QString& key : in.allKeys()) {
    // Keys without a slash belong to no named group and are passed over, as are foreign groups and
    // the recent list. The preset waits until after the loop, because it goes through Navigation.
    if (!key.contains(QLatin1Char('/')) || !shared.contains(SharedGroupOf(key)) || key == kRecent ||
        key == presetKey)
      continue;
    const QVariant value = in.value(key);
    // Everything in this group but the time limit counts as a program path and has to pass the
    // checks.
    if (key.startsWith(kEngines) && key != QLatin1String("engines/solverTimeLimit")) {
      QString program;
      QString why;
      if (!ImportedProgramPath(key.mid(kEngines.size()), value, program, why)) {
        left << QStringLiteral("%1 (%2)").arg(key, why);
        continue;
      }
      if (program.isEmpty())
        Store().remove(key);
      else
        Store().setValue(key, program);
    } else {
      const QString group = SharedGroupOf(key);
      // The group is respelled for the store: "general/developerTools" and
      // "General/developerTools" both end up as "General/developerTools". Values go in unchecked,
      // since the getters limit them when reading.
      Store().setValue(StoreGroup(group) + key.mid(group.size()), value);
    }
    ++taken;
  }
  SyncStore();

  // An unknown preset is left aside without a word in reason and is not counted as taken.
  const QString preset = in.value(presetKey).toString();
  QString refused;
  if (!preset.isEmpty() && Navigation::The()->Use(preset, refused)) ++taken;

  const QString skipped =
      left.isEmpty()
          ? QString()
          : QStringLiteral("These settings were not taken: %1.").arg(left.join(QStringLiteral("; ")));
  if (taken == 0) {
    reason = QStringLiteral("The file holds no Kesk preferences.");
    if (!skipped.isEmpty()) reason += QLatin1Char(' ') + skipped;
    return false;
  }
  // The new values are put to use before the first signal, so that a listener to one group does
  // not meet old values of another.
  ApplyUnits();
  ReadLook();
  ApplyEngines();
  // Every shared group is announced, whether or not the file held something for it.
  for (const QString& group : shared) emit Changed(group);
  reason = skipped;
  return true;
}

// Removes a group, so that the getters fall back on their defaults, and applies what follows from
// it. Other names, "general" among them, do nothing here and emit nothing.
void Preferences::Reset(const QString& group) {
  QSettings& s = Store();
  if (group == QLatin1String("units")) {
    s.remove(group);
    SyncStore();
    ApplyUnits();
  } else if (group == QLatin1String("navigation")) {
    // This clears the zoom settings; the chosen preset is held by Navigation and stays as it is.
    s.remove(group);
    SyncStore();
  } else if (group == QLatin1String("display")) {
    s.remove(group);
    SyncStore();
    ReadLook();
  } else if (group == QLatin1String("files")) {
    // The recent list lives inside the group being removed, so it is taken out first and put back.
    // It is cut to 4 because the count itself has just returned to that default.
    const QStringList recent = s.value(kRecent).toStringList();
    s.remove(group);
    if (!recent.isEmpty()) s.setValue(kRecent, Cut(recent, 4));
    SyncStore();
  } else if (group == QLatin1String("engines")) {
    s.remove(group);
    SyncStore();
    ApplyEngines();
  } else {
    return;
  }
  emit Changed(group);
}

// Resets the five groups, then "general" by hand, since Reset does not handle it. The AI settings
// and the recovery notes are kept.
void Preferences::ResetAll() {
  for (const char* group : {"units", "navigation", "display", "files", "engines"})
    Reset(QString::fromLatin1(group));
  Store().remove(StoreGroup(QStringLiteral("general")));
  SyncStore();
  emit Changed(QStringLiteral("general"));
  QString refused;
  // Unlike Reset for the navigation group, this also returns the preset to "kesk". That id is
  // always in the list, so refused needs no look.
  Navigation::The()->Use(QStringLiteral("kesk"), refused);
}

// With --check among the arguments the count is 4 whatever the store says, and the preferences are
// not even opened by this call. The search starts at 1 to skip the program's name.
int Preferences::SamplesAtStart(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (argv[i] && std::strcmp(argv[i], "--check") == 0) return 4;
  return The()->look.samples;
}
