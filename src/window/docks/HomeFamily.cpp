#include "window/docks/HomeFamily.h"

#include "window/CentreStack.h"
#include "window/Workspaces.h"
#include "window/docks/HomeContext.h"
#include "window/modelling/SketchFamily.h"

#include "commands/ToolGlyphs.h"
#include "common/FlowLayout.h"
#include "common/HandId.h"
#include "common/Preferences.h"
#include "common/TabAfterContent.h"
#include "engine/Engine.h"
#include "common/Samples.h"
#include "projectfiles/Project.h"

#include <QColor>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

QString Hex(int r, int g, int b) { return QColor(r, g, b).name(); }

const QString kHeadingStyle = QStringLiteral("color: %1; font-size: 11px; font-weight: 600;");

void Heading(QWidget* page, QVBoxLayout* layout, const QString& text) {
  auto* label = new QLabel(text, page);
  label->setStyleSheet(kHeadingStyle.arg(Hex(0x8a, 0x8f, 0x98)));
  layout->addWidget(label);
  layout->addSpacing(8);
}

QHBoxLayout* Row(QWidget* page, QVBoxLayout* layout, QWidget*& row) {
  row = new QWidget(page);
  auto* rowLayout = new QHBoxLayout(row);
  rowLayout->setContentsMargins(0, 0, 0, 0);
  rowLayout->setSpacing(12);
  layout->addWidget(row);
  return rowLayout;
}

QToolButton* Tile(QWidget* parent, const QString& label, const QString& glyph, const QString& handId) {
  auto* tile = new QToolButton(parent);
  tile->setText(label);
  tile->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  tile->setIcon(ToolGlyphs::Has(glyph) ? ToolGlyphs::Icon(glyph, 32) : ToolGlyphs::Blank(32));
  tile->setIconSize(QSize(32, 32));
  tile->setFixedSize(120, 84);
  tile->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid %2; border-radius: 2px; color: %3;  "
                                     "padding: 10px 6px 8px 6px; font-size: 12px; }QToolButton:hover:enabled { "
                                     "background: %4; color: %5; }QToolButton:disabled { color: %6; }")
                          .arg(Hex(0x2f, 0x2f, 0x2f), Hex(0x38, 0x38, 0x38), Hex(0xc0, 0xc0, 0xc0), Hex(0x57, 0x57, 0x57),
                               Hex(0xff, 0xff, 0xff), Hex(0x6a, 0x6a, 0x6a)));
  tile->setCursor(Qt::PointingHandCursor);
  HandId(tile, handId);
  return tile;
}

}  // namespace

HomeFamily::HomeFamily(HomeContext& window) : window(window) {}

HomeFamily::~HomeFamily() = default;

// "Stress study, 135266 nodes" reads "Stress study, 135,266 nodes": whole runs of five or
// more digits get a comma before every third digit from the right; the first letter is
// upper-cased.
// A tile's line broken between words into lines no wider than width, since a tool
// button neither wraps nor grows: a figure said in inches is longer than in millimetres.
QString HomeFamily::HomeTileLines(const QString& text, const QFontMetrics& metrics, int width) {
  QStringList lines;
  QString line;
  for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
    const QString longer = line.isEmpty() ? word : line + u' ' + word;
    if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
      lines << line;
      line = word;
    } else {
      line = longer;
    }
  }
  if (!line.isEmpty()) lines << line;
  return lines.join(u'\n');
}

QString HomeFamily::HomeSubtitle(const QString& subtitle) {
  static const QRegularExpression kLong(QStringLiteral("\\b\\d{5,}\\b"));
  QString out;
  qsizetype last = 0;
  for (auto it = kLong.globalMatch(subtitle); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    out += subtitle.mid(last, match.capturedStart() - last);
    const QString digits = match.captured();
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
      if (i > 0 && (digits.size() - i) % 3 == 0) grouped += QLatin1Char(',');
      grouped += digits[i];
    }
    out += grouped;
    last = match.capturedEnd();
  }
  out += subtitle.mid(last);
  if (!out.isEmpty()) out[0] = out[0].toUpper();
  return out;
}

QWidget* HomeFamily::BuildStartPage() {
  // Made where it is shown, in the scroll area that the page stack holds, so that it is
  // not restyled by a move.
  auto* scroll = new QScrollArea(window.Centre() ? static_cast<QWidget*>(window.Centre()) : &window.Host());
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  // What the page holds is made when the page is first reached (shown, asked for through
  // the stack, its title or its recent list) or after the window's first frame: a window
  // that starts on its first-run page does not wait for it.
  const auto fill = [this, scroll] {
    auto* page = new QWidget(scroll->viewport());
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(64, 48, 64, 48);
    layout->setSpacing(0);

    homeTitle = new QLabel(QStringLiteral("Home"), page);
    homeTitle->setStyleSheet(QStringLiteral("font-size: 22px; color: %1;").arg(Hex(0xff, 0xff, 0xff)));
    layout->addWidget(homeTitle);
    layout->addSpacing(24);

    // The AI setup is offered here, never laid over the work by itself.
    aiSetupOffer = new QWidget(page);
    auto* offerLayout = new QHBoxLayout(aiSetupOffer);
    offerLayout->setContentsMargins(0, 0, 0, 24);
    offerLayout->setSpacing(12);
    auto* offerText = new QLabel(QStringLiteral("Assist has no model yet: choose where its models run."), aiSetupOffer);
    offerText->setStyleSheet(QStringLiteral("color: %1;").arg(Hex(0xc0, 0xc0, 0xc0)));
    offerLayout->addWidget(offerText);
    auto* offerButton = new QPushButton(QStringLiteral("AI Setup..."), aiSetupOffer);
    HandId(offerButton, QStringLiteral("start.ai-setup"));
    connect(offerButton, &QPushButton::clicked, this, [this] { window.OpenAiSetup(); });
    offerLayout->addWidget(offerButton);
    offerLayout->addStretch(1);
    layout->addWidget(aiSetupOffer);
    aiSetupOffer->setVisible(!Preferences::The()->AiSetupDone());

    QWidget* row = nullptr;
    Heading(page, layout, QStringLiteral("NEW"));
    QHBoxLayout* rowLayout = Row(page, layout, row);
    QToolButton* newPart = Tile(row, QStringLiteral("New Part"), QStringLiteral("New Body"), QStringLiteral("start.new-part"));
    newPart->setToolTip(QStringLiteral("Empty part in Model. Next: Create Sketch"));
    connect(newPart, &QToolButton::clicked, this, [this] { window.NewEmptyPart(); });
    QToolButton* describe =
        Tile(row, QStringLiteral("Describe a Part"), QStringLiteral("Assist"), QStringLiteral("start.describe-a-part"));
    // The tool row draws no Assist of its own: the tile wears the Assist workspace's icon,
    // as the other three wear theirs.
    if (!ToolGlyphs::Has(QStringLiteral("Assist"))) describe->setIcon(Workspaces::WorkspaceIcon(QStringLiteral("Assist")));
    describe->setToolTip(QStringLiteral("Write what the part is; Assist builds it as editable features"));
    connect(describe, &QToolButton::clicked, this, [this] { window.DescribeAPart(); });
    QToolButton* sketch = Tile(row, QStringLiteral("Sketch"), QStringLiteral("Sketch"), QStringLiteral("start.sketch-a-part"));
    connect(sketch, &QToolButton::clicked, this, [this] {
      if (!HomeProjectOpen(QStringLiteral("Starting a sketch"))) return;
      QString why;
      if (!window.sketch().NewSketch(QStringLiteral("XY"), why))
        window.SayRefused(QStringLiteral("Starting a sketch"), why);
    });
    QToolButton* assembly =
        Tile(row, QStringLiteral("Assembly"), QStringLiteral("Assemble"), QStringLiteral("start.new-assembly"));
    connect(assembly, &QToolButton::clicked, this, [this] {
      if (HomeProjectOpen(QStringLiteral("Starting an assembly"))) window.NewJointDialog();
    });
    for (QToolButton* tile : {newPart, describe, sketch, assembly}) rowLayout->addWidget(tile);
    rowLayout->addStretch(1);
    layout->addSpacing(28);

    Heading(page, layout, QStringLiteral("OPEN"));
    rowLayout = Row(page, layout, row);
    QToolButton* open = Tile(row, QStringLiteral("Open..."), QStringLiteral("Open Part"), QStringLiteral("start.open-project"));
    connect(open, &QToolButton::clicked, this, [this] { window.OpenProjectDialog(); });
    rowLayout->addWidget(open);
    rowLayout->addStretch(1);
    layout->addSpacing(28);

    Heading(page, layout, QStringLiteral("RECENT PROJECTS"));
    startRecent = new QWidget(page);
    startRecent->setObjectName(QStringLiteral("StartRecent"));
    auto* recentLayout = new QVBoxLayout(startRecent);
    recentLayout->setContentsMargins(0, 0, 0, 0);
    recentLayout->setSpacing(2);
    layout->addWidget(startRecent);
    FillStartRecent();
    layout->addSpacing(28);

    // Only a sample that ships beside the program gets a tile: one that is not there
    // could not be opened. With none there, the section is left out.
    const QList<Sample> offered = Samples::Offered();
    if (!offered.isEmpty()) Heading(page, layout, QStringLiteral("SAMPLES"));
    // The sample tiles wrap onto more rows rather than run past the page's edge.
    row = new QWidget(page);
    row->setObjectName(QStringLiteral("StartSamples"));
    auto* samplesLayout = new FlowLayout(row, 12);
    layout->addWidget(row);
    const bool engineFound = !Engine::Locate().isEmpty();
    const qreal ratio = window.Host().devicePixelRatioF();
    for (const Sample& sample : offered) {
      auto* tile = new QToolButton(row);
      tile->setCursor(Qt::PointingHandCursor);
      tile->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
      tile->setFixedWidth(256);
      tile->setIconSize(QSize(240, 135));
      const QString shippedDir = Samples::ShippedDir(sample);
      if (!sample.thumbnail.isEmpty() && !shippedDir.isEmpty()) {
        const QString picture = QDir(shippedDir).filePath(sample.thumbnail);
        QImage image;
        if (QFileInfo::exists(picture) && image.load(picture)) {
          const QSize wanted(static_cast<int>(std::lround(240 * ratio)), static_cast<int>(std::lround(135 * ratio)));
          QPixmap pixmap =
              QPixmap::fromImage(image.scaled(wanted, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
          pixmap.setDevicePixelRatio(ratio);
          tile->setIcon(QIcon(pixmap));
        }
      }
      // Without its picture the tile keeps no empty room for one, so that its lines
      // stand where the page shows them rather than below a blank.
      if (tile->icon().isNull()) tile->setToolButtonStyle(Qt::ToolButtonTextOnly);
      tile->setStyleSheet(QStringLiteral("QToolButton { padding: 6px; background: %1; border: 1px solid %2;  "
                                         "border-radius: 2px; color: %3; }QToolButton:hover:enabled { background: %4; "
                                         "}QToolButton:disabled { color: %5; }")
                              .arg(Hex(0x2f, 0x2f, 0x2f), Hex(0x38, 0x38, 0x38), Hex(0xff, 0xff, 0xff),
                                   Hex(0x57, 0x57, 0x57), Hex(0x6a, 0x6a, 0x6a)));
      HandId(tile, QStringLiteral("start.sample-%1").arg(sample.id));
      tile->setEnabled(engineFound);
      const QString first = sample.id == TryIt::SampleId() ? TryIt::CardTitle() : sample.title;
      // The summary's figures are said in the person's units, again when they change.
      const auto sayTile = [tile, engineFound, first, sample] {
        const QString second =
            engineFound ? HomeSubtitle(Samples::SummarySaid(sample)) : QStringLiteral("Kesk command line not found");
        tile->setText(QStringLiteral("%1\n%2").arg(first, HomeTileLines(second, tile->fontMetrics(), 240)));
        // As tall as its picture and lines need, so that a third line in other units
        // stays inside it.
        tile->setFixedHeight(std::max(tile->icon().isNull() ? 84 : 196, tile->sizeHint().height()));
        tile->setToolTip(second);
        if (!engineFound) tile->setProperty("handWhy", second);
      };
      sayTile();
      connect(Preferences::The(), &Preferences::Changed, tile, [sayTile](const QString& group) {
        if (group == QLatin1String("units")) sayTile();
      });
      // Opened as File > Samples opens it: the sample says its own outcome.
      const QString id = sample.id;
      connect(tile, &QToolButton::clicked, this, [this, id] { window.OpenSample(id); });
      samplesLayout->addWidget(tile);
    }

    layout->addStretch(1);
    // The page is as tall as what it holds, asked of its layout each time the scroll area
    // lays it out: a height fixed here would go stale as the recent list grows, the AI
    // offer goes or the samples wrap, and any room added to it shows a scroll bar on a
    // page that fits.

    scroll->setWidget(page);
    TabAfterContent(scroll);
  };
  CentreStack* centreStack = window.Centre();
  if (!centreStack) {
    fill();
    return scroll;
  }
  // The stack's first page is marked to show as it goes in, which is not yet a reach.
  centreStack->addWidget(scroll);
  centreStack->FillLater(scroll, fill);
  homeTitle.make = startRecent.make = [this, scroll] {
    if (CentreStack* stack = window.Centre()) stack->FillPage(scroll);
  };
  return scroll;
}

void HomeFamily::FillStartRecent() {
  QWidget* recentBox = startRecent.Made();
  if (!recentBox) return;
  auto* layout = static_cast<QVBoxLayout*>(recentBox->layout());
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* old = item->widget()) {
      old->hide();
      old->deleteLater();
    }
    delete item;
  }
  Preferences* preferences = Preferences::The();
  const QStringList recent = preferences->Recent();
  if (recent.isEmpty()) {
    auto* empty = new QLabel(preferences->RecentCount() > 0 ? QStringLiteral("No recent projects.")
                                                            : QStringLiteral("Recent list is off."),
                             recentBox);
    empty->setStyleSheet(QStringLiteral("color: %1;").arg(Hex(0x8a, 0x8f, 0x98)));
    layout->addWidget(empty);
    return;
  }
  const QString home = QDir::homePath();
  for (int i = 0; i < recent.size() && i < 6; ++i) {
    const QString path = recent[i];
    const QFileInfo file(path);
    const QString name = ProjectNameOfFile(path);
    QString folder = file.absolutePath();
    if (folder == home || folder.startsWith(home + QLatin1Char('/'))) folder = QLatin1Char('~') + folder.mid(home.size());
    auto* button = new QPushButton(name, recentBox);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumWidth(520);
    button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 3px 6px; color: %1; "
                                         "}QPushButton:hover:enabled { background: %2; }QPushButton:disabled { color: %3; }")
                              .arg(Hex(0xff, 0xff, 0xff), Hex(0x57, 0x57, 0x57), Hex(0x6a, 0x6a, 0x6a)));
    button->setToolTip(QStringLiteral("%1\n%2").arg(folder, path));
    HandId(button, QStringLiteral("start.recent.%1").arg(i + 1));
    if (!file.exists()) {
      button->setEnabled(false);
      button->setText(QStringLiteral("%1     not on disk").arg(name));
      button->setProperty("handWhy", QStringLiteral("%1 is not on disk now").arg(folder));
    }
    connect(button, &QPushButton::clicked, this, [this, path] {
      QString why;
      if (!window.OpenProjectFile(path, why)) window.SayRefused(QStringLiteral("Opening a recent project"), why);
    });
    layout->addWidget(button);
  }
}

bool HomeFamily::HomeProjectOpen(const QString& /*what*/) {
  if (!window.ProjectRoot().isEmpty()) return true;
  QString why;
  const QString folder = window.NewUntitledProject(why);
  // No folder for a project: the press ends here, and says nothing of its own.
  if (folder.isEmpty()) return false;
  // Loading says its own failure; the folder made for nothing goes again while empty.
  window.LoadProject(folder);
  if (window.ProjectRoot().isEmpty()) {
    QDir().rmdir(folder);
    return false;
  }
  return true;
}

void HomeFamily::HoldAside(QDockWidget* dock, bool inFront) {
  if (!dock) return;
  dock->hide();
  if (!hiddenByHome.contains(dock)) hiddenByHome.append(dock);
  if (inFront && !inFrontWhenHidden.contains(dock)) inFrontWhenHidden.append(dock);
}

void HomeFamily::NoteHomeChrome() {
  const bool home = window.OnHomePage();
  // A setup answered since the page was made is offered no more.
  if (home && aiSetupOffer) aiSetupOffer->setVisible(!Preferences::The()->AiSetupDone());
  if (QToolBar* workspaceBar = window.WorkspaceBar()) workspaceBar->setVisible(!home);
  // The grid readout speaks of the viewport's ground grid: Home and a drawing's sheet
  // show none.
  if (QLabel* gridLabel = window.GridLabel()) gridLabel->setVisible(!home && !window.DrawingInFront());
  if (home) {
    const QTreeWidget* tree = window.ModelTree();
    const bool treeHasRows = tree && tree->topLevelItemCount() > 0;
    const bool treeStays = window.DocumentCount() <= 1 || treeHasRows;
    // The panels are the window's own children; a search of the whole window finds no more.
    QMainWindow& host = window.Host();
    const QList<QDockWidget*> docks = host.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly);
    QList<QDockWidget*> goingAway;
    for (QDockWidget* dock : docks) {
      // Before the first show nothing is visible on screen yet: what counts is whether
      // the dock would show with the window.
      if (!dock->isVisibleTo(&host)) continue;
      const QString name = dock->objectName();
      if (name == QLatin1String("AssistDock")) continue;
      if ((name == QLatin1String("OutlinerDock") || name == QLatin1String("DetailsDock")) && treeStays) continue;
      goingAway << dock;
    }
    if (!goingAway.isEmpty()) MeasureBeforeHome(docks);
    for (QDockWidget* dock : std::as_const(goingAway)) {
      const bool inFront =
          dock->isVisible() && !host.tabifiedDockWidgets(dock).isEmpty() && !dock->visibleRegion().isEmpty();
      HoldAside(dock, inFront);
    }
    return;
  }
  const QList<QPointer<QDockWidget>> hidden = std::exchange(hiddenByHome, {});
  const QList<QPointer<QDockWidget>> fronts = std::exchange(inFrontWhenHidden, {});
  for (const QPointer<QDockWidget>& dock : hidden) {
    if (dock) dock->show();
  }
  for (const QPointer<QDockWidget>& dock : fronts) {
    if (dock && dock->isVisible()) dock->raise();
  }
  // Laid once what else the tab brings is shown too, the Sample dock a reopened sample
  // shows say, which the column makes room for out of every dock in it.
  if (!hidden.isEmpty() && !lengthsBeforeHome.isEmpty())
    QTimer::singleShot(0, this, [this, lengths = std::exchange(lengthsBeforeHome, {})] {
      if (!window.OnHomePage()) GiveBackLengths(lengths);
    });
  lengthsBeforeHome.clear();
}

void HomeFamily::ForgetWhatHomeHid() {
  hiddenByHome.clear();
  inFrontWhenHidden.clear();
  lengthsBeforeHome.clear();
}

// Measured once per dock, before the first of the docks goes: a dock measured after
// others went stands in their room too.
void HomeFamily::MeasureBeforeHome(const QList<QDockWidget*>& docks) {
  QMainWindow& host = window.Host();
  // Not laid out first: the rows Home hides would take their room from the docks already.
  if (!host.isVisible()) return;
  for (QDockWidget* dock : docks) {
    if (!dock->isVisible() || dock->isFloating()) continue;
    // A tab behind another is put aside out of the window at the size it last had.
    if (!host.tabifiedDockWidgets(dock).isEmpty() && dock->visibleRegion().isEmpty()) continue;
    const bool known = std::any_of(lengthsBeforeHome.cbegin(), lengthsBeforeHome.cend(),
                                   [dock](const LengthBeforeHome& each) { return each.dock == dock; });
    if (known) continue;
    const Qt::DockWidgetArea area = host.dockWidgetArea(dock);
    const bool across = area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
    lengthsBeforeHome.append({dock, int(area), across ? dock->width() : dock->height()});
  }
}

void HomeFamily::GiveBackLengths(const QList<LengthBeforeHome>& kept) {
  QMainWindow& host = window.Host();
  if (host.layout()) host.layout()->activate();
  QHash<int, QList<QDockWidget*>> docks;
  QHash<int, QList<int>> lengths;
  for (const LengthBeforeHome& each : kept) {
    QDockWidget* dock = each.dock;
    if (!dock || dock->isHidden() || dock->isFloating() || int(host.dockWidgetArea(dock)) != each.area) continue;
    // Come back behind another tab: its group's length is the one in front's.
    if (!host.tabifiedDockWidgets(dock).isEmpty() && dock->visibleRegion().isEmpty()) continue;
    docks[each.area] << dock;
    lengths[each.area] << each.length;
  }
  // A dock of the column that was not measured, shown since, keeps the length it stands
  // at: a column asked for some of its docks' lengths alone shares out the rest anew.
  for (QDockWidget* dock : host.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
    const int area = int(host.dockWidgetArea(dock));
    if (!docks.contains(area) || docks[area].contains(dock) || !dock->isVisible() || dock->isFloating()) continue;
    if (!host.tabifiedDockWidgets(dock).isEmpty() && dock->visibleRegion().isEmpty()) continue;
    const bool across = area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
    docks[area] << dock;
    lengths[area] << (across ? dock->width() : dock->height());
  }
  for (auto area = docks.cbegin(); area != docks.cend(); ++area) {
    // A dock alone in its area has its whole length, whatever it had.
    if (area.value().size() < 2) continue;
    const bool across = area.key() == Qt::TopDockWidgetArea || area.key() == Qt::BottomDockWidgetArea;
    const Qt::Orientation along = across ? Qt::Horizontal : Qt::Vertical;
    const QList<int>& wanted = lengths[area.key()];
    // A column of another length than Home found, the window fitted to its screen since
    // say, has no room for the lengths it had: the layout the workspace kept is laid again
    // once the column stands as it was kept.
    int standing = 0;
    int asked = 0;
    for (int i = 0; i < area.value().size(); ++i) {
      standing += across ? area.value()[i]->width() : area.value()[i]->height();
      asked += wanted[i];
    }
    if (standing != asked) continue;
    host.resizeDocks(area.value(), wanted, along);
    // A length asked of a dock in a tab group is the group's, its tabs' row included: the
    // dock comes out that much short, and is asked again for the difference.
    if (host.layout()) host.layout()->activate();
    QList<int> again;
    bool missed = false;
    for (int i = 0; i < area.value().size(); ++i) {
      const int got = across ? area.value()[i]->width() : area.value()[i]->height();
      again << wanted[i] + (wanted[i] - got);
      missed = missed || got != wanted[i];
    }
    if (missed) host.resizeDocks(area.value(), again, along);
  }
}
