// Project::Read on any bytes as a project file: a shared project file is outside data.

#include "FuzzTarget.h"
#include "projectfiles/Project.h"

#include <QString>

// Puts the bytes in a scratch file, since Project::Read takes a path, then checks the outcome: a
// refusal must leave the project equal to a fresh one, and an accepted file must give items that
// their own keys find.
KESK_FUZZ_TARGET(project_file) {
  const QString file = QString::fromStdString(KeskFuzz::Scratch("fuzz.keskproj.json", data, size));
  Project project;
  QString reason;
  if (!project.Read(file, reason)) {
    KESK_FUZZ_EXPECT(!reason.isEmpty());
    KESK_FUZZ_EXPECT(project == Project());
    return;
  }
  KESK_FUZZ_EXPECT(project.format == 1);
  KESK_FUZZ_EXPECT(project.path == file);
  for (const ProjectItem& item : project.items) {
    KESK_FUZZ_EXPECT(!item.name.isEmpty());
    KESK_FUZZ_EXPECT(project.IndexOf(item.key()) >= 0);
    for (const Used& use : item.uses) KESK_FUZZ_EXPECT(!use.path.isEmpty());
    for (const PartRevision& revision : item.revisions) KESK_FUZZ_EXPECT(revision.revision > 0);
  }
  for (const PlacedPart& placed : project.placements) {
    KESK_FUZZ_EXPECT(!placed.part.isEmpty());
    // The result is dropped: this only runs the lookup on whatever item the placement names.
    project.PlacementsFor(placed.item);
  }
  project.RevisionOfStep(QStringLiteral("0"));
}
