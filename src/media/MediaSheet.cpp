/*
 * Draws what the media panel holds as a page of labelled rows and keeps the same page as plain
 * text. Show rebuilds everything from the MediaShown it is given: it clears the page, then draws
 * the facts, the loudness and the film in that order. Headings and rows go through a few helpers
 * that hand the shared list of said lines to SheetRows, and WhatItSays joins that list. A value
 * that is not known is written as kNone, or its row is left out, so that it cannot pass for a zero
 * or a no.
 */
#include "media/MediaSheet.h"

#include "common/RecordFields.h"
#include "sheets/SheetRows.h"

#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

namespace {

using RecordFields::kNone;

// Light is the ink of values that were read, Slate that of secondary, estimated, missing or
// refused ones, and Pale marks the lists of what was not measured or has no row.
const QColor& kMediaSheetLight = SheetRows::kPlain;
const QColor& kMediaSheetSlate = SheetRows::kMuted;
const QColor& kMediaSheetPale = SheetRows::kPale;

// Three answers, not two: an unknown flag gives kNone, so a question the reader left open never
// reads as "no".
QString MediaSheetYesNo(const MediaYesNo& flag) {
  if (!flag.known) return kNone;
  return flag.value ? QStringLiteral("yes") : QStringLiteral("no");
}

QString MediaSheetOr(const QString& text) { return text.isEmpty() ? kNone : text; }

// Pictures carry their bit depth per colour channel, which belongs on the colour row.
bool MediaSheetPictureFamily(const QString& family) {
  // The match is exact and any other family counts as no picture, which sends its bit depth to the
  // sound row.
  return family == QLatin1String("image") || family == QLatin1String("animation") ||
         family == QLatin1String("video");
}

}  // namespace

// The page's parts must be stored before Clear runs, since Clear works on rows and info.
MediaSheet::MediaSheet(QWidget* parent) : QWidget(parent) {
  const SheetRows::Page page = SheetRows::BuildPage(this, "MediaSheetInfo");
  host = page.body;
  rows = page.rows;
  info = page.info;
  Clear();
}

MediaSheet::~MediaSheet() = default;

// Can be called again at any time, as nothing of the last page is carried over. The stretch goes
// in after the last row and takes up the spare height, which keeps the rows together at the top.
void MediaSheet::Show(const MediaShown& shown) {
  Clear();
  DrawFacts(shown);
  DrawLoudness(shown);
  DrawFilm(shown);
  rows->addStretch(1);
}

// The text and the rows are emptied together; clearing one alone would leave WhatItSays telling of
// another page than the one drawn.
void MediaSheet::Clear() {
  said.clear();
  SheetRows::ClearRows(rows, info);
}

QString MediaSheet::InfoLine() const { return info->text(); }

QString MediaSheet::WhatItSays() const { return said.join(QLatin1Char('\n')); }

bool MediaSheet::FocusControl(const QString& name, QString& reason) {
  return SheetRows::Reach(this, info, "row", "media sheet", name, reason);
}

// Only exactly 1 takes the singular: 0 gives "0 frames" and 1 gives "1 frame".
QString MediaSheet::Plural(qint64 n, const QString& one, const QString& many) {
  return QStringLiteral("%1 %2").arg(QString::number(n), n == 1 ? one : many);
}

// Channels are numbered from 1. The silent list may be shorter than the values, and a channel past
// its end counts as not silent. With two values and silent holding false, true, ch1 gets its level
// and unit while ch2 reads "silent" and its number is not written. No values give an empty string.
QString MediaSheet::PerChannel(const MediaChannels& channels, const QString& unit) {
  QStringList parts;
  for (qsizetype i = 0; i < channels.values.size(); ++i) {
    const bool silent = i < channels.silent.size() && channels.silent[i];
    const QString level = silent ? QStringLiteral("silent")
                                 : QStringLiteral("%1 %2").arg(SheetRows::Trimmed(channels.values[i], 2), unit);
    parts << QStringLiteral("ch%1 %2").arg(QString::number(i + 1), level);
  }
  return parts.join(QStringLiteral("   "));
}

void MediaSheet::Heading(const QString& text) { SheetRows::Heading(rows, host, said, text, true); }

QLabel* MediaSheet::Row(const QString& label, const QString& value, const QColor& colour) {
  return SheetRows::TwoCellRow(host, rows, said, label, value, colour, true);
}

// The row is drawn as a plain one first, then its value cell is given the name and the reason, so
// a reasoned row and a plain one look alike in the page's text.
QLabel* MediaSheet::ReasonedRow(const QString& name, const QString& label, const QString& value,
                               const QString& reason, const QColor& colour) {
  QLabel* cell = Row(label, value, colour);
  SheetRows::MarkReasoned(cell, info, name, reason);
  return cell;
}

// Opens a heading of its own, so what is drawn next stands under the refusal and not under the
// heading before it.
void MediaSheet::Refusal(const QString& name, const QString& heading, const QString& text) {
  Heading(heading);
  ReasonedRow(name, QStringLiteral("refused"), text, QStringLiteral("Solver message."), kMediaSheetSlate);
}

// An empty list still gets a row, so that "nothing left out" is said rather than implied. The word
// in what completes the reason: "answer" gives "every field this answer carries has a row above".
// Call it after the other rows, since its text speaks of them as above.
void MediaSheet::Unshown(const QString& name, const QStringList& keys, const QString& what) {
  if (keys.isEmpty()) {
    ReasonedRow(name, QStringLiteral("Not Shown"), QStringLiteral("nothing"),
                QStringLiteral("every field this %1 carries has a row above").arg(what), kMediaSheetLight);
    return;
  }
  ReasonedRow(name, QStringLiteral("Not Shown"), keys.join(QStringLiteral(", ")),
              QStringLiteral("fields the %1 carries that this page draws no row for, named rather than dropped; a "
                             "measurement the reader never sees looks like evidence and is not")
                  .arg(what),
              kMediaSheetPale);
}

// Four states, tested in this order: no file chosen, refused, not answered yet, read. The first
// three return early, so DrawFactsRead runs only on facts that were read without a refusal.
void MediaSheet::DrawFacts(const MediaShown& shown) {
  Heading(QStringLiteral("Media"));
  if (shown.file.isEmpty()) {
    ReasonedRow(QStringLiteral("MediaNothingChosen"), QStringLiteral("file"), QStringLiteral("none chosen"),
                QStringLiteral("No media file has been chosen yet; Choose File... on the Media panel picks one"),
                kMediaSheetSlate);
    return;
  }
  // Without an answer the name and folder come from the panel's own choice. Once the facts are
  // read DrawFactsRead draws both rows itself, and this condition keeps them from appearing twice.
  if (!shown.factsRefusal.isEmpty() || !shown.facts.read) {
    Row(QStringLiteral("file"), QFileInfo(shown.file).fileName(), kMediaSheetLight);
    Row(QStringLiteral("folder"), shown.folder, kMediaSheetSlate);
  }
  // Must come before the test of read: a refusal that leaves read false would otherwise be shown
  // as still waiting.
  if (!shown.factsRefusal.isEmpty()) {
    Refusal(QStringLiteral("MediaFactsRefused"), QStringLiteral("Format not read"), shown.factsRefusal);
    ReasonedRow(QStringLiteral("MediaFactsNothing"), QStringLiteral("measured"), QStringLiteral("nothing"),
                QStringLiteral("the reader refused before it measured anything, so no field on this page is a "
                               "measurement of this file"),
                kMediaSheetSlate);
    return;
  }
  if (!shown.facts.read) {
    ReasonedRow(QStringLiteral("MediaFactsWaiting"), QStringLiteral("measured"), QStringLiteral("not yet"),
                QStringLiteral("the media verb is a child process and has not answered about this file yet"),
                kMediaSheetSlate);
    return;
  }
  DrawFactsRead(shown);
}

// Expects facts that have been read. Most blocks draw their row when at least one of its fields is
// known and write kNone for the others. Texts from the answer are filled in by a single arg call
// with several arguments, which substitutes in one pass, so a file name containing "%2" stays as
// it is.
void MediaSheet::DrawFactsRead(const MediaShown& shown) {
  const MediaFacts& f = shown.facts;
  // The answer's own file text: what the reader says it read, not the panel's path.
  Row(QStringLiteral("file"), QStringLiteral("%1   %2   %3 B").arg(f.file, f.format, QString::number(f.bytes)),
      kMediaSheetLight);
  Row(QStringLiteral("family"), f.family, kMediaSheetLight);
  Row(QStringLiteral("sha256"), f.sha256, kMediaSheetSlate);
  Row(QStringLiteral("folder"), shown.folder, kMediaSheetSlate);

  // When only the displayed size is known the row is still drawn, with kNone in Slate.
  if (f.sizeKnown || f.displayedSizeKnown) {
    QString size = kNone;
    if (f.sizeKnown) {
      // One differing side is enough. A 640 x 480 canvas with frames of 640 x 500 reads "640 x 480
      // px, frames 640 x 500 px"; equal sizes are written once.
      const bool framesDiffer = f.displayedSizeKnown && (f.displayedWidth != f.width || f.displayedHeight != f.height);
      size = QStringLiteral("%1 x %2 px%3")
                 .arg(QString::number(f.width), QString::number(f.height),
                      framesDiffer ? QStringLiteral(", frames %1 x %2 px")
                                         .arg(QString::number(f.displayedWidth), QString::number(f.displayedHeight))
                                   : QString());
    }
    ReasonedRow(QStringLiteral("MediaSize"), QStringLiteral("size"), size,
                QStringLiteral("read from the format's own header, and a frame larger than the canvas is why media "
                               "carries both sizes"),
                f.sizeKnown ? kMediaSheetLight : kMediaSheetSlate);
  }

  const bool picture = MediaSheetPictureFamily(f.family);
  // Worked out once for two rows, of which only one may show it: the colour row for a picture, the
  // sound row otherwise. A video's sound row therefore has kNone in that place, as its depth is
  // not that of the samples.
  const QString bitDepth =
      f.bitDepth.known ? QStringLiteral("%1 bit").arg(QString::number(f.bitDepth.value)) : kNone;
  if (picture && (f.bitDepth.known || f.alpha.known || !f.colourProfile.isEmpty())) {
    ReasonedRow(QStringLiteral("MediaColour"), QStringLiteral("colour"),
                QStringLiteral("%1   alpha %2   profile %3")
                    .arg(bitDepth, MediaSheetYesNo(f.alpha), MediaSheetOr(f.colourProfile)),
                QStringLiteral("bits per channel. No colour is transformed here; the profile is what the file "
                               "declares and nothing was converted to it"),
                kMediaSheetLight);
  }

  // An estimate is marked in the value, the reason and the ink alike: 12.345 estimated seconds
  // read "12.345 s   estimated" in Slate.
  if (f.seconds.known) {
    ReasonedRow(QStringLiteral("MediaDuration"), QStringLiteral("duration"),
                QStringLiteral("%1 s%2").arg(SheetRows::Trimmed(f.seconds.value, 3),
                                             f.secondsEstimated ? QStringLiteral("   estimated") : QString()),
                f.secondsEstimated ? QStringLiteral("estimated from the header rather than counted off the stream, "
                                                    "which media marks on the field itself")
                                   : QStringLiteral("counted from the container's own header, not from decoding"),
                f.secondsEstimated ? kMediaSheetSlate : kMediaSheetLight);
  }

  if (f.frames.known || f.frameRate.known || !f.videoCodec.isEmpty()) {
    ReasonedRow(
        QStringLiteral("MediaMotion"), QStringLiteral("motion"),
        QStringLiteral("%1   %2   %3")
            .arg(f.frames.known ? Plural(f.frames.value, QStringLiteral("frame"), QStringLiteral("frames")) : kNone,
                 f.frameRate.known
                     ? QStringLiteral("%1 per second").arg(SheetRows::Trimmed(f.frameRate.value, 3))
                     : kNone,
                 MediaSheetOr(f.videoCodec)),
        QStringLiteral("read from the container's own header; nothing was decoded to produce these"),
        kMediaSheetLight);
  }

  if (f.audioKnown || !f.audioCodec.isEmpty() || f.sampleRate.known) {
    QString sound = QStringLiteral("no track");
    // "no track" needs a definite answer that there is no audio, and then it wins even over a
    // codec name. If that answer is missing but a codec or sample rate is there, the details are
    // listed.
    if (!f.audioKnown || f.audio) {
      sound = QStringLiteral("%1   %2   %3   %4   %5")
                  .arg(MediaSheetOr(f.audioCodec),
                       f.sampleRate.known ? QStringLiteral("%1 Hz").arg(QString::number(f.sampleRate.value)) : kNone,
                       f.channels.known ? Plural(f.channels.value, QStringLiteral("channel"), QStringLiteral("channels"))
                                        : kNone,
                       picture ? kNone : bitDepth,
                       f.lossless.known ? (f.lossless.value ? QStringLiteral("lossless") : QStringLiteral("lossy"))
                                        : kNone);
    }
    ReasonedRow(QStringLiteral("MediaSound"), QStringLiteral("sound"), sound,
                QStringLiteral("read from the container's own header; nothing was decoded for these. Bit depth here is "
                               "bits per sample, not a picture's bits per channel"),
                kMediaSheetLight);
  }

  // Drawn even before any measurement, because its reason then says how the figures get filled. A
  // video known to have no track gets no such row. Ink and reason follow the integrated level
  // alone, whatever the true peak holds.
  if (f.family == QLatin1String("audio") || (f.audioKnown && f.audio)) {
    ReasonedRow(QStringLiteral("MediaLoudnessField"), QStringLiteral("loudness"),
                QStringLiteral("%1   true peak %2   by %3")
                    .arg(MediaPanel::Level(f.integratedLufs, QStringLiteral("LUFS")),
                         MediaPanel::Level(f.truePeakDbfs, QStringLiteral("dBFS")), MediaSheetOr(f.loudnessBy)),
                f.integratedLufs.known
                    ? QStringLiteral("measured from decoded samples by the engine named on this row")
                    : QStringLiteral("opening a media file reads headers only. Only Measure Loudness on the Media "
                                     "panel fills these"),
                f.integratedLufs.known ? kMediaSheetLight : kMediaSheetSlate);
  }

  if (f.triangles.known || f.vertices.known) {
    QColor ink = kMediaSheetLight;
    // Only a known "no" dims the row: an open mesh, or one known not to be manifold, turns Slate,
    // while two unknown flags leave it Light.
    if (f.watertight.known && !f.watertight.value) {
      ink = kMediaSheetSlate;
    } else if (f.manifold.known && !f.manifold.value) {
      ink = kMediaSheetSlate;
    }
    ReasonedRow(
        QStringLiteral("MediaMesh"), QStringLiteral("mesh"),
        QStringLiteral("%1, %2, closed %3, manifold %4")
            .arg(f.triangles.known ? Plural(f.triangles.value, QStringLiteral("triangle"), QStringLiteral("triangles"))
                                   : kNone,
                 f.vertices.known ? Plural(f.vertices.value, QStringLiteral("point"), QStringLiteral("points")) : kNone,
                 MediaSheetYesNo(f.watertight), MediaSheetYesNo(f.manifold)),
        QStringLiteral("the edge walk media runs below two million triangles; past that the counts stand and the "
                       "topology is not claimed"),
        ink);
  }

  if (!f.boundingBox.isEmpty()) Row(QStringLiteral("box"), f.boundingBox, kMediaSheetLight);
  if (!f.units.isEmpty()) Row(QStringLiteral("units"), f.units, kMediaSheetLight);

  if (f.notMeasured.isEmpty()) {
    ReasonedRow(QStringLiteral("MediaNotMeasured"), QStringLiteral("Not measured"), QStringLiteral("nothing"),
                QStringLiteral("the reader answered and its notMeasured list was empty, which is not a file nobody "
                               "checked"),
                kMediaSheetLight);
  } else {
    // The count stands on a plain row, and the sentences follow under empty labels. Two entries
    // give "2", then rows named MediaNotMeasured1 and MediaNotMeasured2; the bare name
    // MediaNotMeasured exists only when the list is empty.
    Row(QStringLiteral("Not measured"), QString::number(f.notMeasured.size()), kMediaSheetPale);
    for (qsizetype i = 0; i < f.notMeasured.size(); ++i) {
      ReasonedRow(QStringLiteral("MediaNotMeasured%1").arg(i + 1), QString(), f.notMeasured[i],
                  QStringLiteral("the engine's own sentence about a question it did not answer"), kMediaSheetSlate);
    }
  }

  // The list comes with the facts and is not worked out from the rows drawn here, so adding a row
  // for a field does not take its key off this one.
  Unshown(QStringLiteral("MediaFactsUnshown"), f.unshown, QStringLiteral("answer"));
}
