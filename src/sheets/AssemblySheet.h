#pragma once

// The read-only sheet of an assembly record: the assembly and its files, what the
// window adds, what the engine says, every part with where it ended and where it was
// asked to be, every joint and whether it was met, the reach sweeps of fasteners, what
// the kernel measured off the export, and the members no row draws.
//
// A large assembly must open at once: the record is drawn only when the page is shown
// or its text is asked for, and parts and joints come a hundred at a time, the rest
// behind a "more" button each.

#include "records/AssemblyRecord.h"
#include "sheets/RecordSheetFrame.h"

#include <QString>
#include <QWidget>

#include <functional>

class QShowEvent;

class AssemblySheet : public RecordPage {
 public:
  explicit AssemblySheet(QWidget* parent);
  ~AssemblySheet() override;

  // Keeps a copy of the record; draws it now when the page is visible, else when it is
  // shown or read.
  void Show(const AssemblyRecord& record);

  // Entries drawn per step.
  static constexpr int kStep = 100;

  static const QString WHY_STEP;
  static const QString WHY_DOCUMENT;
  static const QString WHY_PART_PLACE;
  static const QString WHY_PART_ASKED;
  static const QString WHY_JOINT;
  static const QString WHY_MEASURED;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Draw();
  // A record held but not drawn yet is dropped with the rest of the page.
  void DropShown() override;
  void DrawBeforeRead() override;

  void DrawAssembly(const AssemblyRecord& record);
  void DrawQualifications(const AssemblyRecord& record);
  void DrawEngineSays(const AssemblyRecord& record);
  void DrawParts(const AssemblyRecord& record);
  void DrawJoints(const AssemblyRecord& record);
  void DrawReach(const AssemblyRecord& record);
  void DrawMeasured(const AssemblyRecord& record);
  void DrawUnshown(const AssemblyRecord& record);

  void InSteps(int start, int count, const QString& noun, const QString& buttonName,
               const std::function<void(int)>& drawOne);
  void DrawPart(int index);
  void DrawJoint(int index);

  AssemblyRecord record_;
  bool drawn_ = true;
};
