#pragma once

// What is open: the one solid file the studies, sections, patterns, drawings, CAM and
// joints work on, the commands that follow it, choosing a STEP file as what is open, an
// opened part file in the panels, and a spec file opened for editing.

#include <QObject>
#include <QString>

class OpenNowContext;

class OpenNowFamily : public QObject {
  Q_OBJECT

 public:
  explicit OpenNowFamily(OpenNowContext& window);
  ~OpenNowFamily() override;

  // Notes path as what is open; whyNone is the reason shown while it is empty, and
  // without one an empty part in front says it has no solid.
  void NoteWhatIsOpen(const QString& path, const QString& whyNone);
  // "<part> has no solid yet" while the part in front is one begun empty, a call to save
  // while its solid is built and no file holds it; else empty.
  QString WhyNoSolidInFront() const;
  // Why the drawing sheet cannot be made; empty when it can.
  QString WhyNoDrawingSheet() const;
  // Notes a STEP file the person chose as what is open; false with why otherwise.
  bool SelectSolid(const QString& path, QString& why);
  // The model tree and the Properties describe the part file opened at path.
  void ShowPartInPanels(const QString& path);
  // Opens the spec file at path in the spec editor; origin says where it came from.
  bool EditSpecFile(const QString& path, const QString& origin, QString& reason);

 private:
  OpenNowContext& window;
};
