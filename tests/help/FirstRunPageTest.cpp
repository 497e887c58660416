#include "KeskTest.h"

#include "common/Preferences.h"
#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "assist/LocalModelStep.h"
#include "help/FirstRunPage.h"
#include "common/Samples.h"
#include "common/ModelHand.h"
#include "common/Navigation.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonArray>
#include <QPointer>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// The System fold's program rows, each as its name and value ("gmsh  Installed").
QStringList FirstRunPageEngineValues(const FirstRunPage& page) {
  QStringList names;
  for (const QWidget* row : page.findChildren<QWidget*>())
    if (row->objectName().startsWith(QLatin1String("FirstRunEngine")))
      names << (row->objectName() == QLatin1String("FirstRunEngines")
                    ? QStringLiteral("programs")
                    : row->objectName().mid(int(qstrlen("FirstRunEngine_"))).replace(QLatin1Char('_'), QLatin1Char(' ')));
  QStringList values;
  for (const QString& line : page.WhatItSays().split('\n'))
    for (const QString& name : std::as_const(names))
      if (line.startsWith(name + QStringLiteral("  "))) values << line;
  return values;
}

template <typename T>
T* FirstRunPageHand(const QWidget& page, const QString& hand) {
  for (T* widget : page.findChildren<T*>()) {
    if (widget->property("handId").toString() == hand && widget->isVisibleTo(const_cast<QWidget*>(&page)))
      return widget;
  }
  return nullptr;
}

// The verbs the stand-in logged in the data folder, as their first words.
QStringList FirstRunPageRuns() {
  QStringList runs;
  QFile log(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("first-run-runs.log")));
  if (!log.open(QIODevice::ReadOnly)) return runs;
  for (const QByteArray& line : log.readAll().split('\n')) {
    if (line.isEmpty()) continue;
    QStringList words;
    for (const QJsonValue& arg : QJsonDocument::fromJson(line).object().value("args").toArray())
      if (arg.toString() != QLatin1String("--json")) words << arg.toString();
    runs << words.join(u' ');
  }
  return runs;
}

LocalModelStep* FirstRunPageCard(const QWidget& page) {
  return page.findChild<LocalModelStep*>(QStringLiteral("LocalModel_first-run.local-model"));
}

// A program folder in app with the sample, if any, shipped beside it the way an install
// lays it out: its main file and README under Content/Samples/<id>. Empty where a folder
// or file could not be made.
QString FirstRunPageShipped(const QTemporaryDir& app, const Sample* sample) {
  const QString program = app.filePath(QStringLiteral("bin"));
  if (!QDir().mkpath(program)) return QString();
  if (!sample) return program;
  const QString folder = app.filePath(QStringLiteral("Content/Samples/") + sample->id);
  if (!QDir().mkpath(folder)) return QString();
  for (const QString& name : {sample->mainFile, QStringLiteral("README.md")}) {
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly)) return QString();
  }
  return program;
}

}  // namespace

class FirstRunPageTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    // The rows are read against a stand-in that names no outside program, whatever this
    // machine has installed.
    qputenv("KESK_STANDIN_FFMPEG", "missing");
  }
  void cleanupTestCase() { Engine::Internal::SetProgramFolder(QString()); }

  void aNewPageSaysItsSectionsInOrder() {
    FirstRunPage page(nullptr);
    const QStringList lines = page.WhatItSays().split('\n');
    QCOMPARE(lines.mid(0, 10),
             QStringList({"Set Up", "Units  mm", QStringLiteral("Navigation  %1").arg(Navigation::NameOf("kesk")),
                          "Theme  Dark", "AI Setup  AI Setup...  enabled", "Home", "New Part  New Part  enabled",
                          "Sketch a Part  Sketch a Part  enabled", "Describe a Part  Describe a Part  enabled",
                          "open a project  Open Project...  enabled"}));
    QCOMPARE(lines[10], QStringLiteral("open a part  Open Part...  enabled"));
    QCOMPARE(lines[11], QStringLiteral("Samples"));
    // The build ships the connecting rod beside the programs, and only it is offered.
    QCOMPARE(lines[12], QStringLiteral("V6 Connecting Rod  Open  enabled"));
    QVERIFY(!page.WhatItSays().contains(QStringLiteral("V6 Engine")));
    QVERIFY(!page.Settled());
    QCOMPARE(FirstRunPageEngineValues(page), QStringList({"programs  -"}));
    QVERIFY(!page.findChild<QWidget*>("FirstRunSample"));
  }

  // A wide page is used across: the samples stand beside the starts, level with Set Up,
  // not under them in the page's top-left corner.
  void aWidePageIsLaidOutAcross() {
    FirstRunPage page(nullptr);
    page.resize(1500, 900);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QLabel* setUp = nullptr;
    QLabel* samples = nullptr;
    for (QLabel* label : page.findChildren<QLabel*>()) {
      if (label->text() == QLatin1String("Set Up")) setUp = label;
      if (label->text() == QLatin1String("Samples")) samples = label;
    }
    QVERIFY(setUp && samples);
    QPushButton* newPart = nullptr;
    for (QPushButton* button : page.findChildren<QPushButton*>())
      if (button->text() == QLatin1String("New Part")) newPart = button;
    QVERIFY(newPart);
    const QPoint setUpAt = setUp->mapTo(&page, QPoint(0, 0));
    const QPoint samplesAt = samples->mapTo(&page, QPoint(0, 0));
    QCOMPARE(samplesAt.y(), setUpAt.y());
    QVERIFY(samplesAt.x() > newPart->mapTo(&page, QPoint(newPart->width(), 0)).x());
    QVERIFY(samplesAt.x() < page.width() / 2);
  }

  // With no tool where the system looks, the stand-in finds none of those it drives but
  // its own kernel, and the fold lists those alone: none it does not drive.
  // The System fold opens downward: the page stays where it was, Set Up and its Units row
  // where the person saw them, on a short page as on a tall one; the page's scroll bar
  // reaches the fold's last line, down to the local model's foot.
  void theSystemFoldOpensDownward_data() {
    QTest::addColumn<int>("height");
    QTest::newRow("a short page") << 260;
    QTest::newRow("a laptop's page") << 560;
    QTest::newRow("a tall page") << 1400;
  }

  void theSystemFoldOpensDownward() {
    QFETCH(int, height);
    FirstRunPage page(nullptr);
    page.resize(1060, height);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto* scroll = page.findChild<QScrollArea*>();
    QVERIFY(scroll);
    QScrollBar* bar = scroll->verticalScrollBar();
    QCOMPARE(bar->value(), 0);
    QLabel* setUp = nullptr;
    for (QLabel* label : page.findChildren<QLabel*>())
      if (label->text() == QLatin1String("Set Up")) setUp = label;
    QVERIFY(setUp);
    auto* units = FirstRunPageHand<QComboBox>(page, "first-run.setup.units");
    // Measured once the page has settled after showing.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const QPoint setUpAt = setUp->mapTo(&page, QPoint(0, 0));
    const QPoint unitsAt = units->mapTo(&page, QPoint(0, 0));
    QToolButton* fold = FirstRunPageHand<QToolButton>(page, "first-run.system");
    fold->click();
    auto* step = page.findChild<LocalModelStep*>();
    QVERIFY(step && step->isVisible());
    // Whatever the page does after the click, it has done once the events are through.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(bar->value(), 0);
    QCOMPARE(setUp->mapTo(&page, QPoint(0, 0)), setUpAt);
    QCOMPARE(units->mapTo(&page, QPoint(0, 0)), unitsAt);
    QWidget* room = scroll->viewport();
    bar->setValue(bar->maximum());
    QTRY_VERIFY_WITH_TIMEOUT(step->mapTo(room, QPoint(0, step->height())).y() <= room->height(), 60000);
  }

  void theDoctorRunsOnceAndFillsTheSystemRows() {
    QTemporaryDir nowhere;
    KeskTest::Env searched("PATH", nowhere.path().toUtf8());
    KeskTest::Env ffmpeg("KESK_STANDIN_FFMPEG", QByteArray());
    FirstRunPage page(nullptr);
    page.Ask();
    page.Ask();
    QVERIFY(!page.Settled());  // the answer comes through the event loop, never inside Ask
    QTRY_VERIFY_WITH_TIMEOUT(page.Settled(), 60000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(FirstRunPageEngineValues(page),
             QStringList({"Blender  -", "Open CASCADE  Installed", "gmsh  -", "CalculiX  -", "ffmpeg  -"}));
    page.show();
    FirstRunPageHand<QToolButton>(page, "first-run.system")->click();
    QString shown;
    QVERIFY(!page.FocusControl(QStringLiteral("FirstRunEngine_FreeCAD"), shown));
    QVERIFY(!page.FocusControl(QStringLiteral("FirstRunEngine_physics_Python"), shown));
    QVERIFY(page.FocusControl(QStringLiteral("FirstRunEngine_ffmpeg"), shown));
    QVERIFY2(shown.startsWith(QStringLiteral("ffmpeg is not installed, so viewport videos cannot run.")),
             qPrintable(shown));
    QVERIFY(page.FocusControl(QStringLiteral("FirstRunEngine_gmsh"), shown));
    QVERIFY(shown.startsWith(QStringLiteral("gmsh is not installed, so meshing for stress and heat cannot run.")));
  }

  // The tools this machine has are told installed, where they are and in the version
  // they say, as every other page that tells them.
  void theToolsOfThisMachineAreInstalled() {
    const QString gmsh = QStandardPaths::findExecutable(QStringLiteral("gmsh"));
    if (gmsh.isEmpty()) QSKIP("gmsh is not installed on this machine");
    FirstRunPage page(nullptr);
    page.Ask();
    QTRY_VERIFY_WITH_TIMEOUT(page.Settled(), 60000);
    QVERIFY(FirstRunPageEngineValues(page).contains(QStringLiteral("gmsh  Installed")));
    page.show();
    FirstRunPageHand<QToolButton>(page, "first-run.system")->click();
    QString shown;
    QVERIFY(page.FocusControl(QStringLiteral("FirstRunEngine_gmsh"), shown));
    QVERIFY2(shown.contains(QStringLiteral("Installed at %1. This is gmsh ").arg(gmsh)), qPrintable(shown));
  }

  void doctorRepliesThatAreNotAReport_data() {
    QTest::addColumn<bool>("ran");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("reasonStart");
    QTest::newRow("did not run") << false << -1 << "" << "kesk could not be started";
    QTest::newRow("an array") << true << 0 << "[1]"
                              << "Doctor exited 0 and answered with something that is not JSON: no error occurred";
    QTest::newRow("not JSON") << true << 1 << "oops"
                              << "Doctor exited 1 and answered with something that is not JSON: ";
    QTest::newRow("refused object") << true << 2 << "{\"machine\":{}}" << "Doctor answered without a list of checks";
  }
  void doctorRepliesThatAreNotAReport() {
    QFETCH(bool, ran);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, reasonStart);
    FirstRunPage page(nullptr);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    FirstRunPageHand<QToolButton>(page, "first-run.system")->click();
    EngineReply reply;
    reply.ran = ran;
    reply.exitCode = exitCode;
    reply.out = out;
    reply.reason = QStringLiteral("kesk could not be started");
    page.TakeDoctorReply(reply);
    // New rows show on the next turn of the event loop, when the old ones are gone.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(page.Settled());
    QCOMPARE(FirstRunPageEngineValues(page), QStringList({"programs  -"}));
    QString shown;
    QVERIFY2(page.FocusControl(QStringLiteral("FirstRunEngines"), shown), qPrintable(shown));
    QVERIFY2(shown.startsWith(reasonStart), qPrintable(shown));
    // The fold stayed open across the redraw that took the answer in.
    QVERIFY(FirstRunPageHand<QToolButton>(page, "first-run.system")->isChecked());
  }

  void anAlertingDoctorIsReadLikeAnyOther() {
    FirstRunPage page(nullptr);
    EngineReply reply;
    reply.ran = true;
    reply.exitCode = 2;
    reply.out = QStringLiteral(
        R"({"checks":[{"id":"gpu","severity":"alert"}],"machine":{"engines":[{"name":"ffmpeg","path":"/usr/bin/ffmpeg","carries":"video"}]}})");
    page.TakeDoctorReply(reply);
    QCOMPARE(FirstRunPageEngineValues(page), QStringList({"ffmpeg  Installed"}));
  }

  void withoutTheEngineTheStartsAreGreyedButOpeningIsNot() {
    QTemporaryDir empty;
    Engine::Internal::SetProgramFolder(empty.path());
    FirstRunPage page(nullptr);
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    const QList<QPair<QString, QString>> greyed{
        {"first-run.new-part", "Place a shape on the ground in a project."},
        {"first-run.sketch-a-part", "Draw a profile on XY, then Extrude it."},
        {"first-run.describe-a-part", "Write what the part is; Assist builds it as editable features."}};
    for (const auto& [hand, why] : greyed) {
      QPushButton* button = FirstRunPageHand<QPushButton>(page, hand);
      QVERIFY2(button, qPrintable(hand));
      QVERIFY(!button->isEnabled());
      QCOMPARE(button->property("handWhy").toString(), why);
    }
    for (const char* hand : {"first-run.open-a-project", "first-run.open-a-part"}) {
      QPushButton* button = FirstRunPageHand<QPushButton>(page, hand);
      QVERIFY2(button && button->isEnabled(), hand);
    }
  }

  void theButtonsAskTheWindow() {
    FirstRunPage page(nullptr);
    QSignalSpy project(&page, &FirstRunPage::OpenProjectWanted);
    QSignalSpy part(&page, &FirstRunPage::NewPartWanted);
    FirstRunPageHand<QPushButton>(page, "first-run.open-a-project")->click();
    FirstRunPageHand<QPushButton>(page, "first-run.new-part")->click();
    QCOMPARE(project.count(), 1);
    QCOMPARE(part.count(), 1);
  }

  // The strip under the rows is never an empty band: at rest it says what it is for, and
  // it says so again once a row's reason leaves it.
  void theInfoStripSaysWhatItIsForAtRest() {
    FirstRunPage page(nullptr);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QString idle = QStringLiteral("Point at a button or a row to read here what it does.");
    QCOMPARE(page.InfoLine(), idle);
    auto* openPart = page.findChild<QWidget*>(QStringLiteral("FirstRunOpenPart"));
    QVERIFY(openPart);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(openPart, &enter);
    QVERIFY(page.InfoLine().startsWith(QStringLiteral("Choose one mesh or one solid.")));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(openPart, &leave);
    QCOMPARE(page.InfoLine(), idle);
  }

  void focusingARow() {
    FirstRunPage page(nullptr);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QString shown;
    QVERIFY(page.FocusControl(QStringLiteral("FirstRunOpenProject"), shown));
    QCOMPARE(shown, QStringLiteral("Choose a directory holding a keskproj.json. The parts, the records and the "
                                   "placements in it come back as they were saved."));
    QCOMPARE(page.InfoLine(), shown);
    QVERIFY(!page.FocusControl(QStringLiteral("FirstRunEngines"), shown));
    QCOMPARE(shown, QStringLiteral("FirstRunEngines is not on screen, so the info line was not filled by it"));
    QVERIFY(!page.FocusControl(QStringLiteral("Nothing"), shown));
    QCOMPARE(shown, QStringLiteral("there is no row called Nothing on the first run page"));
  }

  // The local model card is made once and moved into each new System box, below the
  // engine rows and its heading; asking twice asks the doctor and the card's setup once.
  void theLocalModelCardLivesThroughTheRedraws() {
    KeskTest::Env log("KESK_STANDIN_RUN_LOG", "first-run-runs.log");
    QFile::remove(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("first-run-runs.log")));
    FirstRunPage page(nullptr);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QPointer<LocalModelStep> card = FirstRunPageCard(page);
    QVERIFY(card);
    QCOMPARE(card->shape, LocalModelStep::Shape::Facts);
    QCOMPARE(KeskTest::HandIdOf(card), QStringLiteral("first-run.local-model"));
    // Folded, the card is hidden with its box.
    QVERIFY(!card->isVisibleTo(&page));
    FirstRunPageHand<QToolButton>(page, "first-run.system")->click();
    QVERIFY(card->isVisibleTo(&page));
    page.Ask();
    page.Ask();
    QTRY_VERIFY(page.Settled());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_COMPARE(Engine::VerbsRunning(), 0);
    QVERIFY(card);
    QCOMPARE(FirstRunPageCard(page), card.data());
    QVERIFY(card->isVisibleTo(&page));
    QCOMPARE(page.findChildren<LocalModelStep*>().size(), 1);
    // The card sits in the new box beside the engine rows, after the heading.
    QWidget* box = card->parentWidget();
    QVERIFY(box && box->isAncestorOf(page.findChild<QWidget*>("FirstRunEngine_gmsh")));
    auto* boxLayout = box->layout();
    const int at = boxLayout->indexOf(card);
    QVERIFY(at > 0);
    auto* heading = qobject_cast<QLabel*>(boxLayout->itemAt(at - 1)->widget());
    QVERIFY(heading);
    QCOMPARE(heading->text(), QStringLiteral("Local Model"));
    // Both runs are under way at once, so the log holds them in either order.
    QStringList runs = FirstRunPageRuns();
    runs.sort();
    QCOMPARE(runs, (QStringList{"doctor", "models local"}));
    // The page's lines end with the heading and the card's own lines.
    const QStringList lines = page.WhatItSays().split('\n');
    const int headingAt = lines.indexOf(QStringLiteral("Local Model"));
    QVERIFY(headingAt > 0);
    QCOMPARE(lines[headingAt - 1], FirstRunPageEngineValues(page).last());
    QCOMPARE(lines.mid(headingAt + 1), card->said);
    QVERIFY(!card->said.isEmpty());
    for (const QString& line : card->said) QVERIFY2(line.startsWith(QLatin1String("local\t")), qPrintable(line));
    // A later redraw keeps the fold and the card.
    page.NoteTenMinutes(TenMinutesFacts());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(FirstRunPageCard(page), card.data());
    QVERIFY(card->isVisibleTo(&page));
  }

  void withoutACommandLineTheCardSaysSoAndNothingRuns() {
    KeskTest::Env log("KESK_STANDIN_RUN_LOG", "first-run-runs.log");
    QFile::remove(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("first-run-runs.log")));
    QTemporaryDir empty;
    Engine::Internal::SetProgramFolder(empty.path());
    FirstRunPage page(nullptr);
    page.Ask();
    QCOMPARE(Engine::VerbsRunning(), 0);
    QTRY_VERIFY(page.Settled());
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    QVERIFY(FirstRunPageRuns().isEmpty());
    QVERIFY2(FirstRunPageCard(page)->said.contains(QStringLiteral("local\tsays\tThe Kesk engine is missing, so this "
                                                                   "operation cannot run.")),
             qPrintable(FirstRunPageCard(page)->said.join('\n')));
    QVERIFY(page.WhatItSays().endsWith(FirstRunPageCard(page)->said.join('\n')));
    QVERIFY(FirstRunPageHand<QPushButton>(page, "first-run.open-a-project")->isEnabled());
  }

  // Only a shipped sample has its card: one that is not there is not offered at all,
  // and with none there the page has no Samples section.
  void onlyTheShippedSamplesAreOffered_data() {
    QTest::addColumn<QString>("shipped");
    QTest::newRow("nothing shipped") << "";
    QTest::newRow("the connecting rod shipped") << "con-rod";
  }

  void onlyTheShippedSamplesAreOffered() {
    QFETCH(QString, shipped);
    QTemporaryDir app;
    const Sample* sample = shipped.isEmpty() ? nullptr : Samples::Find(shipped);
    QVERIFY(shipped.isEmpty() || sample);
    const QString program = FirstRunPageShipped(app, sample);
    QVERIFY(!program.isEmpty());
    Samples::Internal::SetProgramFolder(program);
    FirstRunPage page(nullptr);
    Samples::Internal::SetProgramFolder(QString());
    const QStringList lines = page.WhatItSays().split('\n');
    QCOMPARE(lines.contains(QStringLiteral("Samples")), !shipped.isEmpty());
    for (const Sample& sample : Samples::Shown()) {
      auto* button = FirstRunPageHand<QToolButton>(page, QStringLiteral("first-run.") + ModelHand::Slug(sample.title));
      const bool here = sample.id == shipped;
      QCOMPARE(button != nullptr, here);
      QCOMPARE(page.findChild<QWidget*>(QStringLiteral("Sample_") + sample.id) != nullptr, here);
      QCOMPARE(lines.contains(sample.title + QStringLiteral("  Open  enabled")), here);
      QVERIFY(!lines.contains(sample.title + QStringLiteral("  Open  greyed")));
      if (here) QVERIFY(!button->property("handWhy").isValid());
    }
  }

  // The rod's card says its pull in the units chosen on this very page.
  void aSampleCardSaysItsFigureInTheUnitsChosen() {
    QTemporaryDir app;
    const Sample* sample = Samples::Find(QStringLiteral("con-rod"));
    QVERIFY(sample);
    const QString program = FirstRunPageShipped(app, sample);
    QVERIFY(!program.isEmpty());
    QString why;
    QVERIFY(Preferences::The()->SetUnitSystem(QStringLiteral("mm"), why));
    Samples::Internal::SetProgramFolder(program);
    {
      FirstRunPage page(nullptr);
      auto* button = FirstRunPageHand<QToolButton>(page, QStringLiteral("first-run.") + ModelHand::Slug(sample->title));
      QVERIFY(button);
      QVERIFY2(button->toolTip().startsWith(QStringLiteral("Stress study, 2 kN pull on the small end. ")),
               qPrintable(button->toolTip()));
      FirstRunPageHand<QComboBox>(page, "first-run.setup.units")->setCurrentIndex(2);
      QVERIFY2(button->toolTip().startsWith(QStringLiteral("Stress study, 449.6 lbf pull on the small end. ")),
               qPrintable(button->toolTip()));
    }
    Samples::Internal::SetProgramFolder(QString());
    QVERIFY(Preferences::The()->SetUnitSystem(QStringLiteral("mm"), why));
  }

  // The rod's tile says what it is under its title, whole; and the info line follows the
  // tile's button as it takes the focus, whatever row had the line before.
  void aSampleTileSaysWhatItIsAndOwnsTheInfoLine_data() {
    QTest::addColumn<QString>("before");
    QTest::newRow("after Open Part's row had the focus") << "focus";
    QTest::newRow("with the pointer left on Open Part's row") << "pointer";
  }
  void aSampleTileSaysWhatItIsAndOwnsTheInfoLine() {
    QFETCH(QString, before);
    QTemporaryDir app;
    const Sample* sample = Samples::Find(QStringLiteral("con-rod"));
    QVERIFY(sample);
    const QString program = FirstRunPageShipped(app, sample);
    QVERIFY(!program.isEmpty());
    QString why;
    QVERIFY(Preferences::The()->SetUnitSystem(QStringLiteral("mm"), why));
    Samples::Internal::SetProgramFolder(program);
    FirstRunPage page(nullptr);
    Samples::Internal::SetProgramFolder(QString());
    page.resize(900, 1000);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto* button = FirstRunPageHand<QToolButton>(page, QStringLiteral("first-run.") + ModelHand::Slug(sample->title));
    QVERIFY(button);
    auto* description = page.findChild<QLabel*>(QStringLiteral("FirstRunSampleDescription"));
    QVERIFY(description);
    const QString said = button->toolTip();
    QVERIFY2(said.startsWith(QStringLiteral("Stress study, 2 kN pull on the small end. ")), qPrintable(said));
    QCOMPARE(description->text(), said);
    QVERIFY(description->isVisible());
    QVERIFY2(description->height() >= description->heightForWidth(description->width()),
             qPrintable(QString("%1 high for %2").arg(description->height()).arg(description->heightForWidth(description->width()))));
    // Under the title, inside the card that holds both.
    QVERIFY(description->y() >= button->geometry().bottom());
    QVERIFY(description->parentWidget()->rect().contains(description->geometry()));
    auto* openPart = page.findChild<QWidget*>(QStringLiteral("FirstRunOpenPart"));
    QVERIFY(openPart);
    if (before == "focus") {
      openPart->setFocus(Qt::TabFocusReason);
    } else {
      QEvent enter(QEvent::Enter);
      QCoreApplication::sendEvent(openPart, &enter);
    }
    QVERIFY2(page.InfoLine().startsWith(QStringLiteral("Choose one mesh or one solid.")), qPrintable(page.InfoLine()));
    button->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(page.InfoLine(), said);
  }

  void theSetUpChoicesFollowAndChangeThePreferences() {
    QString why;
    QVERIFY(Preferences::The()->SetUnitSystem(QStringLiteral("m"), why));
    QVERIFY(Navigation::The()->Use(QStringLiteral("freecad"), why));
    {
      FirstRunPage page(nullptr);
      auto* units = FirstRunPageHand<QComboBox>(page, "first-run.setup.units");
      auto* navigation = FirstRunPageHand<QComboBox>(page, "first-run.setup.navigation");
      QCOMPARE(units->currentText(), QStringLiteral("m"));
      QCOMPARE(navigation->currentIndex(), 0);
      units->setCurrentIndex(2);
      QCOMPARE(Preferences::The()->UnitSystem(), QStringLiteral("in"));
      navigation->setCurrentIndex(1);
      QCOMPARE(Navigation::The()->Current(), QStringLiteral("solidworks"));
      navigation->setCurrentIndex(0);
      QCOMPARE(Navigation::The()->Current(), QStringLiteral("kesk"));
      auto* theme = FirstRunPageHand<QComboBox>(page, "first-run.setup.theme");
      QCOMPARE(theme->toolTip(), QStringLiteral("Light theme: not in this build"));
    }
    QVERIFY(Preferences::The()->SetUnitSystem(QStringLiteral("mm"), why));
  }
};

KESK_TEST(FirstRunPageTest)
#include "FirstRunPageTest.moc"
