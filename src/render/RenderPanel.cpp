/*
 * Builds the render panel's form and footer, keeps it in step with what is known about Blender,
 * and lets a caller set its controls by name and read its state back as text. The constructor
 * makes the widgets first and then follows a placeholder BlenderState; a later Follow swaps in
 * another one, and its Changed signal leads to BlenderChanged. A file choice or a render that is
 * refused goes to Settle with code 3 and the reason. SetControl writes to the same widgets a
 * person uses, so the same signal handlers run, and WhatItSays reads those widgets.
 */
#include "render/RenderPanel.h"

#include "common/HandId.h"
#include "render/BlenderDoor.h"
#include "render/BlenderState.h"
#include "render/RenderRunHere.h"
#include "render/WholeRowsScroll.h"
#include "sheets/SheetRows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QVBoxLayout>

const QString RenderPanel::kRenderChooseReason = QStringLiteral(
    "opens a file chooser for a STEP, an STL or a .cadasm.json assembly record; the part in the tab in front is the "
    "subject until one is chosen");

namespace {

// The box comes back without a parent, so the caller must place it. Filling an empty combo box
// selects its first item, which makes the first entry of each list the panel's default, such as
// Current View or Lights.
QComboBox* RenderPanelCombo(const QString& objectName, const QString& handId, const QStringList& items) {
  auto* box = new QComboBox();
  box->setObjectName(objectName);
  HandId(box, handId);
  box->addItems(items);
  return box;
}

// The range must be set before the value. A new spin box runs from 0 to 99, so setting the width's
// 1280 first would leave 99 in it.
QSpinBox* RenderPanelSpin(const QString& objectName, const QString& handId, int low, int high, int value,
                          const QString& suffix) {
  auto* box = new QSpinBox();
  box->setObjectName(objectName);
  HandId(box, handId);
  box->setRange(low, high);
  box->setValue(value);
  box->setSuffix(suffix);
  return box;
}

QCheckBox* RenderPanelCheck(const QString& objectName, const QString& handId) {
  auto* box = new QCheckBox();
  box->setObjectName(objectName);
  HandId(box, handId);
  return box;
}

// Unlike the three helpers above, this one sets no object name, only the hand id.
QPushButton* RenderPanelButton(const QString& text, const QString& handId) {
  auto* button = new QPushButton(text);
  HandId(button, handId);
  return button;
}

}  // namespace

RenderPanel::RenderPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("RenderPanel"));
  // The line shows whole seconds, rounded down: 1499 ms reads as 1 s. Ticking twice a second keeps
  // the count from visibly skipping a second when a tick comes a little late. A clock that was
  // never started reads as 0.
  ticker.setInterval(500);
  connect(&ticker, &QTimer::timeout, this, [this] {
    clockLine->setText(QStringLiteral("Elapsed: %1 s").arg(clock.isValid() ? clock.elapsed() / 1000 : 0));
  });
  // Build has to come before Follow, because Follow calls BlenderChanged at once and that uses
  // whereBox.
  Build();
  // Until the dock is first shown the panel reads a view that has asked nothing.
  Follow(new BlenderState(this));
}

RenderPanel::~RenderPanel() = default;

// A null state, or the one already followed, changes nothing. The old state is disconnected so
// that it can no longer move this panel. It is deleted only if the panel is its parent, as with
// the constructor's placeholder; a state with another parent is left to that parent. After the
// constructor blender is therefore never set back to null here, and WhatItSays uses it without a
// test.
void RenderPanel::Follow(BlenderState* state) {
  if (!state || state == blender) return;
  if (blender) {
    disconnect(blender, nullptr, this, nullptr);
    if (blender->parent() == this) blender->deleteLater();
  }
  blender = state;
  connect(state, &BlenderState::Changed, this, &RenderPanel::BlenderChanged);
  BlenderChanged();
}

void RenderPanel::BlenderChanged() {
  // Index 1 is My Server and 0 is This Machine. The choice follows the settings only while no run
  // is alive and lastOutcome is 0, so news about Blender does not move the box during a run.
  if (!running.Alive() && lastOutcome == 0) whereBox->setCurrentIndex(blender->ServerNamed() ? 1 : 0);
  // Called even though whereBox's own signal leads to Note, because that signal is not sent when
  // the index stays the same, and the news may concern something else.
  Note();
}

// Makes every widget, lays them out in the order they are shown, and connects the signals last.
// Nothing set while building can therefore reach a handler that needs a widget not made yet.
void RenderPanel::Build() {
  const SheetRows::Page page = SheetRows::BuildPage(this, "RenderPanelInfo");
  // The same info label is handed to each control and fact row below, and FocusControl passes it
  // on when it looks for a control.
  info = page.info;
  info->setProperty("idle", QString());
  info->clear();
  QVBoxLayout* rows = page.rows;
  rows->setContentsMargins(10, 8, 10, 8);
  // The settings stand over the footer: the last one that fits stands whole above it.
  auto* scroll = new WholeRowsScroll(this);
  scroll->setFrameShape(page.scroll->frameShape());
  scroll->setWidgetResizable(true);
  // takeWidget releases the form from the old scroll area and setWidget gives it to the new one.
  // This must come before the old area is deleted, since a scroll area deletes the widget it still
  // holds, and with it the rows being filled here.
  scroll->setWidget(page.scroll->takeWidget());
  // replaceWidget hands back the old layout item, which then belongs to the caller, so it is
  // deleted here. The old scroll area itself is not deleted with that item and goes on the next
  // line.
  delete layout()->replaceWidget(page.scroll, scroll);
  delete page.scroll;

  BlenderDoor::Heading(rows, QStringLiteral("Subject"));
  // Fact rows start with empty text. Build only makes the labels and keeps pointers to them, so
  // the words are filled in later.
  subjectFact =
      BlenderDoor::Fact(rows, info, QStringLiteral("RenderSubject"), QStringLiteral("Subject"), QString());
  chooseButton = RenderPanelButton(QStringLiteral("Choose File..."), QStringLiteral("render.choose-file"));
  BlenderDoor::Control(
      rows, info, QStringLiteral("RenderChooseFile"), QStringLiteral("Other file"), chooseButton,
      kRenderChooseReason);
  // Made here but placed much further down, where it gets its row at the head of the footer.
  renderButton = RenderPanelButton(QStringLiteral("Render"), QStringLiteral("render.render"));

  BlenderDoor::Heading(rows, QStringLiteral("Camera"));
  viewBox = RenderPanelCombo(QStringLiteral("RenderViewBox"), QStringLiteral("render.view"),
                             {QStringLiteral("Current View"), QStringLiteral("Iso"), QStringLiteral("Top"),
                              QStringLiteral("Front"), QStringLiteral("Right")});
  BlenderDoor::Control(
      rows, info, QStringLiteral("RenderView"), QStringLiteral("View"), viewBox,
      QStringLiteral("Current View is the camera in the viewport now; the other four are the "
                     "engine's named views, fitted to the model's box by the render itself"));
  lensFact = BlenderDoor::Fact(rows, info, QStringLiteral("RenderLens"), QStringLiteral("Lens"), QString());

  BlenderDoor::Heading(rows, QStringLiteral("Look"));
  lookBox = RenderPanelCombo(QStringLiteral("RenderLookBox"), QStringLiteral("render.look"),
                             {QStringLiteral("From Card"), QStringLiteral("Metal"), QStringLiteral("Plastic"),
                              QStringLiteral("Rubber")});
  BlenderDoor::Control(
      rows, info, QStringLiteral("RenderLook"), QStringLiteral("Material"), lookBox,
      QStringLiteral("From Card draws each part in the look its material card's family has; the other "
                     "three draw every part in one of the engine's three looks"));
  cardFact = BlenderDoor::Fact(rows, info, QStringLiteral("RenderCard"), QStringLiteral("Card"), QString());
  // The order of these items matters: the handler at the end of Build goes by index, with 0 for
  // Lights, 1 for Studio, 2 for Outdoor and 3 for HDRI. An item put in between would enable the
  // wrong boxes.
  worldBox = RenderPanelCombo(QStringLiteral("RenderWorldBox"), QStringLiteral("render.world"),
                              {QStringLiteral("Lights"), QStringLiteral("Studio"), QStringLiteral("Outdoor"),
                               QStringLiteral("HDRI")});
  BlenderDoor::Control(
      rows, info, QStringLiteral("RenderWorld"), QStringLiteral("World"), worldBox,
      QStringLiteral("Lights uses the lights and the background below; Studio is a seamless backdrop "
                     "and three softboxes; Outdoor is a physical sky with the sun where it is set and "
                     "a ground; HDRI is the bundled CC0 sky over a shadow catcher"));
  groundBox = RenderPanelCombo(QStringLiteral("RenderGroundBox"), QStringLiteral("render.ground"),
                               {QStringLiteral("Preset"), QStringLiteral("None"), QStringLiteral("Shadow"),
                                QStringLiteral("Grass"), QStringLiteral("Concrete")});
  // The world starts at Lights, and its handler runs only when the choice changes. The ground box
  // and the two sun boxes must therefore be greyed by hand here, to match what the handler would
  // set for index 0.
  groundBox->setEnabled(false);
  BlenderDoor::Control(
      rows, info, QStringLiteral("RenderGround"), QStringLiteral("Ground"), groundBox,
      QStringLiteral("Preset is the world's own: grass outdoors, a shadow catcher under the HDRI; the "
                     "studio stands the part on its backdrop and takes none"));
  sunHeightBox = RenderPanelSpin(QStringLiteral("RenderSunHeightBox"), QStringLiteral("render.sun-height"), 0, 90, 35,
                                 QStringLiteral(" deg"));
  sunHeightBox->setEnabled(false);
  BlenderDoor::Control(
      rows, info, QStringLiteral("RenderSunHeight"), QStringLiteral("Sun height"), sunHeightBox,
      QStringLiteral("degrees above the horizon, outdoors only; a low sun throws long shadows"));
  sunBearingBox = RenderPanelSpin(QStringLiteral("RenderSunBearingBox"), QStringLiteral("render.sun-bearing"), 0, 359,
                                  135, QStringLiteral(" deg"));
  sunBearingBox->setEnabled(false);
  BlenderDoor::Control(rows, info, QStringLiteral("RenderSunBearing"), QStringLiteral("Sun bearing"),
                       sunBearingBox, QStringLiteral("the compass bearing the sun stands at, outdoors only"));
  lightsBox = RenderPanelCombo(QStringLiteral("RenderLightsBox"), QStringLiteral("render.lights"),
                               {QStringLiteral("Studio"), QStringLiteral("Sun"), QStringLiteral("Soft")});
  BlenderDoor::Control(
      rows, info, QStringLiteral("RenderLights"), QStringLiteral("Lights"), lightsBox,
      QStringLiteral("studio is key, fill and rim area lights scaled to the model, and the engine's "
                     "default; sun and soft are its other two presets"));
  backgroundBox = RenderPanelCombo(QStringLiteral("RenderBackgroundBox"), QStringLiteral("render.background"),
                                   {QStringLiteral("White"), QStringLiteral("Transparent")});
  BlenderDoor::Control(
      rows, info, QStringLiteral("RenderBackground"), QStringLiteral("Background"), backgroundBox,
      QStringLiteral("white is #ffffff, the engine's default, and renders as exactly that because the "
                     "colour transform is Standard; transparent writes an alpha channel"));

  // Where the render runs comes after what it looks like: the camera and the looks are
  // what a person sets for each picture, and in a dock short enough to scroll they stand
  // in view under the subject, not under the machine the render runs on.
  BlenderDoor::Heading(rows, QStringLiteral("Runs On"));
  // BlenderChanged and the run-here button set this box by index, so This Machine must stay first
  // and My Server second.
  whereBox = RenderPanelCombo(QStringLiteral("RenderWhereBox"), QStringLiteral("render.where"),
                              {QStringLiteral("This Machine"), QStringLiteral("My Server")});
  BlenderDoor::Control(
      rows, info, QStringLiteral("RenderWhere"), QStringLiteral("Run on"), whereBox,
      QStringLiteral("This Machine renders here; My Server renders on the machine Render > Render "
                     "Server Settings names"));
  serverFact =
      BlenderDoor::Fact(rows, info, QStringLiteral("RenderServer"), QStringLiteral("Server"), QString());
  blenderFact = BlenderDoor::Fact(rows, info, QStringLiteral("RenderBlender"), QStringLiteral("Blender here"),
                                  QString());
  refreshButton = RenderPanelButton(QStringLiteral("Refresh"), QStringLiteral("render.check-again"));
  BlenderDoor::Control(
      rows, info, QStringLiteral("RenderCheckAgain"), QStringLiteral("Blender, server"), refreshButton,
      QStringLiteral("asks Doctor and the four render settings again, after Blender was installed or a "
                     "server was named"));

  BlenderDoor::Heading(rows, QStringLiteral("Image"));
  // The lower limit of 16 is also written out in the reason text, here and for the height, so a
  // new limit has to be changed in both places.
  widthBox = RenderPanelSpin(QStringLiteral("RenderWidthBox"), QStringLiteral("render.width"), 16, 65536, 1280,
                             QStringLiteral(" px"));
  BlenderDoor::Control(rows, info, QStringLiteral("RenderWidth"), QStringLiteral("Width"), widthBox,
                       QStringLiteral("16 px is the engine's floor"));
  heightBox = RenderPanelSpin(QStringLiteral("RenderHeightBox"), QStringLiteral("render.height"), 16, 65536, 720,
                              QStringLiteral(" px"));
  BlenderDoor::Control(rows, info, QStringLiteral("RenderHeight"), QStringLiteral("Height"), heightBox,
                       QStringLiteral("16 px is the engine's floor"));
  samplesBox =
      RenderPanelSpin(QStringLiteral("RenderSamplesBox"), QStringLiteral("render.samples"), 1, 1000000, 64, QString());
  BlenderDoor::Control(
      rows, info, QStringLiteral("RenderSamples"), QStringLiteral("Samples"), samplesBox,
      QStringLiteral("Cycles samples per pixel. Adaptive sampling is off and the seed is 0, so the "
                     "same spec, Blender and CPU give the same pixels"));
  deviceBox = RenderPanelCombo(QStringLiteral("RenderDeviceBox"), QStringLiteral("render.device"),
                               {QStringLiteral("cpu"), QStringLiteral("metal"), QStringLiteral("cuda"),
                                QStringLiteral("optix")});
  BlenderDoor::Control(
      rows, info, QStringLiteral("RenderDevice"), QStringLiteral("Device"), deviceBox,
      QStringLiteral("cpu is the engine's default and the only device whose pictures repeat byte for "
                     "byte; a device the machine's Blender has no backend for is refused in Blender's "
                     "words"));
  denoiseBox = RenderPanelCheck(QStringLiteral("RenderDenoiseBox"), QStringLiteral("render.denoise"));
  BlenderDoor::Control(
      rows, info, QStringLiteral("RenderDenoise"), QStringLiteral("Denoise"), denoiseBox,
      QStringLiteral("off by default; on runs Blender's denoiser over the result, and a denoised "
                     "picture is not held to the record's same-image promise"));
  nameBox = new QLineEdit();
  nameBox->setObjectName(QStringLiteral("RenderNameBox"));
  HandId(nameBox, QStringLiteral("render.name"));
  BlenderDoor::Control(
      rows, info, QStringLiteral("RenderName"), QStringLiteral("Name"), nameBox,
      QStringLiteral("writes <name>.render.png and <name>.render.json beside the subject, and the spec "
                     "this panel wrote as <name>.renderspec.json"));
  overwriteBox = RenderPanelCheck(QStringLiteral("RenderOverwriteBox"), QStringLiteral("render.overwrite"));
  BlenderDoor::Control(
      rows, info, QStringLiteral("RenderOverwrite"), QStringLiteral("Overwrite"), overwriteBox,
      QStringLiteral("passes --force: the engine overwrites a picture of this name it cannot account "
                     "for; off, it replaces only a picture its own record says it made"));
  // The 1800 in the reason is the engine's limit, written separately from the box's starting value
  // of 1800. Changing one does not change the other.
  giveUpBox = RenderPanelSpin(QStringLiteral("RenderGiveUpBox"), QStringLiteral("render.give-up-after"), 10, 86400,
                              1800, QStringLiteral(" s"));
  BlenderDoor::Control(
      rows, info, QStringLiteral("RenderGiveUp"), QStringLiteral("Give up after"), giveUpBox,
      QStringLiteral("this window's own clock. The engine kills Blender at %1 s and no flag raises it")
          .arg(1800));
  rows->addStretch(1);

  const BlenderDoor::Footer footer = BlenderDoor::BuildFooter(
      this, info, QStringLiteral("Render"),
      QStringLiteral(
          "a render runs Blender to the end and writes its record then; it prints no progress on the way, "
          "so this window's clock is the only sign of a render in flight"));
  // These labels are kept as members because the ticker writes the elapsed time into clockLine,
  // and WhatItSays reads all three.
  outcomeLine = footer.outcome;
  clockLine = footer.elapsed;
  progressLine = footer.progress;
  // Render heads the footer, over the lines that say how the last run went: in a short
  // dock the settings scroll, and the act the panel is for stays in view.
  QWidget* go = BlenderDoor::Control(footer.layout, info, QStringLiteral("RenderGo"), QStringLiteral("Picture"),
                                     renderButton, QString());
  // Control adds its row at the end of the footer, so the row is taken out of the layout and put
  // back at the top. removeWidget does not delete the widget or change its parent, which is why it
  // can be inserted again.
  footer.layout->removeWidget(go);
  footer.layout->insertWidget(0, go);
  BlenderDoor::KeepFooterClearOfBar(footer, scroll);
  cannotLine = BlenderDoor::Note(footer.layout, BlenderDoor::kDim);
  cannotLine->setObjectName(QStringLiteral("RenderCannot"));
  footer.layout->removeWidget(cannotLine);
  // Moved in the same way to index 1, which puts it directly under the Render row. This has to
  // follow the move above, or the Render row would not yet stand at index 0.
  footer.layout->insertWidget(1, cannotLine);
  // Stop and Run Locally stand side by side under the footer's three lines.
  auto* footerButtons = new QHBoxLayout();
  footerButtons->setSpacing(6);
  footer.layout->addLayout(footerButtons);
  stopButton = RenderPanelButton(QStringLiteral("Stop"), QStringLiteral("render.stop"));
  stopButton->setParent(outcomeLine->parentWidget());
  // Greyed until a Changed signal from the panel finds Stoppable true; the connection at the end
  // of Build does that.
  stopButton->setEnabled(false);
  footerButtons->addWidget(stopButton);
  runHereButton = RunHere::Button(
      outcomeLine->parentWidget(), QStringLiteral("render"), QStringLiteral("render.run-here"), runHereBusy,
      [this](QString& why) {
        // The box is switched to This Machine before StartRender is called, so the render starts
        // with that choice showing. A refusal comes back through why, and the second callback
        // passes it to Settle.
        whereBox->setCurrentIndex(0);
        return StartRender(why);
      },
      [this](const QString& why) { Settle(3, why); });
  footerButtons->addWidget(runHereButton);
  footerButtons->addStretch(1);

  setMinimumWidth(272);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);

  connect(chooseButton, &QPushButton::clicked, this, [this] {
    // When askFile is set it takes the place of the file dialog, so a path can be supplied without
    // opening one.
    const QString chosen =
        askFile ? askFile()
                : QFileDialog::getOpenFileName(this, QStringLiteral("Choose what to render"), shown.folder,
                                               QStringLiteral("Parts and assemblies (*.step *.stp *.stl *.cadasm.json)"));
    // A cancelled dialog returns an empty string, and the subject then stays as it was.
    if (chosen.isEmpty()) return;
    QString why;
    if (!Choose(chosen, why)) Settle(3, why);
  });
  connect(renderButton, &QPushButton::clicked, this, [this] {
    QString why;
    if (!StartRender(why)) Settle(3, why);
  });
  // Of the form's boxes, only these, the width, the height, the name and the world run Note from
  // here when they change. A control added later whose value Note depends on needs its own
  // connection.
  for (QComboBox* box : {whereBox, viewBox, lookBox})
    connect(box, &QComboBox::currentIndexChanged, this, [this] { Note(); });
  for (QSpinBox* box : {widthBox, heightBox}) connect(box, &QSpinBox::valueChanged, this, [this] { Note(); });
  connect(nameBox, &QLineEdit::textChanged, this, [this] { Note(); });
  // Keeps only the boxes that count for the chosen world usable. Lights (0) enables lights and
  // background; Studio (1) enables none of the five; Outdoor (2) enables the ground and both sun
  // boxes; HDRI (3) enables the ground alone.
  connect(worldBox, &QComboBox::currentIndexChanged, this, [this](int index) {
    lightsBox->setEnabled(index == 0);
    backgroundBox->setEnabled(index == 0);
    groundBox->setEnabled(index >= 2);
    sunHeightBox->setEnabled(index == 2);
    sunBearingBox->setEnabled(index == 2);
    Note();
  });
  connect(refreshButton, &QPushButton::clicked, this, [this] { CheckAgain(); });
  connect(stopButton, &QPushButton::clicked, this, [this] { Stop(); });
  // The window tells of a render waiting for Blender by this signal alone.
  connect(this, &RenderPanel::Changed, this, [this] { stopButton->setEnabled(Stoppable()); });
}

bool RenderPanel::FocusControl(const QString& name, QString& reason) {
  return SheetRows::Reach(this, info, "control", "render panel", name, reason);
}

// Finds the widget by its object name, such as RenderWorldBox, and sets it according to its type.
// It returns false with a reason when the control is missing, greyed, of another type, or does not
// take the value.
bool RenderPanel::SetControl(const QString& name, const QString& value, QString& reason) {
  QWidget* widget = findChild<QWidget*>(name);
  if (!widget) {
    reason = QStringLiteral("there is no control called %1 on the render panel").arg(name);
    return false;
  }
  // This makes the order of calls matter: RenderSunHeightBox is refused until RenderWorldBox has
  // been set to Outdoor, because the world's handler is what enables it.
  if (!widget->isEnabled()) {
    reason = QStringLiteral("%1 is greyed on the render panel").arg(name);
    return false;
  }
  if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    // The text must match an item exactly, including case: Outdoor is found, while outdoor gives
    // index -1 and is refused.
    const int index = combo->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    const auto* model = qobject_cast<const QStandardItemModel*>(combo->model());
    // An item can be greyed while the box itself is usable, and setCurrentIndex would still select
    // it, so the item is tested here. If the model is of another kind, or has no item at that
    // index, the entry counts as enabled.
    const bool enabled = index >= 0 && (!model || !model->item(index) || model->item(index)->isEnabled());
    if (!enabled) {
      reason = QStringLiteral("%1 does not offer %2 now").arg(name, value);
      return false;
    }
    combo->setCurrentIndex(index);
    return true;
  }
  if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
    bool ok = false;
    int given = value.toInt(&ok, 10);
    if (!ok) given = 0;
    spin->setValue(given);
    // setValue clamps to the range without reporting it, so a number outside the range shows up as
    // a difference. With RenderWidthBox, 5 becomes 16, which is not 5, and the reason names 16 to
    // 65536.
    if (spin->value() != given) {
      reason = QStringLiteral("%1 takes %2 to %3")
                   .arg(name, QString::number(spin->minimum()), QString::number(spin->maximum()));
      return false;
    }
    return true;
  }
  if (auto* check = qobject_cast<QCheckBox*>(widget)) {
    // Only the exact word true ticks the box; any other text clears it.
    check->setChecked(value == QLatin1String("true"));
    return true;
  }
  if (auto* line = qobject_cast<QLineEdit*>(widget)) {
    line->setText(value);
    return true;
  }
  reason = QStringLiteral("%1 is not a control the render panel can set").arg(name);
  return false;
}

// Puts the panel's state into lines of text, with the stored reason under those rows whose value
// needs explaining. It reads the widgets themselves, so it reports what they hold at the moment of
// the call.
QString RenderPanel::WhatItSays() const {
  const QString because = QStringLiteral("      because: %1");
  // Reading a row's reason back changes nothing on the panel.
  const auto reasonOf = [this](const char* row) {
    // ReasonOf is given a non-const panel while this method is const, hence the cast.
    return BlenderDoor::ReasonOf(const_cast<RenderPanel*>(this), row);
  };
  const auto onOff = [](bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); };
  QStringList lines;
  lines << QStringLiteral("subject: %1").arg(subjectFact->text());
  lines << QStringLiteral("view: %1, lens: %2").arg(viewBox->currentText(), lensFact->text());
  lines << because.arg(reasonOf("RenderLens"));
  lines << QStringLiteral("look: %1, card: %2").arg(lookBox->currentText(), cardFact->text());
  lines << because.arg(reasonOf("RenderCard"));
  lines << QStringLiteral("lights: %1, background: %2").arg(lightsBox->currentText(), backgroundBox->currentText());
  lines << QStringLiteral("world: %1, ground: %2, sun %3 deg up at %4 deg")
               .arg(worldBox->currentText(), groundBox->currentText(), QString::number(sunHeightBox->value()),
                    QString::number(sunBearingBox->value()));
  // The numbers are turned into strings first so that all five values go into one arg call, which
  // takes strings only.
  lines << QStringLiteral("image: %1 x %2 px, %3 samples, device %4, denoise %5")
               .arg(QString::number(widthBox->value()), QString::number(heightBox->value()),
                    QString::number(samplesBox->value()), deviceBox->currentText(), onOff(denoiseBox->isChecked()));
  // Both values go in through one call, so a name that happens to contain %2 is kept as typed and
  // not filled in as a place marker.
  lines << QStringLiteral("name: %1, overwrite %2").arg(nameBox->text(), onOff(overwriteBox->isChecked()));
  lines << QStringLiteral("run on: %1 (My Server %2)")
               .arg(whereBox->currentText(),
                    blender->ServerNamed() ? QStringLiteral("offered") : QStringLiteral("greyed"));
  lines << QStringLiteral("server: %1").arg(serverFact->text());
  lines << because.arg(reasonOf("RenderServer"));
  lines << QStringLiteral("blender: %1").arg(blenderFact->text());
  lines << because.arg(reasonOf("RenderBlender"));
  lines << QStringLiteral("the Render button is: %1")
               .arg(renderButton->isEnabled() ? QStringLiteral("able to act") : QStringLiteral("greyed"));
  // isVisible is true only when the label's parents are visible too, so a hidden panel reports
  // nothing here even if the label holds words.
  lines << QStringLiteral("and the line under it says: %1")
               .arg(cannotLine->isVisible() ? cannotLine->text() : QStringLiteral("nothing"));
  lines << QStringLiteral("and its reason box says: %1").arg(reasonOf("RenderGo"));
  lines << QStringLiteral("outcome: %1").arg(outcomeLine->text());
  lines << QStringLiteral("clock: %1").arg(clockLine->text());
  lines << QStringLiteral("progress: %1").arg(progressLine->text());
  for (const QString& line : progressLines) lines << QStringLiteral("  %1").arg(line);
  // The command and the spec are listed only once there is something to show, so a panel that has
  // run nothing ends with its progress lines.
  if (!lastArgv.isEmpty()) lines << QStringLiteral("argv: kesk %1").arg(lastArgv.join(QLatin1Char(' ')));
  if (!specWritten.isEmpty())
    lines << QStringLiteral("spec written: %1")
                 .arg(QString::fromUtf8(QJsonDocument(specWritten).toJson(QJsonDocument::Compact)));
  // The spec above is written as compact JSON, without line breaks, so it takes up a single line
  // of the joined text.
  return lines.join(QLatin1Char('\n'));
}
