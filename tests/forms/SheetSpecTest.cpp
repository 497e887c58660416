#include "FormsTestKit.h"
#include "KeskTest.h"

#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "drawings/PartsList.h"
#include "forms/SpecActionsKit.h"
#include "common/Style.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFormLayout>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

using FormsTestKit::Compact;
using FormsTestKit::Hand;
using FormsTestKit::Json;
using FormsTestKit::Rows;

namespace {

const char kSheetSpecLog[] = "sheet-spec-runs.log";

// The brightest grey a control is drawn with: the ink of its text.
int SheetSpecInk(QWidget* control) {
  // grab() renders the control with its current style and enabled state, so the result depends on
  // the application's style sheet at the time of the call.
  const QImage drawn = control->grab().toImage();
  int brightest = 0;
  // Taking the maximum measures text only where the text is lighter than what lies behind it. On a
  // light background the same scan would return the background instead.
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x) brightest = std::max(brightest, qGray(drawn.pixel(x, y)));
  return brightest;
}

// The dialog of one test, deleted with it.
struct SheetSpecHeld {
  // Declared before owner on purpose: members are initialised in declaration order, and owner
  // takes its pointer from record.dialog. Swapped, owner would read a member not yet built.
  SheetDialog record;
  // Destroying this deletes the dialog, so the widget pointers in record must not be used once the
  // holder is gone.
  std::unique_ptr<QDialog> owner;
  // The first empty list is where the greying test passes its edges, so a dialog held here has no
  // edge to dimension.
  explicit SheetSpecHeld(const QString& part) : record(BuildSheetDialog(nullptr, part, {}, {})), owner(record.dialog) {}
  // Finds a control by its object name: Control("template-load") looks for
  // "drawing-sheet.template-load". The default type suits checks that need nothing beyond QWidget,
  // such as visibility.
  template <class T = QWidget>
  T* Control(const QString& word) const {
    return Hand<T>(record.dialog, "drawing-sheet." + word);
  }
};

// Where the company template is kept. A test that wants one saved writes this path before the load
// starts, and an absent file stands for nothing saved yet.
QString SheetSpecKept() {
  return QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("sheet-template.json"));
}

// Writes a whole file, replacing what was there and creating its folder first. The file is closed,
// and so flushed, on return, which lets a run started next read all of it.
void SheetSpecWrite(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  // Stops the whole program on a failed open or a short write. A QVERIFY here would only leave
  // this helper, and the calling test would go on with a missing file.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qFatal("cannot write %s", qPrintable(path));
}

// The runs the stand-in logged, each {"args", "cwd"}.
QList<QJsonObject> SheetSpecRuns() {
  // Reads the log afresh at each call, so a test can poll it while a run is starting.
  QList<QJsonObject> runs;
  QFile file(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QString::fromLatin1(kSheetSpecLog)));
  // No log means that no run has been recorded yet, which is an ordinary answer and not an error.
  if (!file.open(QIODevice::ReadOnly)) return runs;
  // Each line is one JSON object. Text of two lines ending in a newline splits into three pieces,
  // and the empty last one is skipped so that it is not counted as a run.
  for (const QByteArray& line : file.readAll().split('\n'))
    if (!line.isEmpty()) runs << QJsonDocument::fromJson(line).object();
  return runs;
}

// The arguments of one run as strings, in the order given, so that a test can compare the whole
// command line and not just look for a word in it.
QStringList SheetSpecArgs(const QJsonObject& run) {
  QStringList args;
  for (const QJsonValue& v : run.value("args").toArray()) args << v.toString();
  return args;
}

// An assembly record as the stand-in's assembling writes it: its name and placed parts.
QByteArray SheetSpecAssembly(const QString& name, const QStringList& parts) {
  // A name given twice is placed twice: base, bolt, bolt, lid makes four entries, two of them with
  // the path "bolt.step". The bill test relies on this to get a quantity of 2.
  QJsonArray placed;
  for (const QString& part : parts) placed.append(QJsonObject{{"name", part}, {"kind", "part"}, {"path", part + ".step"}});
  return QJsonDocument(QJsonObject{{"name", name}, {"parts", placed}}).toJson();
}

// The texts in index order, whether or not an item is enabled.
QStringList SheetSpecItems(const QComboBox* combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}

QStringList SheetSpecTableRow(const QTableWidget* table, int row) {
  QStringList cells;
  for (int column = 0; column < table->columnCount(); ++column)
    cells << (table->item(row, column) ? table->item(row, column)->text() : QStringLiteral("<none>"));
  return cells;
}

// Sets the dialog's controls as one case of the spec table names them.
void SheetSpecSet(const SheetDialog& r, const QString& setting) {
  // The branches are independent, not a chain: "one title" passes through two of them, and a
  // setting that matches none, such as the empty one, leaves the dialog as built. The reference is
  // const, but the widgets and lists behind its pointers can still be changed.
  if (setting == "fit") r.scale->setCurrentIndex(0);
  // Only the number is set, not the scale choice, so the expected 2.5 also shows that entering a
  // number is enough to select the custom scale.
  if (setting == "custom 2.5") r.drawnAt->setValue(2.5);
  if (setting == "iso then front") {
    // Clears the views ticked on opening, then ticks iso (6) before front (0). The spec must still
    // list front first, so its order comes from the boxes and not from the order of ticking.
    for (QCheckBox* box : r.views) box->setChecked(false);
    r.views.at(6)->setChecked(true);
    r.views.at(0)->setChecked(true);
  }
  if (setting == "no views")
    for (QCheckBox* box : r.views) box->setChecked(false);
  if (setting == "padded name") r.name->setText("  s1 ");
  // Spaces only, in every title field. They have to count as empty, giving a "title" member that
  // is present but holds nothing.
  if (setting == "blank title" || setting == "one title")
    for (QLineEdit* field : r.titleFields) field->setText("   ");
  // Comes after the blanking above, which would otherwise wipe it. The padded "  S355 " is
  // expected as "S355".
  if (setting == "one title") r.titleFields.value("material")->setText("  S355 ");
  if (setting == "third angle") r.projection->setCurrentIndex(1);
  // Spaces in the date column of three rows. A row whose cells are all blank after trimming is no
  // revision, and with no revision the member is left out altogether.
  if (setting == "blank revisions")
    for (int row = 0; row < 3; ++row) r.revisions->setItem(row, 1, new QTableWidgetItem("  "));
  if (setting == "only by") {
    // One filled cell makes row 1 a revision with its other members as empty strings, while row 2,
    // given an item with empty text, is skipped like the rows with no item.
    r.revisions->setItem(1, 3, new QTableWidgetItem(" Ann "));
    r.revisions->setItem(2, 0, new QTableWidgetItem(""));
  }
  if (setting == "section") {
    r.section->setChecked(true);
    // Checks how loose text is read: in "1,,x" the empty piece and the one that is no number both
    // become 0, giving [1, 0, 0]. The page position takes two numbers, so "70,220,5" gives [70,
    // 220].
    r.sectionPoint->setText("1,,x");
    r.sectionPage->setText("70,220,5");
  }
  if (setting == "detail") {
    r.detail->setChecked(true);
    // Three numbers for a two-number centre, with spaces after the commas: [3, 4] is expected.
    // View, magnification and page position are left alone, so the expected ones are what the
    // dialog starts with.
    r.detailCentre->setText("3, 4, 9");
    r.detailRadius->setValue(12.5);
  }
  if (setting == "marks") {
    r.hiddenLines->setChecked(true);
    r.centreMarks->setChecked(true);
  }
  if (setting == "lists") {
    // These three arrays are filled directly, without the buttons that normally add to them,
    // because the case is only about their being copied to the spec. While empty, they are left
    // out of it.
    r.dimensions->append(QJsonObject{{"view", "front"}, {"of", "edge:1"}, {"as", "length"}});
    r.partsList->append(QJsonObject{{"item", 1}, {"number", "base"}, {"description", "base"}, {"qty", 1}});
    r.balloons->append(QJsonObject{{"item", 1}, {"atMm", QJsonArray{30, 60}}, {"toMm", QJsonArray{120, 100}}});
  }
}

}  // namespace

// Qt Test calls each private slot as a test. A slot ending in _data supplies the rows for the slot
// of the same name, and init() and cleanup() run around every row, so rows do not share a template
// or a log.
class SheetSpecTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    // KESK_HOME has to be set before the tests start, because every path here is built from it.
    // The folder itself is created, so later writes and the log have somewhere to go.
    QDir(qEnvironmentVariable("KESK_HOME")).mkpath(QStringLiteral("."));
    // A template saved by an earlier test would otherwise fill fields in the next one.
    QFile::remove(SheetSpecKept());
    // Tests compare the exact number of logged runs, so the count has to start from zero.
    QFile::remove(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QString::fromLatin1(kSheetSpecLog)));
    qputenv("KESK_STANDIN_RUN_LOG", kSheetSpecLog);
  }
  void cleanup() {
    // Runs even when a check has failed and left the test early. That is why tests may set these
    // variables with plain qputenv and still not affect the next test.
    for (const char* name : {"KESK_STANDIN_RUN_LOG", "KESK_STANDIN_RUN_SLEEP_MS", "KESK_STANDIN_RUN_STDOUT",
                             "KESK_STANDIN_RUN_CRASH", "KESK_STANDIN_RUN_HOLD", "KESK_STANDIN_RUN_ONLY", "KESK_STANDIN_TEMPLATE_REFUSE",
                             "KESK_STANDIN_BOM_REFUSE"})
      qunsetenv(name);
  }

  // The spec written from the controls: each case sets some and reads the members it
  // touched, "absent" for a member left out.
  void SpecFollowsTheControls_data() {
    // Each row has one setting, applied by SheetSpecSet(), and the members to compare. Members of
    // the spec that a row does not name are not checked.
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("members");  // a JSON object of the members read
    // The name comes from the file name: "bracket.part.json" loses its last suffix and its inner
    // dot, giving "bracketpart drawing". "of" is the file name without its folder.
    QTest::newRow("as opened")
        << "" << R"({"name": "bracketpart drawing", "of": "bracket.part.json", "sheet": "A3", "scale": 1,
                     "views": ["front", "top", "right"], "projection": "first-angle", "template": true,
                     "hiddenLines": false, "centreMarks": false, "revisions": "absent", "section": "absent",
                     "detail": "absent", "dimensions": "absent", "partsList": "absent", "balloons": "absent"})";
    // "scale" holds either the word "fit" or a number, so the two rows here also differ in JSON
    // type.
    QTest::newRow("fit to sheet") << "fit" << R"({"scale": "fit"})";
    QTest::newRow("custom scale") << "custom 2.5" << R"({"scale": 2.5})";
    QTest::newRow("views in their order") << "iso then front" << R"({"views": ["front", "iso"]})";
    QTest::newRow("no views") << "no views" << R"({"views": []})";
    QTest::newRow("name trimmed") << "padded name" << R"({"name": "s1"})";
    QTest::newRow("blank title block") << "blank title" << R"({"title": {}})";
    QTest::newRow("one title field") << "one title" << R"({"title": {"material": "S355"}})";
    QTest::newRow("third angle") << "third angle" << R"({"projection": "third-angle"})";
    QTest::newRow("blank revisions") << "blank revisions" << R"({"revisions": "absent"})";
    QTest::newRow("a revision only by")
        << "only by" << R"({"revisions": [{"rev": "", "date": "", "description": "", "by": "Ann"}]})";
    QTest::newRow("section")
        << "section" << R"({"section": {"atMm": [1, 0, 0], "normal": [0, 1, 0], "pageAtMm": [70, 220]}})";
    QTest::newRow("detail") << "detail"
                            << R"({"detail": {"view": "top", "centreMm": [3, 4], "radiusMm": 12.5,
                                   "magnification": 2, "pageAtMm": [200, 220]}})";
    QTest::newRow("hidden lines and marks") << "marks" << R"({"hiddenLines": true, "centreMarks": true})";
    QTest::newRow("lists") << "lists"
                           << R"({"dimensions": [{"view": "front", "of": "edge:1", "as": "length"}],
                                  "partsList": [{"item": 1, "number": "base", "description": "base", "qty": 1}],
                                  "balloons": [{"item": 1, "atMm": [30, 60], "toMm": [120, 100]}]})";
  }
  void SpecFollowsTheControls() {
    QFETCH(QString, setting);
    QFETCH(QString, members);
    SheetSpecHeld held("/p/bracket.part.json");
    SheetSpecSet(held.record, setting);
    const QJsonObject spec = SheetSpecFrom(held.record, "/p/bracket.part.json");
    const QJsonObject wanted = QJsonDocument::fromJson(members.toUtf8()).object();
    // JSON with a typing error parses to an empty object. Without this check the loop below would
    // run zero times and the row would pass with nothing compared.
    QVERIFY(!wanted.isEmpty());
    for (auto member = wanted.begin(); member != wanted.end(); ++member) {
      // The word "absent" is reserved for a missing key. In the other branch a missing key reads
      // as undefined, which equals no wanted value, so it fails as well.
      if (member.value() == QJsonValue("absent"))
        QVERIFY2(!spec.contains(member.key()), qPrintable(member.key()));
      else
        QVERIFY2(spec.value(member.key()) == member.value(),
                 qPrintable(member.key() + ": " + Compact(QJsonObject{{"is", spec.value(member.key())}})));
    }
  }

  // The company template as the engine keeps it, filled in silently on opening or on
  // the person's asking.
  void LoadsTheTemplate_data() {
    // Each row starts with "Ann" typed as createdBy, and the columns give the state expected after
    // the load.
    QTest::addColumn<QByteArray>("kept");  // empty: nothing saved yet
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("createdBy");  // "Ann" is typed before the load
    QTest::addColumn<QString>("documentType");
    QTest::addColumn<QString>("projection");
    // Three fields and no projection. A silent load puts in two, because createdBy is already
    // typed. The dialog's own documentType, "Drawing", does not count as typed and gives way to
    // "TPL".
    const QByteArray full = R"({"createdBy": "T. Maker", "documentType": "TPL", "legalOwner": "Kesk Works"})";
    QTest::newRow("silent keeps what was typed")
        << full << false << "Company template loaded: 2 fields." << "Ann" << "TPL" << "first-angle";
    QTest::newRow("asked takes every value")
        << full << true << "Company template loaded: 3 fields." << "T. Maker" << "TPL" << "first-angle";
    // The projection is applied but is not counted among the fields, hence 0.
    QTest::newRow("projection only") << QByteArray(R"({"projection": "third-angle"})") << true
                                     << "Company template loaded: 0 fields." << "Ann" << "Drawing" << "third-angle";
    // Projection words are matched exactly: the capitals in "Third-Angle" make it unknown, so the
    // dialog keeps its own, while the material beside it still loads and counts as 1.
    QTest::newRow("unknown projection")
        << QByteArray(R"({"projection": "Third-Angle", "material": "S355"})") << true
        << "Company template loaded: 1 field." << "Ann" << "Drawing" << "first-angle";
    QTest::newRow("nothing saved") << QByteArray() << true << "No company template saved yet." << "Ann" << "Drawing"
                                   << "first-angle";
  }
  void LoadsTheTemplate() {
    QFETCH(QByteArray, kept);
    QFETCH(bool, asked);
    QFETCH(QString, said);
    QFETCH(QString, createdBy);
    QFETCH(QString, documentType);
    QFETCH(QString, projection);
    // Has to come before the load starts, because the engine reads this file to answer.
    if (!kept.isEmpty()) SheetSpecWrite(SheetSpecKept(), kept);
    SheetSpecHeld held("/p/a.step");
    // Typed before the load, since a silent load decides by what the field holds whether to fill
    // it.
    held.record.titleFields.value("createdBy")->setText("Ann");
    if (asked)
      held.Control<QPushButton>("template-load")->click();
    else
      LoadSheetTemplate(held.record, false);
    // Compared at once, without waiting: the notice must be set inside the call itself. The reply
    // can only arrive through the event loop, which first runs in the wait below.
    QCOMPARE(held.record.templateSaid->text(), QString("Loading the company template..."));
    QTRY_COMPARE(held.record.templateSaid->text(), said);
    QCOMPARE(held.record.titleFields.value("createdBy")->text(), createdBy);
    QCOMPARE(held.record.titleFields.value("documentType")->text(), documentType);
    QCOMPARE(held.record.projection->currentData().toString(), projection);
  }

  // Saving sends every key, a blank one with nothing after "=", then the projection;
  // loading again gives back what was saved.
  void SavesTheTemplate() {
    // Fills two fields, one of them padded, and leaves the others as the dialog starts them, so
    // the command line shows trimmed, default and blank values together.
    SheetSpecHeld held("/p/a.step");
    held.record.titleFields.value("createdBy")->setText(" Ann ");
    held.record.titleFields.value("finish")->setText("zinc plated");
    held.record.projection->setCurrentIndex(1);
    held.Control<QPushButton>("template-save")->click();
    QCOMPARE(held.record.templateSaid->text(), QString("Saving the company template..."));
    QTRY_COMPARE(held.record.templateSaid->text(), QString("Company template saved."));
    const QList<QJsonObject> runs = SheetSpecRuns();
    // Checked before the second dialog loads, as that load adds a run of its own to the log.
    QCOMPARE(runs.size(), 1);
    // The order of the keys is fixed. Blank keys are sent too, which lets a save clear a value
    // kept earlier, and the dialog's own "Drawing" is saved like a typed one.
    QCOMPARE(SheetSpecArgs(runs.first()),
             (QStringList{"cad", "sheet", "--template", "--set", "legalOwner=", "--set", "createdBy=Ann", "--set",
                          "checkedBy=", "--set", "approvedBy=", "--set", "documentType=Drawing", "--set",
                          "generalTolerances=", "--set", "material=", "--set", "finish=zinc plated", "--set",
                          "projection=third-angle", "--json"}));

    // A fresh dialog for another part, so what it shows can only come from the saved template. Of
    // the eight keys sent, three had a value, createdBy, documentType and finish, which gives "3
    // fields".
    SheetSpecHeld again("/p/b.step");
    again.Control<QPushButton>("template-load")->click();
    QTRY_COMPARE(again.record.templateSaid->text(), QString("Company template loaded: 3 fields."));
    QCOMPARE(again.record.titleFields.value("createdBy")->text(), QString("Ann"));
    QCOMPARE(again.record.titleFields.value("finish")->text(), QString("zinc plated"));
    QCOMPARE(again.record.projection->currentIndex(), 1);
  }

  // A refusal says the engine's words; with none, why the run did not answer.
  void TemplateRefusalsSayWhy() {
    SheetSpecHeld held("/p/a.step");
    // A marker that shows whether a refused load touches the fields.
    held.record.titleFields.value("legalOwner")->setText("Kept");
    {
      // The block limits the refusal to these two clicks, so the crash case after it does not meet
      // a refusal instead.
      const KeskTest::Env refuse("KESK_STANDIN_TEMPLATE_REFUSE", "the company template is locked");
      held.Control<QPushButton>("template-load")->click();
      QTRY_COMPARE(held.record.templateSaid->text(), QString("Template not loaded: the company template is locked"));
      held.Control<QPushButton>("template-save")->click();
      QTRY_COMPARE(held.record.templateSaid->text(), QString("Template not saved: the company template is locked"));
    }
    QCOMPARE(held.record.titleFields.value("legalOwner")->text(), QString("Kept"));
    const KeskTest::Env crash("KESK_STANDIN_RUN_CRASH", "kill");
    for (const char* word : {"template-load", "template-save"}) {
      // The click replaces the earlier message with one ending in "...", so the wait below cannot
      // be met by the text of the previous round.
      held.Control<QPushButton>(word)->click();
      QTRY_VERIFY(!held.record.templateSaid->text().endsWith("..."));
      const QString said = held.record.templateSaid->text();
      // Comparing with a QByteArray compares the characters. Two const char pointers would be
      // compared by address.
      const QString head = word == QByteArray("template-load") ? "Template not loaded: " : "Template not saved: ";
      // The reason for a crash is not spelled out here, so the check asks for the right opening
      // and at least nine characters after it. An opening with no reason fails.
      QVERIFY2(said.startsWith(head) && said.size() > head.size() + 8, qPrintable(said));
      // Text taken from a process often ends in a newline, which must not reach the label.
      QVERIFY2(said.trimmed() == said, qPrintable(said));
    }
  }

  // Asked twice, only the latest answer is shown: the first, slower one is dropped.
  void LateTemplateAnswerIsDropped() {
    // The second load answers from this file, and the first from the fixed text set below. The
    // values "New" and "Late" tell which answer was shown.
    SheetSpecWrite(SheetSpecKept(), R"({"legalOwner": "New"})");
    SheetSpecHeld held("/p/a.step");
    // The first load is held until the second one has answered.
    const KeskTest::RunGate gate("template-gate");
    // Both variables are set only around the first call. A run takes its environment when it
    // starts, so unsetting them right afterwards leaves the first run held and the second one
    // free.
    qputenv("KESK_STANDIN_RUN_HOLD", gate.Name());
    qputenv("KESK_STANDIN_RUN_STDOUT", R"({"template": {"legalOwner": "Late", "checkedBy": "Late"}})");
    LoadSheetTemplate(held.record, false);
    qunsetenv("KESK_STANDIN_RUN_STDOUT");
    qunsetenv("KESK_STANDIN_RUN_HOLD");
    held.Control<QPushButton>("template-load")->click();
    QTRY_COMPARE(held.record.templateSaid->text(), QString("Company template loaded: 1 field."));
    QVERIFY(gate.Release());
    // Waits until the engine has no running child left, so the late answer has really come in.
    // Without this the checks below could pass merely because they ran too early.
    QTRY_COMPARE(Engine::ChildrenHeld(), 0);
    // Gives anything still queued by the late reply its chance to change the dialog.
    QCoreApplication::processEvents();
    QCOMPARE(held.record.templateSaid->text(), QString("Company template loaded: 1 field."));
    QCOMPARE(held.record.titleFields.value("legalOwner")->text(), QString("New"));
    // Only the late answer holds checkedBy, so this also catches an answer applied in part.
    QCOMPARE(held.record.titleFields.value("checkedBy")->text(), QString());
  }

  // What the engine's sheet does not draw is greyed with the engine's reason, a box the
  // person ticked first unticked; what it draws stays offered. An answer that names
  // nothing greys nothing.
  void WhatTheSheetCannotDrawIsGreyed_data() {
    // One row answers with reasons and the other with none. The test takes the same path for both
    // and turns its expectations round by the flag.
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("greyed");
    const QString side = "the Kesk engine draws no %1 on its sheets";
    const QString kind = "the Kesk engine draws lengths, radii and diameters of single edges, and no %1";
    const QString fitOnly = "the Kesk engine holds no table of ISO fits, so it writes a fit as its designation only";
    // Most keys give one reason for a whole part of the sheet. "dimensions" and "fitShownAs" go
    // one level deeper, because only some of their choices are refused.
    const QJsonObject notDrawn{
        {"section", side.arg("section view")},
        {"detail", side.arg("detail view")},
        {"revisions", side.arg("revision table")},
        {"partsList", side.arg("parts list")},
        {"balloons", side.arg("balloons")},
        {"dimensions", QJsonObject{{"angle", kind.arg("angle between two edges")},
                                   {"position", kind.arg("position of one edge from another")}}},
        {"fitShownAs", QJsonObject{{"limits", fitOnly}, {"both", fitOnly}}}};
    QTest::newRow("a sheet that draws few") << QJsonDocument(QJsonObject{{"template", QJsonObject()},
                                                                         {"notDrawn", notDrawn}})
                                                   .toJson(QJsonDocument::Compact)
                                            << true;
    QTest::newRow("an engine that draws all") << QByteArray(R"({"template": {}})") << false;
  }
  void WhatTheSheetCannotDrawIsGreyed() {
    QFETCH(QByteArray, answer);
    QFETCH(bool, greyed);
    // Makes the engine print this answer whatever it is asked, so no template file is needed.
    qputenv("KESK_STANDIN_RUN_STDOUT", answer);
    // A circle with a radius, so that the dialog can offer radius and diameter as well as length.
    // Without an edge there would be no kinds to grey.
    SheetEdge rim;
    rim.token = "edge:rim";
    rim.ref = "Edge12";
    rim.geometry = "Circle";
    rim.hasRadius = true;
    rim.radiusMm = 10;
    // Drawn under the program's own sheet, which inks every field alike.
    qApp->setStyleSheet(Style::Sheet());
    // Puts the application's style back on every way out, including a failed check. As it is
    // declared before the dialog's owner, the dialog is deleted first and the style reset after
    // it.
    const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    // Built directly and not through SheetSpecHeld, which passes no edges.
    SheetDialog record = BuildSheetDialog(nullptr, "/p/plate.step", {rim}, {});
    const std::unique_ptr<QDialog> owner(record.dialog);
    // These three choices are made before the answer arrives, each of something the first row's
    // engine refuses. They show that a refusal also takes back what is already chosen.
    record.section->setChecked(true);
    record.dimensionAs->setCurrentIndex(4);
    record.fitAs->setCurrentIndex(2);
    LoadSheetTemplate(record, false);
    QTRY_VERIFY(!record.templateSaid->text().endsWith("..."));
    // Said in the engine's name, and of what it does not draw only: a reason that named
    // what it draws would claim centre marks that no box asked for.
    const QString side = "the Kesk engine draws no %1 on its sheets";
    const QString kind = "the Kesk engine draws lengths, radii and diameters of single edges, and no %1";
    // Each control is paired with the reason it should show. The fields of a section or detail
    // share the reason of their box, and the second edge takes that of the angle, the kind that
    // needs it.
    const QList<std::pair<QString, QString>> controls{
        {"section", side.arg("section view")},       {"section-point", side.arg("section view")},
        {"section-normal", side.arg("section view")}, {"section-page", side.arg("section view")},
        {"detail", side.arg("detail view")},         {"detail-view", side.arg("detail view")},
        {"detail-centre", side.arg("detail view")},  {"detail-radius", side.arg("detail view")},
        {"detail-scale", side.arg("detail view")},   {"detail-page", side.arg("detail view")},
        {"revisions", side.arg("revision table")},   {"add-revision", side.arg("revision table")},
        {"balloon-item", side.arg("balloons")},      {"second-edge", kind.arg("angle between two edges")}};
    for (const auto& [word, why] : controls) {
      QWidget* control = Hand<QWidget>(record.dialog, "drawing-sheet." + word);
      QVERIFY2(control, qPrintable(word));
      // With nothing refused, the detail fields must be enabled although their box is not ticked.
      // Enabling here follows the engine's answer and not the tick.
      QCOMPARE(control->isEnabled(), !greyed);
      QCOMPARE(control->toolTip(), greyed ? why : QString());
    }
    // A greyed field reads greyed, its row's label with it, and takes no typing; the
    // name the sheet draws stays in the ink of a field to fill in.
    record.dialog->show();
    // The window has to be on screen before its controls are drawn and typed into below.
    QVERIFY(QTest::qWaitForWindowExposed(record.dialog));
    // A form layout knows only the labels of its own rows and the dialog may hold several, so each
    // is asked in turn. Null means that no form has a label for the field.
    const auto labelOf = [&record](QWidget* field) -> QWidget* {
      for (QFormLayout* form : record.dialog->findChildren<QFormLayout*>())
        if (QWidget* label = form->labelForField(field)) return label;
      return nullptr;
    };
    // The name is drawn by either engine, so it serves as the reference. It must reach 0xb0 (176),
    // while a greyed field must stay below 0x80 (128), which leaves a clear gap between the two.
    const int nameInk = SheetSpecInk(record.name);
    QVERIFY2(nameInk >= 0xb0, qPrintable(QString::number(nameInk, 16)));
    for (const char* word : {"section-point", "section-normal", "section-page", "detail-view", "detail-centre",
                             "detail-page", "detail-radius", "detail-scale"}) {
      QWidget* field = Hand<QWidget>(record.dialog, QStringLiteral("drawing-sheet.%1").arg(word));
      QWidget* label = labelOf(field);
      QVERIFY2(label, word);
      QCOMPARE(label->isEnabled(), !greyed);
      QCOMPARE(SheetSpecInk(field) < 0x80, greyed);
      QCOMPARE(SheetSpecInk(label) < 0x80, greyed);
    }
    auto* point = Hand<QLineEdit>(record.dialog, "drawing-sheet.section-point");
    // Kept for comparison, since the field starts with a value of its own and is not expected to
    // be empty.
    const QString pointWas = point->text();
    // A disabled widget ignores key events, so the "7" arrives only when the field is still
    // offered.
    QTest::keyClicks(point, "7");
    QCOMPARE(point->text() == pointWas, greyed);
    QCOMPARE(record.section->isChecked(), !greyed);
    // The greyed boxes say why where they stand, not only under the pointer.
    auto* said = Hand<QLabel>(record.dialog, "drawing-sheet.views-not-drawn");
    QVERIFY(said);
    // isHidden() tells whether the label itself was hidden, which does not depend on whether the
    // window around it is shown.
    QCOMPARE(said->isHidden(), !greyed);
    QCOMPARE(said->text(), greyed ? QString("Section View A-A is greyed: %1\nDetail View B is greyed: %2")
                                        .arg(side.arg("section view"), side.arg("detail view"))
                                  : QString());
    // Single entries of a combo box can be disabled only through its model, so the model's items
    // are what the test reads.
    auto* kinds = qobject_cast<QStandardItemModel*>(record.dimensionAs->model());
    QStringList offered;
    for (int i = 0; i < record.dimensionAs->count(); ++i)
      if (kinds->item(i)->isEnabled()) offered << record.dimensionAs->itemData(i).toString();
    // The list also gives the index of each kind: angle is 3 and position is 4, as used by the
    // checks around it.
    QCOMPARE(offered, greyed ? QStringList({"length", "radius", "diameter"})
                             : QStringList({"length", "radius", "diameter", "angle", "position"}));
    QCOMPARE(record.dimensionAs->itemData(3, Qt::ToolTipRole).toString(),
             greyed ? kind.arg("angle between two edges") : QString());
    // The position asked before the answer falls back to a kind the sheet draws; so does
    // a fit shown as both its designation and its limits.
    QCOMPARE(record.dimensionAs->currentData().toString(), greyed ? QString("length") : QString("position"));
    auto* ways = qobject_cast<QStandardItemModel*>(record.fitAs->model());
    // Entry 0, the designation alone, stays offered in both rows, so there is always an entry to
    // fall back to.
    QCOMPARE(QList<bool>({ways->item(0)->isEnabled(), ways->item(1)->isEnabled(), ways->item(2)->isEnabled()}),
             QList<bool>({true, !greyed, !greyed}));
    QCOMPARE(record.fitAs->itemData(1, Qt::ToolTipRole).toString(),
             greyed ? QString("the Kesk engine holds no table of ISO fits, so it writes a fit as its designation only")
                    : QString());
    QCOMPARE(record.fitAs->currentIndex(), greyed ? 0 : 2);
    // The remaining checks concern refusals that must last, and the second row has none.
    if (!greyed) return;
    // Choosing the edge again keeps the engine's refusals.
    record.dimensionEdge->setCurrentIndex(-1);
    // Setting the index it already has would send no signal. Going through -1 makes the dialog
    // work out the kinds for this edge again, which is where the refusals could be lost.
    record.dimensionEdge->setCurrentIndex(0);
    QVERIFY(!kinds->item(4)->isEnabled() && kinds->item(2)->isEnabled());
    QCOMPARE(record.dimensionAs->itemData(4, Qt::ToolTipRole).toString(), kind.arg("position of one edge from another"));
    // The spec a greyed box would have asked for is not written.
    QVERIFY(!SheetSpecFrom(record, "/p/plate.step").contains("section"));
  }

  // A drawing drawn again opens the dialog at the spec it was drawn from: Draw with
  // nothing changed asks for the same sheet, its scale, views, projection and title block
  // included, whatever the company template holds and whatever scale the part would fit
  // at. A spec of an older file sets what it holds; the rest starts as the dialog's own.
  void DrawnAgainTheDialogAsksForTheSameSheet_data() {
    // An empty "asked" demands the whole spec back unchanged, and a filled one lists only the
    // members to compare.
    QTest::addColumn<QString>("drawn");     // the spec the drawing was drawn from
    QTest::addColumn<QByteArray>("kept");   // the company template; empty for none
    QTest::addColumn<QString>("asked");     // the members Draw then asks for; empty: the drawn spec
    const QString plain = R"({"name": "Part1 drawing", "of": "a.step", "sheet": "A3", "scale": 0.5,
        "views": ["front", "top", "right"], "projection": "first-angle", "template": true,
        "title": {"title": "Part1", "documentType": "Drawing", "issued": "2026-12-30", "sheetOf": "1/1",
                  "material": "Steel S235"},
        "hiddenLines": false, "centreMarks": false})";
    QTest::newRow("A3 at 1:2 in three views") << plain << QByteArray() << QString();
    // On a new sheet a silent load would turn "Drawing" into "TPL". Here the drawn spec has to win
    // over all three values of the template.
    QTest::newRow("the company template puts nothing over it")
        << plain
        << QByteArray(R"({"projection": "third-angle", "legalOwner": "Kesk Works", "documentType": "TPL"})")
        << QString();
    // Fills every part of the dialog: four revisions with gaps in them, a coordinate of three
    // decimals (5.125) that must survive being shown as text, and a title block without "title" or
    // "issued", which must stay without them and not get the dialog's own.
    QTest::newRow("fitted, with all the dialog asks")
        << QString(R"({"name": "full", "of": "a.step", "sheet": "A2", "scale": "fit", "views": ["front", "iso"],
            "projection": "third-angle", "template": true,
            "title": {"number": "10000123", "partVersion": "000-01", "revision": "D", "sheetOf": "2/3",
                      "finish": "zinc plated", "generalTolerances": "ISO 2768-m", "legalOwner": "Kesk Works",
                      "createdBy": "Ann", "checkedBy": "Bo", "approvedBy": "Cy", "documentType": "Assembly"},
            "revisions": [{"rev": "A", "date": "2026-01-02", "description": "first", "by": "Ann"},
                          {"rev": "B", "date": "", "description": "holes", "by": ""},
                          {"rev": "C", "date": "", "description": "", "by": "Bo"},
                          {"rev": "D", "date": "2026-12-01", "description": "thicker", "by": "Cy"}],
            "hiddenLines": true, "centreMarks": true,
            "section": {"atMm": [5.125, 10, 2.5], "normal": [0, 0, 1], "pageAtMm": [60, 200]},
            "detail": {"view": "front", "centreMm": [3, 4], "radiusMm": 12.5, "magnification": 4,
                       "pageAtMm": [210, 230]},
            "dimensions": [{"view": "front", "of": "edge:1", "as": "length"}],
            "partsList": [{"item": 1, "number": "base", "description": "base", "qty": 2}],
            "balloons": [{"item": 1, "atMm": [30, 60], "toMm": [120, 100]}]})")
        << QByteArray(R"({"projection": "first-angle", "createdBy": "T. Maker"})") << QString();
    // With no scale in the old spec, "fit" is expected, and with no projection, first-angle. The
    // title block is checked separately at the end of the test.
    QTest::newRow("an older file's spec")
        << QString(R"({"name": "old", "of": "a.step", "sheet": "A1", "views": ["front", "left"]})") << QByteArray()
        << QString(R"({"name": "old", "sheet": "A1", "scale": "fit", "views": ["front", "left"],
                       "projection": "first-angle", "hiddenLines": false})");
  }
  void DrawnAgainTheDialogAsksForTheSameSheet() {
    QFETCH(QString, drawn);
    QFETCH(QByteArray, kept);
    QFETCH(QString, asked);
    // Written before the dialog opens, since opening it is what starts the load.
    if (!kept.isEmpty()) SheetSpecWrite(SheetSpecKept(), kept);
    const QJsonObject spec = QJsonDocument::fromJson(drawn.toUtf8()).object();
    QVERIFY(!spec.isEmpty());
    // Drawn once its template has answered, which might put the company's over it.
    QString templateSaid;
    // A std::function, so that the lambda can pass itself to the timer again. It captures locals
    // by reference, which holds because the dialog call below does not return until the dialog is
    // closed.
    std::function<void()> drawOnceLoaded = [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      auto* said = dialog ? Hand<QLabel>(dialog, "drawing-sheet.template-said") : nullptr;
      // Tries again every 20 ms while there is no modal dialog yet, or while its label still ends
      // in "...".
      if (!said || said->text().endsWith("...")) {
        QTimer::singleShot(20, qApp, drawOnceLoaded);
        return;
      }
      // Copied before accept(), because the label may go with the dialog.
      templateSaid = said->text();
      dialog->accept();
    };
    // Started before the dialog is asked for: that call blocks in its own event loop, and only a
    // timer already set can act inside it.
    QTimer::singleShot(0, qApp, drawOnceLoaded);
    QTemporaryDir folder;
    // Goes in as the spec to open at and comes back as the spec asked for. The part's size added
    // below must not be in the result, or the full comparison would fail.
    QJsonObject offered = spec;
    // The part's size, at which the views would fit at another scale than the drawing's.
    offered.insert("partSizeMm", QJsonArray{100, 50, 30});
    QVERIFY(AskForDrawingSheet(nullptr, folder.filePath("a.step"), offered, {}, QString()));
    // Makes sure that the load went through. After a failed one the fields would be unchanged for
    // the wrong reason.
    QVERIFY2(!templateSaid.startsWith("Template not loaded"), qPrintable(templateSaid));
    if (asked.isEmpty()) {
      // QJsonObject keeps its keys sorted, so the order in which the members were written does not
      // matter here.
      QCOMPARE(Compact(offered), Compact(spec));
      return;
    }
    const QJsonObject wanted = QJsonDocument::fromJson(asked.toUtf8()).object();
    for (auto member = wanted.begin(); member != wanted.end(); ++member)
      QVERIFY2(offered.value(member.key()) == member.value(),
               qPrintable(member.key() + ": " + Compact(QJsonObject{{"is", offered.value(member.key())}})));
    // The title block it did not keep starts as the dialog's own.
    QCOMPARE(offered.value("title").toObject().value("title").toString(), QString("a"));
    QCOMPARE(offered.value("title").toObject().value("documentType").toString(), QString("Drawing"));
  }

  // Deleted before its silent load answers, the dialog leaves nothing to answer to.
  void DeletedBeforeTheAnswer() {
    // Gives the held load a real value to put in, so its answer would have something to write to
    // the dialog.
    SheetSpecWrite(SheetSpecKept(), R"({"legalOwner": "New"})");
    // The load is held at the gate until the dialog is gone.
    const KeskTest::RunGate gate("deleted-gate");
    qputenv("KESK_STANDIN_RUN_HOLD", gate.Name());
    // On the heap, so the test can destroy the dialog while its load is still running.
    auto held = std::make_unique<SheetSpecHeld>("/p/a.step");
    LoadSheetTemplate(held->record, false);
    qunsetenv("KESK_STANDIN_RUN_HOLD");
    // The log entry shows that the child has started and has taken its environment. Deleting the
    // dialog earlier would test a run that had not begun.
    QTRY_COMPARE(SheetSpecRuns().size(), 1);
    // Deletes the dialog with the run still at the gate, so its answer can only come afterwards.
    held.reset();
    QVERIFY(gate.Release());
    // Another run of the same verb answers, and nothing else happens meanwhile.
    QObject probe;
    bool probed = false;
    // Waiting for this second reply keeps the event loop running after the gate is opened, so the
    // first reply can arrive as well. A callback that still used the deleted dialog would run in
    // that time.
    Engine::RunJsonAsync(
        &probe, {"cad", "sheet", "--template"}, [&probed](const EngineReply&) { probed = true; }, 30000);
    QTRY_VERIFY(probed);
  }

  // The parts list rows of a bill of materials: level-one rows only, numbered from 1.
  void PartsListFromTheBill_data() {
    QTest::addColumn<QByteArray>("bom");
    QTest::addColumn<QByteArray>("list");
    // The items are numbered by the rows kept, not by their place in the bill: "lid" is the fourth
    // row and becomes item 2. A level written 1.0 is the same JSON number as 1.
    QTest::newRow("levels 0 1 2 1")
        << QByteArray(R"({"rows": [{"level": 0, "item": "rig"}, {"level": 1, "item": "base", "count": 1},
                                   {"level": 2, "item": "nut"}, {"level": 1.0, "item": "lid", "count": 4}]})")
        << QByteArray(R"([{"item": 1, "number": "base", "description": "base", "qty": 1},
                          {"item": 2, "number": "lid", "description": "lid", "qty": 4}])");
    // Text "1", a fraction, a missing level and an entry that is no object are each skipped, and
    // none of them stops the others from being read.
    QTest::newRow("levels that are not the whole number 1")
        << QByteArray(R"({"rows": [{"level": "1", "item": "a"}, {"level": 1.5, "item": "b"}, {"item": "c"}, 7]})")
        << QByteArray("[]");
    // A designation counts only when it is text, and otherwise the item's name serves as the
    // number. The last row's name is not text, so it keeps its place with empty strings. A missing
    // count gives 0.
    QTest::newRow("designations")
        << QByteArray(R"({"rows": [{"level": 1, "item": "bolt", "designation": "M6x20"},
                                   {"level": 1, "item": "pin", "designation": 5},
                                   {"level": 1, "item": "cap", "designation": null},
                                   {"level": 1, "item": 3}]})")
        << QByteArray(R"([{"item": 1, "number": "M6x20", "description": "bolt", "qty": 0},
                          {"item": 2, "number": "pin", "description": "pin", "qty": 0},
                          {"item": 3, "number": "cap", "description": "cap", "qty": 0},
                          {"item": 4, "number": "", "description": "", "qty": 0}])");
    // Only the first entry of "placedAs" is considered: "left" becomes the description, while an
    // empty list, or a first entry of 2, falls back to the item's name even though "x" follows.
    QTest::newRow("placed as")
        << QByteArray(R"({"rows": [{"level": 1, "item": "a", "placedAs": ["left", "right"]},
                                   {"level": 1, "item": "b", "placedAs": []},
                                   {"level": 1, "item": "c", "placedAs": [2, "x"]}]})")
        << QByteArray(R"([{"item": 1, "number": "a", "description": "left", "qty": 0},
                          {"item": 2, "number": "b", "description": "b", "qty": 0},
                          {"item": 3, "number": "c", "description": "c", "qty": 0}])");
    // The quantity must be a whole JSON number: 2.5 and the text "4" both give 0, not a rounded or
    // converted value. A material that is not text is left out.
    QTest::newRow("counts and materials")
        << QByteArray(R"({"rows": [{"level": 1, "item": "a", "count": 2.5, "material": "S355"},
                                   {"level": 1, "item": "b", "count": "4", "material": 7}]})")
        << QByteArray(R"([{"item": 1, "number": "a", "description": "a", "qty": 0, "material": "S355"},
                          {"item": 2, "number": "b", "description": "b", "qty": 0}])");
    // "rows" as an object in place of an array gives an empty list.
    QTest::newRow("no rows") << QByteArray(R"({"rows": {"level": 1}})") << QByteArray("[]");
  }
  void PartsListFromTheBill() {
    QFETCH(QByteArray, bom);
    QFETCH(QByteArray, list);
    const QJsonDocument in = QJsonDocument::fromJson(bom);
    const QJsonDocument out = QJsonDocument::fromJson(list);
    // Guards the row's own JSON. Text that does not parse would otherwise turn into an empty
    // document and compare as one.
    QVERIFY(in.isObject() && out.isArray());
    QCOMPARE(QJsonDocument(PartsListFromBom(in.object())).toJson(QJsonDocument::Compact),
             out.toJson(QJsonDocument::Compact));
  }

  // A part with no assembly record beside it offers no parts list, nor balloons.
  void APartHasNoPartsList() {
    // The folder stays empty, so the dialog finds no "bracket.cadasm.json" and takes the file for
    // a part.
    QTemporaryDir folder;
    SheetSpecHeld held(folder.filePath("bracket.step"));
    auto* insert = held.Control<QPushButton>("insert-parts-list");
    QVERIFY(insert && !insert->isEnabled());
    const QString sentence = "bracket.step is a part; a parts list lists the parts of an assembly";
    QCOMPARE(insert->toolTip(), sentence);
    QCOMPARE(held.Control<QLabel>("parts-list-said")->text(), sentence);
    auto* add = held.Control<QPushButton>("add-balloon");
    QVERIFY(!add->isEnabled());
    QCOMPARE(add->toolTip(), QString("Insert the parts list first; a balloon names one of its items"));
    // The record's pointers and the named controls must be the same widgets, since the tests use
    // both ways to reach them.
    QCOMPARE(held.record.partsTable, held.Control<QTableWidget>("parts-list"));
    QCOMPARE(held.record.balloonList, held.Control<QListWidget>("balloons"));
    QCOMPARE(held.record.partsTable->columnCount(), 5);
    QCOMPARE(held.record.partsTable->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The four balloon boxes are the x and y of "atMm" followed by those of "toMm", so number 3 is
    // the y of the end point.
    QCOMPARE(held.Control<QDoubleSpinBox>("balloon-3")->value(), 100.0);
    // Nothing to balloon: the balloon rows are left out rather than offered greyed.
    for (const char* word : {"balloon-item", "balloon-3", "add-balloon", "balloons"})
      QVERIFY2(!held.Control(word)->isVisibleTo(held.record.dialog), word);
  }

  // The bill of the assembly fills the table and the balloon items; a second, shorter
  // bill replaces them and keeps the balloons already placed.
  void InsertsThePartsList() {
    QTemporaryDir folder;
    // Only the bolt gets a designation, so its row shows "M6x20" as number while the other parts
    // show their names.
    SheetSpecWrite(folder.filePath("bolt.partbuild.json"), R"({"designation": "M6x20"})");
    // Written before the dialog is built, because the record beside "rig.step" is what makes the
    // dialog offer the parts list.
    SheetSpecWrite(folder.filePath("rig.cadasm.json"), SheetSpecAssembly("rig", {"base", "bolt", "bolt", "lid"}));
    SheetSpecHeld held(folder.filePath("rig.step"));
    auto* insert = held.Control<QPushButton>("insert-parts-list");
    auto* said = held.Control<QLabel>("parts-list-said");
    auto* items = held.Control<QComboBox>("balloon-item");
    auto* add = held.Control<QPushButton>("add-balloon");
    QVERIFY(insert->isEnabled());
    QCOMPARE(said->text(), QString());
    // The casts give both pointers one type for the list. The dialog is never shown in this test,
    // so isVisibleTo() asks whether they would appear if it were.
    for (QWidget* balloon : {static_cast<QWidget*>(items), static_cast<QWidget*>(add)})
      QVERIFY(balloon->isVisibleTo(held.record.dialog));
    insert->click();
    QCOMPARE(said->text(), QString("Asking the engine for the bill of materials..."));
    // Four placed parts give three rows, as the two bolts share one.
    QTRY_COMPARE(said->text(), QString("3 rows from the bill of materials."));
    const QList<QJsonObject> runs = SheetSpecRuns();
    QCOMPARE(runs.size(), 1);
    // The record is named relative to the folder the run starts in, so the working folder checked
    // next is part of the same contract.
    QCOMPARE(SheetSpecArgs(runs.first()), (QStringList{"cad", "bom", "rig.cadasm.json", "--json"}));
    // The canonical path is compared because a temporary folder can be reached through a symbolic
    // link, and the process would report the resolved one.
    QCOMPARE(runs.first().value("cwd").toString(), QFileInfo(folder.path()).canonicalFilePath());
    QTableWidget* table = held.record.partsTable;
    QCOMPARE(table->rowCount(), 3);
    // The columns are item, number, description, material and quantity. The empty material is a
    // real cell here, not a missing one.
    QCOMPARE(SheetSpecTableRow(table, 1), (QStringList{"2", "M6x20", "bolt", "", "2"}));
    QVERIFY(!(table->item(1, 1)->flags() & Qt::ItemIsEditable));
    // The balloon choices show the description and not the number, so the bolt reads "bolt"
    // although its number is "M6x20".
    QCOMPARE(SheetSpecItems(items), (QStringList{"1  base", "2  bolt", "3  lid"}));
    QVERIFY(add->isEnabled());
    QCOMPARE(add->toolTip(), QString());

    // Index 2 is item 3. Only the first coordinate is changed, so the other three in the text are
    // the values the dialog starts with.
    items->setCurrentIndex(2);
    held.Control<QDoubleSpinBox>("balloon-0")->setValue(12.5);
    add->click();
    QCOMPARE(Rows(held.record.balloonList), QStringList{"Item 3 at 12.5, 60 to 120, 100 mm"});

    // Replacing the record between two clicks shows that each click asks for a new bill and that
    // the dialog reuses none.
    SheetSpecWrite(folder.filePath("rig.cadasm.json"), SheetSpecAssembly("rig", {"frame"}));
    insert->click();
    QTRY_COMPARE(said->text(), QString("1 rows from the bill of materials."));
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(SheetSpecTableRow(table, 0), (QStringList{"1", "frame", "frame", "", "1"}));
    QCOMPARE(SheetSpecItems(items), QStringList{"1  frame"});
    QCOMPARE(Rows(held.record.balloonList), QStringList{"Item 3 at 12.5, 60 to 120, 100 mm"});
    // Table, combo and spec are separate copies of the bill, so the spec is checked as well. It
    // holds the new one-row list together with the balloon placed for item 3.
    const QJsonObject spec = SheetSpecFrom(held.record, folder.filePath("rig.step"));
    QCOMPARE(Compact(QJsonObject{{"p", spec.value("partsList")}, {"b", spec.value("balloons")}}),
             Compact(Json(R"({"p": [{"item": 1, "number": "frame", "description": "frame", "qty": 1}],
                             "b": [{"item": 3, "atMm": [12.5, 60], "toMm": [120, 100]}]})")));
  }

  // A refused bill leaves the list as it was; an assembly named like an option reaches
  // the engine as a path.
  void PartsListRefusalsAndOperands() {
    QTemporaryDir folder;
    // The leading "-" would make the file name look like an option on the command line.
    SheetSpecWrite(folder.filePath("-rig.cadasm.json"), SheetSpecAssembly("-rig", {"base", "lid"}));
    SheetSpecHeld held(folder.filePath("-rig.step"));
    auto* insert = held.Control<QPushButton>("insert-parts-list");
    auto* said = held.Control<QLabel>("parts-list-said");
    insert->click();
    QTRY_COMPARE(said->text(), QString("2 rows from the bill of materials."));
    // The "./" keeps the operand from being read as an option. A name without the dash goes as it
    // is, as in the test above. value(0) yields an empty object if nothing was logged, so the
    // comparison fails without reading past the list.
    QCOMPARE(SheetSpecArgs(SheetSpecRuns().value(0)), (QStringList{"cad", "bom", "./-rig.cadasm.json", "--json"}));
    {
      const KeskTest::Env refuse("KESK_STANDIN_BOM_REFUSE", "the bill is locked");
      insert->click();
      QTRY_COMPARE(said->text(), QString("the bill is locked"));
    }
    // The table, the array behind the spec and the balloon choices are filled from the bill
    // separately, so each is checked for having kept its two rows.
    QCOMPARE(held.record.partsTable->rowCount(), 2);
    QCOMPARE(held.record.partsList->size(), 2);
    QCOMPARE(SheetSpecItems(held.Control<QComboBox>("balloon-item")), (QStringList{"1  base", "2  lid"}));
  }

  // Asked twice, the list shows the latest bill even when the first answers last.
  void LateBillIsDropped() {
    QTemporaryDir folder;
    // The second click reads this record and gives two rows, while the first is given a fixed bill
    // of one, so the row count alone tells which answer is shown.
    SheetSpecWrite(folder.filePath("rig.cadasm.json"), SheetSpecAssembly("rig", {"base", "lid"}));
    SheetSpecHeld held(folder.filePath("rig.step"));
    auto* insert = held.Control<QPushButton>("insert-parts-list");
    auto* said = held.Control<QLabel>("parts-list-said");
    // The first bill is held until the second one has answered.
    const KeskTest::RunGate gate("bill-gate");
    qputenv("KESK_STANDIN_RUN_HOLD", gate.Name());
    qputenv("KESK_STANDIN_RUN_STDOUT", R"({"rows": [{"level": 1, "item": "late"}]})");
    insert->click();
    qunsetenv("KESK_STANDIN_RUN_STDOUT");
    qunsetenv("KESK_STANDIN_RUN_HOLD");
    // Clicked while the first run is still held. click() does nothing on a disabled button, so the
    // button has to stay enabled during a run for this to start another.
    insert->click();
    QTRY_COMPARE(said->text(), QString("2 rows from the bill of materials."));
    QVERIFY(gate.Release());
    // As with the template, the late reply must have come in before the list is checked again.
    QTRY_COMPARE(Engine::ChildrenHeld(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(said->text(), QString("2 rows from the bill of materials."));
    QCOMPARE(held.record.partsTable->rowCount(), 2);
  }
};

// The moc output is included last because the Q_OBJECT class is defined in this source file, and
// the generated code needs its full definition above it.
KESK_TEST(SheetSpecTest)
#include "SheetSpecTest.moc"
