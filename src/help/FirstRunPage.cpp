#include "help/FirstRunPage.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

#include "assist/LocalModelSetup.h"
#include "assist/LocalModelStep.h"
#include "common/Explain.h"
#include "common/FlowLayout.h"
#include "common/HandId.h"
#include "common/Preferences.h"
#include "engine/Engine.h"
#include "common/ModelHand.h"
#include "help/FirstRun.h"
#include "common/Samples.h"
#include "common/Navigation.h"

namespace {

const QString kFirstRunFocusStyle = QStringLiteral(".QWidget:focus { border: 1px solid #0070e0; }");

QString FirstRunColour(const QColor& colour) { return colour.name(QColor::HexRgb); }

}  // namespace

FirstRunPage::FirstRunPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FirstRunPage"));
  const SheetRows::Page page = SheetRows::BuildPage(this, "FirstRunInfo");
  scroll = page.scroll;
  body = page.body;
  rowsLayout = page.rows;
  info = page.info;
  // The strip under the rows explains the row under the pointer; with nothing to explain
  // yet it stood as an empty band above the tabs, so at rest it says what it is for.
  info->setProperty("idle", QStringLiteral("Point at a button or a row to read here what it does."));
  step = new LocalModelStep(LocalModelSetup::Instance(), LocalModelStep::Shape::Facts,
                            QStringLiteral("first-run.local-model"), info, body);
  Redraw();
}

FirstRunPage::~FirstRunPage() = default;

void FirstRunPage::Redraw() {
  said.clear();
  // Clearing the rows deletes the System box and every child of it: the card is taken
  // out of the box first and kept, to be put into the new box.
  if (step) {
    QWidget* holder = step->parentWidget();
    if (holder && holder->layout()) holder->layout()->removeWidget(step);
    if (holder != body) step->setParent(body);
    step->hide();
  }
  SheetRows::ClearRows(rowsLayout, info);
  engineFound = !Engine::Locate().isEmpty();
  FirstRunPlaces places;
  places.engineFound = engineFound;
  places.sampleThere = FirstRunSampleIsThere();
  places.sampleDir = QDir::cleanPath(FirstRunSampleDir());
  rows = BuildFirstRunRows(doctorState, doctor, doctorReason, places);
  cardRows = SampleCardRows(engineFound, Samples::CopyParent());
  // Two columns over the page: what a person sets and starts with on the left, the
  // samples and the system beside it, so that a wide window is not left empty but for
  // its top-left corner. The sections keep their order.
  QVBoxLayout* page = rowsLayout;
  auto* columns = new QWidget(body);
  columns->setObjectName(QStringLiteral("FirstRunColumns"));
  auto* across = new QHBoxLayout(columns);
  across->setContentsMargins(0, 0, 0, 0);
  across->setSpacing(48);
  // The left column is as wide as its rows need and no wider; the samples take the rest.
  auto* leftColumn = new QWidget(columns);
  leftColumn->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
  auto* left = new QVBoxLayout(leftColumn);
  left->setContentsMargins(0, 0, 0, 0);
  auto* rightColumn = new QWidget(columns);
  rightColumn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  auto* right = new QVBoxLayout(rightColumn);
  right->setContentsMargins(0, 0, 0, 0);
  left->setSpacing(page->spacing());
  right->setSpacing(page->spacing());
  across->addWidget(leftColumn, 0);
  across->addWidget(rightColumn, 1);
  page->addWidget(columns);
  // Shown now, not when the layout's queued show comes: the rows in it are read at once.
  columns->show();
  rowsLayout = left;
  DrawSetUp();
  DrawHome();
  left->addStretch(1);
  rowsLayout = right;
  DrawSamples();
  DrawSystem();
  right->addStretch(1);
  rowsLayout = page;
  page->addStretch(1);
}

void FirstRunPage::DrawSetUp() {
  SheetRows::Heading(rowsLayout, body, said, QStringLiteral("Set Up"), true);
  auto choice = [this](const QString& label, const QString& hand, const QStringList& items, int current) {
    auto* row = new QWidget(body);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* name = new QLabel(label, row);
    name->setMinimumWidth(90);
    name->setStyleSheet(QStringLiteral("color: %1;").arg(FirstRunColour(SheetRows::kPlain)));
    auto* combo = new QComboBox(row);
    combo->setMinimumWidth(170);
    combo->addItems(items);
    combo->setCurrentIndex(current);
    HandId(combo, hand);
    layout->addWidget(name);
    layout->addWidget(combo);
    layout->addStretch(1);
    rowsLayout->addWidget(row);
    said.append(QStringLiteral("%1  %2").arg(label, combo->currentText()));
    return combo;
  };

  const QString unit = Preferences::The()->UnitSystem();
  const int unitIndex = unit == QLatin1String("m") ? 1 : unit == QLatin1String("in") ? 2 : 0;
  QComboBox* units = choice(QStringLiteral("Units"), QStringLiteral("first-run.setup.units"),
                            {QStringLiteral("mm"), QStringLiteral("m"), QStringLiteral("in")}, unitIndex);
  connect(units, &QComboBox::currentTextChanged, this, [](const QString& text) {
    QString why;
    Preferences::The()->SetUnitSystem(text, why);
  });

  const int navIndex = Navigation::The()->Current() == QLatin1String("solidworks") ? 1 : 0;
  QComboBox* navigation =
      choice(QStringLiteral("Navigation"), QStringLiteral("first-run.setup.navigation"),
             {Navigation::NameOf(QStringLiteral("kesk")), Navigation::NameOf(QStringLiteral("solidworks"))}, navIndex);
  connect(navigation, &QComboBox::currentIndexChanged, this, [](int index) {
    QString why;
    Navigation::The()->Use(index == 1 ? QStringLiteral("solidworks") : QStringLiteral("kesk"), why);
  });

  QComboBox* theme = choice(QStringLiteral("Theme"), QStringLiteral("first-run.setup.theme"),
                            {QStringLiteral("Dark"), QStringLiteral("Light")}, 0);
  const QString lightWhy = QStringLiteral("Light theme: not in this build");
  if (auto* model = qobject_cast<QStandardItemModel*>(theme->model())) {
    if (QStandardItem* light = model->item(1)) {
      light->setEnabled(false);
      light->setToolTip(lightWhy);
    }
  }
  theme->setToolTip(lightWhy);

  // The AI setup is offered here rather than opened over the page at a first start, so
  // that the page's own choices stay in view.
  FirstRunRow ai;
  ai.name = QStringLiteral("AI Setup");
  ai.value = QStringLiteral("AI Setup...");
  ai.id = QStringLiteral("FirstRunAiSetup");
  ai.reason = QStringLiteral("Choose where Assist's models run: on this computer, on your own server or with an API key.");
  ai.tone = FirstRunRow::Ready;
  ai.acts = true;
  ai.enabled = true;
  ActionRow(ai, &FirstRunPage::AiSetupWanted);
}

void FirstRunPage::ActionRow(const FirstRunRow& row, void (FirstRunPage::*wanted)()) {
  auto* line = new QWidget(body);
  auto* lineLayout = new QHBoxLayout(line);
  lineLayout->setContentsMargins(0, 0, 0, 0);
  lineLayout->setSpacing(0);
  auto* panel = new QWidget(line);
  panel->setObjectName(row.id);
  panel->setFocusPolicy(Qt::TabFocus);
  panel->setAttribute(Qt::WA_StyledBackground, true);
  panel->setStyleSheet(kFirstRunFocusStyle);
  auto* panelLayout = new QHBoxLayout(panel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  auto* button = new QPushButton(row.value, panel);
  button->setMinimumWidth(170);
  button->setEnabled(row.enabled);
  HandId(button, QStringLiteral("first-run.%1").arg(ModelHand::Slug(row.name)));
  if (!row.enabled) button->setProperty("handWhy", row.reason);
  connect(button, &QPushButton::clicked, this, wanted);
  panelLayout->addWidget(button);
  panelLayout->addStretch(1);
  lineLayout->addWidget(panel, 1);
  rowsLayout->addWidget(line);
  Explain::For(panel, info, row.reason);
  said.append(QStringLiteral("%1  %2  %3%4")
                  .arg(row.name, row.value, row.enabled ? QStringLiteral("enabled") : QStringLiteral("greyed"),
                       QString()));
}

void FirstRunPage::DrawHome() {
  SheetRows::Heading(rowsLayout, body, said, QStringLiteral("Home"), true);
  auto start = [this](const QString& name, const QString& id, const QString& reason) {
    FirstRunRow row;
    row.name = name;
    row.value = name;
    row.id = id;
    row.reason = reason;
    row.tone = FirstRunRow::Ready;
    row.acts = true;
    row.enabled = engineFound;
    return row;
  };
  ActionRow(start(QStringLiteral("New Part"), QStringLiteral("FirstRunNewPart"),
                  QStringLiteral("Place a shape on the ground in a project.")),
            &FirstRunPage::NewPartWanted);
  ActionRow(start(QStringLiteral("Sketch a Part"), QStringLiteral("FirstRunNewSketch"),
                  QStringLiteral("Draw a profile on XY, then Extrude it.")),
            &FirstRunPage::NewSketchWanted);
  ActionRow(start(QStringLiteral("Describe a Part"), QStringLiteral("FirstRunDescribe"),
                  QStringLiteral("Write what the part is; Assist builds it as editable features.")),
            &FirstRunPage::DescribeWanted);
  for (const FirstRunRow& row : rows) {
    if (row.id == QLatin1String("FirstRunOpenProject")) ActionRow(row, &FirstRunPage::OpenProjectWanted);
    if (row.id == QLatin1String("FirstRunOpenPart")) ActionRow(row, &FirstRunPage::OpenPartWanted);
  }
}

void FirstRunPage::DrawSamples() {
  // Only a sample that ships beside the program is offered: a card for one that is not
  // there would promise what this installation cannot open. With none there, the
  // section is left out.
  QList<FirstRunRow> offered;
  for (const FirstRunRow& row : cardRows) {
    const Sample* sample = Samples::Find(row.id.mid(7));
    if (sample && Samples::Shipped(*sample)) offered.append(row);
  }
  if (offered.isEmpty()) return;
  SheetRows::Heading(rowsLayout, body, said, QStringLiteral("Samples"), true);
  // The cards wrap onto more rows rather than run past the page's edge.
  auto* strip = new QWidget(body);
  auto* stripLayout = new FlowLayout(strip, 6);
  for (const FirstRunRow& row : offered) {
    const QString sampleId = row.id.mid(7);
    const bool tryIt = sampleId == TryIt::SampleId();
    auto* card = new QWidget(strip);
    card->setObjectName(row.id);
    card->setFocusPolicy(Qt::TabFocus);
    card->setAttribute(Qt::WA_StyledBackground, true);
    card->setStyleSheet(kFirstRunFocusStyle);
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->setSpacing(2);
    auto* button = new QToolButton(card);
    button->setText(tryIt ? TryIt::CardTitle() : row.name);
    button->setCursor(Qt::PointingHandCursor);
    button->setEnabled(row.enabled);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFixedSize(196, 150);
    button->setIconSize(QSize(180, 101));
    const Sample* sample = Samples::Find(sampleId);
    if (sample != nullptr && !sample->thumbnail.isEmpty()) {
      const QString picture = QDir(Samples::ShippedDir(*sample)).filePath(sample->thumbnail);
      QPixmap pixmap;
      if (QFileInfo(picture).isFile() && pixmap.load(picture)) {
        const qreal ratio = devicePixelRatioF();
        QPixmap scaled = pixmap.scaled(QSize(qRound(180 * ratio), qRound(101 * ratio)),
                                       Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(ratio);
        button->setIcon(QIcon(scaled));
      }
    }
    button->setStyleSheet(QStringLiteral("QToolButton { padding: 6px; color: %1; background: %2; border: 1px solid "
                                         "%3;  border-radius: 2px; }QToolButton:hover:enabled { background: %4; "
                                         "}QToolButton:disabled { color: %5; }")
                              .arg(QStringLiteral("#ffffff"), QStringLiteral("#2f2f2f"),
                                   tryIt ? QStringLiteral("#0070e0") : QStringLiteral("#383838"),
                                   QStringLiteral("#575757"), QStringLiteral("#6a6a6a")));
    // The tile says what the sample is under its title, at the tile's width: a title
    // alone says too little to choose by.
    auto* description = new QLabel(row.reason, card);
    description->setObjectName(QStringLiteral("FirstRunSampleDescription"));
    description->setTextFormat(Qt::PlainText);
    description->setWordWrap(true);
    description->setStyleSheet(QStringLiteral("color: %1;").arg(FirstRunColour(SheetRows::kMuted)));
    // Its lines at the tile's width, whatever width the flow of cards would ask of it.
    const auto fitDescription = [description] {
      description->setFixedSize(196, description->heightForWidth(196));
    };
    fitDescription();
    // The info line follows the tile's button as it takes the focus or the pointer, as
    // it follows the card, so that it never keeps the line of a row left behind.
    Explain::For(card, info, row.reason);
    Explain::For(button, info, row.reason);
    HandId(button, QStringLiteral("first-run.%1").arg(ModelHand::Slug(row.name)));
    if (!row.enabled) button->setProperty("handWhy", row.reason);
    connect(button, &QToolButton::clicked, this, [this, sampleId] { emit SampleOpenWanted(sampleId); });
    // The reason gives the sample's figures in the person's units, so a change of units
    // on this page says it again.
    const QString rowId = row.id;
    connect(Preferences::The(), &Preferences::Changed, button,
            [this, card, button, description, fitDescription, rowId](const QString& group) {
      if (group != QLatin1String("units")) return;
      const FirstRunRow again = FirstRunRowNamed(SampleCardRows(engineFound, Samples::CopyParent()), rowId);
      if (again.id.isEmpty()) return;
      Explain::For(card, info, again.reason);
      Explain::For(button, info, again.reason);
      description->setText(again.reason);
      fitDescription();
      if (!again.enabled) button->setProperty("handWhy", again.reason);
    });
    cardLayout->addWidget(button);
    cardLayout->addWidget(description);
    stripLayout->addWidget(card);
    said.append(QStringLiteral("%1  %2  %3")
                    .arg(row.name, row.value, row.enabled ? QStringLiteral("enabled") : QStringLiteral("greyed")));
  }
  rowsLayout->addWidget(strip);
}

void FirstRunPage::DrawSystem() {
  auto* fold = new QToolButton(body);
  fold->setText(QStringLiteral("System"));
  fold->setCheckable(true);
  fold->setChecked(systemOpen);
  fold->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  fold->setArrowType(systemOpen ? Qt::DownArrow : Qt::RightArrow);
  HandId(fold, QStringLiteral("first-run.system"));
  rowsLayout->addWidget(fold);
  auto* box = new QWidget(body);
  auto* boxLayout = new QVBoxLayout(box);
  boxLayout->setContentsMargins(0, 0, 0, 0);
  rowsLayout->addWidget(box);
  box->setVisible(systemOpen);
  connect(fold, &QToolButton::toggled, this, [this, fold, box](bool open) {
    systemOpen = open;
    box->setVisible(open);
    fold->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    // The fold opens downward and the page stays where the person left it: scrolled up to
    // the fold's rows, the choices above it slid out of sight under the pointer. The
    // page's own scroll bar reaches the rows below its edge.
  });
  for (const FirstRunRow& row : rows) {
    if (row.acts) continue;
    const QColor colour =
        row.tone == FirstRunRow::Waiting || row.tone == FirstRunRow::Missing ? SheetRows::kMuted : SheetRows::kPlain;
    QLabel* cell = SheetRows::TwoCellRow(box, boxLayout, said, row.name, row.value, colour, false);
    SheetRows::MarkReasoned(cell, info, row.id, row.reason);
  }
  if (step) {
    SheetRows::Heading(boxLayout, box, said, QStringLiteral("Local Model"), true);
    boxLayout->addWidget(step);
    step->show();
  }
}

void FirstRunPage::Ask() {
  if (asked) return;
  asked = true;
  QPointer<FirstRunPage> self(this);
  Engine::RunJsonAsync(
      this, {QStringLiteral("doctor")},
      [self](const EngineReply& reply) {
        if (self) self->TakeDoctorReply(reply);
      },
      120000);
  // The card's own setup reads the local model report and redraws the card itself.
  if (step && step->setup) step->setup->Ask();
}

void FirstRunPage::TakeDoctorReply(const EngineReply& reply) {
  if (!reply.ran) {
    doctorState = SheetRows::ReadState::Refused;
    doctorReason = reply.reason;
  } else if (reply.out.trimmed().isEmpty()) {
    doctorState = SheetRows::ReadState::Refused;
    doctorReason = reply.sentence();
  } else {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(reply.out.toUtf8(), &error);
    if (document.isObject()) {
      doctorState = ReadDoctorReport(document.object(), doctor, doctorReason) ? SheetRows::ReadState::Read
                                                                              : SheetRows::ReadState::Unreadable;
    } else {
      doctorState = SheetRows::ReadState::Unreadable;
      doctorReason = QStringLiteral("Doctor exited %1 and answered with something that is not JSON: %2")
                         .arg(QString::number(reply.exitCode), error.errorString());
    }
  }
  Redraw();
}

QString FirstRunPage::WhatItSays() const {
  QStringList lines = said;
  if (step) lines << step->said;
  return lines.join(QLatin1Char('\n'));
}

bool FirstRunPage::FocusControl(const QString& name, QString& shown) {
  return SheetRows::Reach(this, info, "row", "first run page", name, shown);
}

QString FirstRunPage::InfoLine() const { return info ? info->text() : QString(); }

void FirstRunPage::NoteTenMinutes(const TenMinutesFacts&) { Redraw(); }
