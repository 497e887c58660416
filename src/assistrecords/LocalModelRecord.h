#pragma once

// What the engine says about language models that can run on this computer: its local
// model report (the machine, Ollama and one entry per model size) and the lines of a
// streamed download, with their strict readers and the words for byte counts, rates
// and times left. Also the record of everything the window knows about local models
// at one moment, which the one local model setup keeps and every view reads.

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QList>

#include <optional>

namespace LocalModelRecord {

// One local model size of the report.
struct Rung {
  QString tier;    // the word passed to the download verb after "pull"
  QString letter;  // the short label shown to people
  QString model;
  QString why;
  bool holds = false;
  bool present = false;
  bool fits = false;
  bool registered = false;
  int diskHolds = -1;  // 1, 0, or -1 when not known
  int onCard = -1;     // 1, 0, or -1 when not known
  double diskBytes = 0;
};

struct Report {
  QString platform;
  QString arch;
  bool appleSilicon = false;
  double memoryBytes = 0;
  QString memoryKind;
  QString modelsDir;
  double freeDiskBytes = -1;
  int gpus = -1;
  QString ollamaEndpoint;
  bool ollamaAnswering = false;
  QString ollamaVersion;
  QStringList ollamaModels;
  QString ollamaPath;  // not empty: Ollama is installed
  QList<Rung> rungs;
  QStringList present;
  QString setUpTier;
  QString setUpCommand;
  QStringList says;
  QStringList notTold;

  // The first rung of that tier (exact comparison), or none.
  std::optional<Rung> RungOf(const QString& tier) const;
  // The sentence of the first rung of that tier: says element i+2 for rung i.
  QString RungSays(const QString& tier) const;
};

// One line of a streamed download.
struct Event {
  QString event;
  QString tier;
  QString model;
  QString endpoint;
  QString version;
  double doneBytes = 0;
  double totalBytes = 0;
  double bytesPerSecond = -1;
  double secondsLeft = -1;
  double resumedFromBytes = 0;
  QString status;
  double bytes = 0;
  double seconds = 0;
  QString provider;
  bool added = false;
  QString reason;
  QString say;
  QStringList notTold;
};

bool ReadReport(const QJsonObject& reply, Report& report, QString& why);
bool ReadEvent(const QString& line, Event& event, QString& why);

// Decimal units: "999.9 MB", "1.50 GB".
QString Gb(double bytes);
QString Rate(double bytesPerSecond);
QString Left(double seconds);
QString ProgressText(const Event& event);
// The numbered first steps of a local model set-up, on one line.
QString FirstSteps(const QString& label, double downloadBytes);
// Numbered steps as a label shows them, each step on a line of its own: "1. ... 2. ..."
// becomes two lines; a text that does not begin with "1. " comes back unchanged. The
// model's hand and the assistant's chat keep the one-line form.
QString StepsOnLines(const QString& text);
// The step that sets up a size once Ollama answers: "Press Set Up Small (about 1.8 GB
// download)."
QString SetUpStep(const QString& label, double downloadBytes);

// How the last question for the report went.
enum class Asked { NotAsked = 0, Asking = 1, Answered = 2, Failed = 3, Refused = 4 };

struct Inputs {
  bool engine = true;
  Asked asked = Asked::NotAsked;
  QString askWhy;
  Report report;
  bool pulling = false;
  QString pullTier;
  QString pullModel;
  bool hasProgress = false;
  Event progress;
  QString stepNote;
  bool ended = false;
  Event end;
  QString brokeOff;
  bool fresh = false;
  QString freshNote;
};

// What stands between this computer and a local model, as the AI models page shows it:
// nothing once Ollama answers (by the tiers answer or the report), a start when the
// report finds it installed, and Install Ollama otherwise.
enum class OllamaHere { Answering = 0, NotRunning = 1, Missing = 2 };
OllamaHere OllamaHereFrom(bool tiersSayAnswering, const Inputs& inputs);

// The words of the download verb for tier; "--fresh" when the last download of that
// very tier ended part-way and has to start over.
QStringList PullWords(const Inputs& inputs, const QString& tier);

// What one local model view shows: for the machine as a whole or for one size.
struct View {
  QString state;  // the state word every view and the setup agree on
  QString tier;
  QString letter;
  QString model;
  QString fit;
  QString says;
  QString note;
  QString button;  // "Set Up <letter>", "Start Afresh", "Check Again", or empty
  bool buttonAble = false;
  QString buttonWhy;
  bool stoppable = false;
  bool showsProgress = false;
  int permille = 0;
  QString progress;
};

// The view of the size tier, or with an empty tier of the machine as a whole (the size
// to show then chosen here). A plain function of its arguments.
View Step(const Inputs& inputs, const QString& tier);

// The page from which people download Ollama; every button that offers it opens this.
QString OllamaDownloadPage();

}  // namespace LocalModelRecord
