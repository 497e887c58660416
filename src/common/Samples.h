#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One sample project of the shipped catalogue.
struct Sample {
  QString id;
  QString title;
  QString summary;
  QString mainFile;
  bool assembly = false;
  QString step;
  QString stepButton;
  QStringList stepArgs;
  QString answer;
  QString readyRecord;
  QString thumbnail;
  bool fixture = false;
};

namespace Samples {

// The whole catalogue, fixtures included, in its order.
const QList<Sample>& Catalog();
// The catalogue's samples that are offered to people, in catalogue order.
QList<Sample> Shown();
// The shown samples that ship beside this program, in catalogue order: only these are
// offered, since any other could not be opened here.
QList<Sample> Offered();
// The catalogue entry with exactly this id, fixtures included; null when none.
const Sample* Find(const QString& id);
// Content/Samples beside the program's folder.
QString Root();
// The first Source/Developer/Check/Samples under the program's folder or one of its
// five nearest ancestors; empty when none.
QString FixtureRoot();
QString ShippedDir(const Sample& sample);
// "Kesk Samples" in the person's documents folder: where samples are copied to.
QString CopyParent();
// The folder a sample's copy has under parent.
QString CopyDir(const Sample& sample, const QString& parent);
// Makes or finds the sample's copy under parent. True when a copy folder is ready: then
// copyDir holds its clean path and copied says if this call copied files. An existing
// copy is used as it is. False with one sentence in why otherwise; files copied before
// a failure stay.
bool Copy(const Sample& sample, const QString& parent, QString& copyDir, bool& copied, QString& why);
// The first listed sample whose copy folder under parent is path (both cleaned); null
// for an empty path and for the fixture samples.
const Sample* CopiedAt(const QString& path, const QString& parent);
// The listed sample whose answer record path is, in the sample's copy under the samples
// folder or where it ships; null for any other file and for the fixture samples.
const Sample* AnswerAt(const QString& path);
// The study spec a sample's verb runs ("cad stress <spec>" gives the spec's file name
// for kind "stress"), so that a panel of its part can take that study as its own; empty
// when the sample runs no study of that kind.
QString StudySpecOf(const Sample& sample, const QString& kind);
// A sample's summary with each figure it gives ("2 kN") in the preferred unit system,
// since the catalogue writes its figures in the engine's units.
QString SummarySaid(const Sample& sample);
// A text of the catalogue (a summary, a README) with each figure it gives in the
// preferred unit system, so that a sample's card and its README say one system.
QString InUnits(const QString& text);
// The record that building the sample's main file leaves in the copy folder.
QString BuiltRecord(const Sample& sample, const QString& copyDir);
// The copy still lacks its built record; never for a sample that ships a ready record.
bool NeedsBuild(const Sample& sample, const QString& copyDir);
// The sample is really there: its shipped folder holds its main file and README.md.
bool Shipped(const Sample& sample);
// The text of README.md in folder, or in the sample's shipped folder when folder is
// empty, its figures in the preferred unit system; empty when the file cannot be opened.
QString ReadmeText(const Sample& sample, const QString& folder);

namespace Internal {
// The folder the roots are found from in place of the program's own; empty puts the
// program's folder back. For checks that ship their own samples.
void SetProgramFolder(const QString& folder);
}  // namespace Internal

}  // namespace Samples

namespace TryIt {

// The sample that the Try strip and the Home page's Try card offer.
QString SampleId();
QString CardTitle();

}  // namespace TryIt
