// The chat's answer text view.

#include "assist/AssistChatText.h"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <cmath>

namespace {

constexpr QChar kChatTextNoBreak(0x00A0);

// A name no answer can know beforehand: the marks are registered under names made
// afresh for every showing, so an image that an answer names itself never finds them.
QString ChatTextFreshMarkName(const char* kind) {
  quint32 words[4];
  QRandomGenerator::system()->fillRange(words);
  QString name = QStringLiteral("mark:%1-").arg(QLatin1String(kind));
  for (const quint32 word : words) name += QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0'));
  return name;
}

// Images of the "mark" scheme are the view's own; one the answer wrote (as Markdown,
// as a reference or as HTML) is taken out before the view places its marks.
void ChatTextDropWrittenMarks(QTextDocument* document) {
  QList<QPair<int, int>> written;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const QTextCharFormat format = fragment.charFormat();
      if (!format.isImageFormat()) continue;
      if (QUrl(format.toImageFormat().name()).scheme() != QLatin1String("mark")) continue;
      written.append({fragment.position(), fragment.length()});
    }
  }
  // From the end, so that the positions still to be taken out stay where they were.
  for (auto at = written.crbegin(); at != written.crend(); ++at) {
    QTextCursor cursor(document);
    cursor.setPosition(at->first);
    cursor.setPosition(at->first + at->second, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
  }
}

bool ChatTextInCodeBlock(const QTextBlock& block) {
  return block.blockFormat().hasProperty(QTextFormat::BlockCodeFence);
}

const QRegularExpression& ChatTextGap() {
  static const QRegularExpression gap(QStringLiteral("\\d( )(?:%1)(?![\\w])").arg(ChatRules::UnitsPattern()));
  return gap;
}

// Puts the mark image after every occurrence of the text outside code blocks; gives the
// number of images placed.
int ChatTextPlaceMarks(QTextDocument* document, const QString& text, const QString& imageName, bool confirmed) {
  if (text.isEmpty()) return 0;
  int placed = 0;
  QTextCursor at(document);
  for (;;) {
    at = document->find(text, at);
    if (at.isNull()) break;
    if (ChatTextInCodeBlock(at.block())) continue;
    QTextCursor end(document);
    end.setPosition(at.selectionEnd());
    QTextImageFormat image;
    image.setName(imageName);
    image.setToolTip(confirmed ? QStringLiteral("Confirmed") : QStringLiteral("Unconfirmed"));
    image.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    end.insertImage(image);
    ++placed;
    at.setPosition(end.position());
  }
  return placed;
}

}  // namespace

QImage MarkImage(bool confirmed) {
  const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
  const int side = static_cast<int>(std::lround(11 * ratio));
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  if (confirmed) {
    painter.setPen(QPen(QColor(QStringLiteral("#c0c0c0")), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick(QPointF(2, 6));
    tick.lineTo(4.6, 8.6);
    tick.lineTo(9.2, 2.6);
    painter.drawPath(tick);
  } else {
    painter.setPen(QPen(QColor(QStringLiteral("#8a8f98")), 1.3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(2.5, 2.5, 6, 6));
  }
  return image;
}

ChatText::ChatText(QWidget* parent) : QTextBrowser(parent) {
  setFrameShape(QFrame::NoFrame);
  setOpenLinks(false);
  setOpenExternalLinks(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; border: 0; }"));
  viewport()->setAutoFillBackground(false);
  document()->setDocumentMargin(2);
  document()->setUndoRedoEnabled(false);
  FitHeight();
}

ChatText::~ChatText() = default;

void ChatText::Show(const QString& markdown, const QList<ChatRules::NumberMark>& marks) {
  shown = markdown;
  QTextDocument* doc = document();
  doc->setMarkdown(ChatRules::KeepUnitsTogether(ChatRules::RoundMarkdown(markdown)),
                   QTextDocument::MarkdownDialectGitHub);

  // One edit for all the passes below: the document is laid out once, not after each
  // change, which keeps a long streamed answer's redraw short.
  QTextCursor batch(doc);
  batch.beginEditBlock();
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    if (!ChatTextInCodeBlock(block)) continue;
    QTextCursor cursor(block);
    cursor.select(QTextCursor::BlockUnderCursor);
    cursor.setPosition(block.position());
    cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    QTextCharFormat code;
    code.setFont(fixed);
    cursor.mergeCharFormat(code);
    QTextBlockFormat band;
    band.setBackground(QColor(QStringLiteral("#0f0f0f")));
    cursor.mergeBlockFormat(band);
  }

  for (QTextFrame* frame : doc->rootFrame()->childFrames()) {
    auto* table = qobject_cast<QTextTable*>(frame);
    if (!table) continue;
    QTextTableFormat format = table->format();
    format.setBorder(1);
    format.setBorderBrush(QColor(QStringLiteral("#4c4c4c")));
    format.setBorderCollapse(true);
    format.setCellPadding(4);
    format.setCellSpacing(0);
    table->setFormat(format);
  }

  // A space swapped for a no-break space keeps every later position where it was, so
  // each block's matches are found in its text and replaced in place.
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    if (ChatTextInCodeBlock(block)) continue;
    QRegularExpressionMatchIterator matches = ChatTextGap().globalMatch(block.text());
    while (matches.hasNext()) {
      const int at = block.position() + static_cast<int>(matches.next().capturedStart(1));
      QTextCursor space(doc);
      space.setPosition(at);
      space.setPosition(at + 1, QTextCursor::KeepAnchor);
      const QTextCharFormat own = space.charFormat();
      space.insertText(QString(kChatTextNoBreak), own);
    }
  }

  ChatTextDropWrittenMarks(doc);
  marksPlaced = 0;
  confirmedName = ChatTextFreshMarkName("confirmed");
  unconfirmedName = ChatTextFreshMarkName("unconfirmed");
  doc->addResource(QTextDocument::ImageResource, QUrl(confirmedName), MarkImage(true));
  doc->addResource(QTextDocument::ImageResource, QUrl(unconfirmedName), MarkImage(false));
  for (const ChatRules::NumberMark& mark : marks) {
    const QString rounded = ChatRules::RoundNumbers(mark.text);
    const QString& name = mark.confirmed ? confirmedName : unconfirmedName;
    int placed = ChatTextPlaceMarks(doc, rounded, name, mark.confirmed);
    if (placed == 0) {
      QString joined = rounded;
      joined.replace(QLatin1Char(' '), kChatTextNoBreak);
      placed = ChatTextPlaceMarks(doc, joined, name, mark.confirmed);
    }
    marksPlaced += placed;
  }
  batch.endEditBlock();
  FitHeight();
}

QVariant ChatText::loadResource(int type, const QUrl& url) {
  // Nothing an answer names is fetched: no file, no web address, no data URL.
  if (url.scheme() == QLatin1String("mark")) return QTextBrowser::loadResource(type, url);
  return {};
}

void ChatText::resizeEvent(QResizeEvent* event) {
  QTextBrowser::resizeEvent(event);
  FitHeight();
}

void ChatText::FitHeight() {
  document()->setTextWidth(std::max(1, viewport()->width()));
  const int height = static_cast<int>(std::ceil(document()->size().height())) + 4;
  setFixedHeight(std::max(20, height));
}
