// The media page's film block: what the time-lapse verb made of the chosen folder of
// frames: frames used, rate, the real time the frames cover against the time the film
// plays, the breaks the frame changes hide, where the moments came from, and the video
// and record it wrote with what a reader found in that video.

#include "media/MediaSheet.h"

#include "common/RecordFields.h"
#include "sheets/SheetRows.h"

#include <QFileInfo>

#include <algorithm>

// Draws nothing when there is neither a refusal nor a film that was read, so the heading never
// stands alone. A refusal is looked at first: if both are set, the film's figures stay off the
// page. A film that was read ends in one of two ways, with the dry run here or in DrawFilmWritten.
void MediaSheet::DrawFilm(const MediaShown& shown) {
  const MediaFilm& film = shown.film;
  if (shown.filmRefusal.isEmpty() && !film.read) return;
  const QColor& light = SheetRows::kPlain;
  const QColor& slate = SheetRows::kMuted;
  Heading(QStringLiteral("Film"));
  // Drawn ahead of the refusal test, so a refused run still names the folder it was given.
  Row(QStringLiteral("frames from"), shown.frames.isEmpty() ? RecordFields::kNone : shown.frames, slate);

  if (!shown.filmRefusal.isEmpty()) {
    Refusal(QStringLiteral("MediaFilmRefused"), QStringLiteral("Film not assembled"), shown.filmRefusal);
    return;
  }

  // One skipped file is enough to mute the row; the third figure decides the colour, whatever its
  // size beside the frames used.
  ReasonedRow(QStringLiteral("MediaFilmFrames"), QStringLiteral("frames"),
              QStringLiteral("%1 used   %2 read   %3 not images")
                  .arg(QString::number(film.frames), QString::number(film.framesRead),
                       QString::number(film.framesNotImages)),
              QStringLiteral("files in the directory that are not .png, .jpg or .jpeg are counted and skipped, not "
                             "silently dropped"),
              film.framesNotImages > 0 ? slate : light);
  Row(QStringLiteral("rate"), QStringLiteral("%1 per second").arg(SheetRows::Trimmed(film.fps, 3)), light);
  ReasonedRow(QStringLiteral("MediaFilmSpan"), QStringLiteral("time covered"),
              QStringLiteral("%1 s").arg(SheetRows::Trimmed(film.spanSeconds, 0)),
              QStringLiteral("the first frame's moment to the last, from the source named on the moments row"), light);
  ReasonedRow(QStringLiteral("MediaFilmPlayed"), QStringLiteral("played"),
              QStringLiteral("%1 s").arg(SheetRows::Trimmed(film.playedSeconds, 3)),
              QStringLiteral("the frame count divided by the frame rate, which is screen time and not elapsed time"),
              light);

  // The verdict is tested before the list, because an empty list can mean two things: with
  // gapsKnown false it says nothing, with gapsKnown true it says that no break was found. Swapping
  // the tests would turn an unknown into "none found".
  if (!film.gapsKnown) {
    // Breaks listed beside an unknown verdict are not drawn: the engine claims none.
    ReasonedRow(QStringLiteral("MediaFilmGaps"), QStringLiteral("breaks"), QStringLiteral("Unknown"),
                QStringLiteral("fewer than two intervals passed any time, so timelapse cannot tell a break from an "
                               "ordinary interval and claims nothing; this is not an absence of breaks"),
                slate);
  } else if (film.gaps.isEmpty()) {
    ReasonedRow(QStringLiteral("MediaFilmGaps"), QStringLiteral("breaks"), QStringLiteral("none found"),
                QStringLiteral("every interval was within the multiple of the ordinary interval timelapse flags at"),
                light);
  } else {
    // The count carries the label and the rows after it have an empty one, so the breaks read as a
    // list under it.
    Row(QStringLiteral("breaks"), QString::number(film.gaps.size()), slate);
    for (qsizetype i = 0; i < film.gaps.size(); ++i) {
      const MediaFilm::Gap& gap = film.gaps[i];
      // Row names count from 1, so the first break is MediaFilmGap1. The frame index counts from 0
      // and is widened before 1 is added, so that the largest int would not overflow: an
      // afterIndex of 4 reads "after frame 5".
      ReasonedRow(QStringLiteral("MediaFilmGap%1").arg(i + 1), QString(),
                  QStringLiteral("after frame %1, %2 s with nothing recorded")
                      .arg(QString::number(qint64(gap.afterIndex) + 1), SheetRows::Trimmed(gap.seconds, 0)),
                  QStringLiteral("this much real time passed in one frame change, which the frame rate flattened"),
                  slate);
    }
  }

  const bool fileTimes = film.momentsFrom == QLatin1String("file-times");
  // Where the frames' times came from, said as what they are.
  QString moments = film.momentsFrom.isEmpty() ? RecordFields::kNone : film.momentsFrom;
  // Two sources are put into words here; another value passes through as it was recorded, and an
  // empty one is already the none mark.
  if (fileTimes) moments = QStringLiteral("when each image file was last written");
  if (film.momentsFrom == QLatin1String("exif")) moments = QStringLiteral("when each picture was taken");
  ReasonedRow(QStringLiteral("MediaFilmMoments"), QStringLiteral("frame times"), moments,
              fileTimes ? QStringLiteral("each image file's modification time, which is when it was last written and "
                                         "not when it was captured; a directory that was copied carries the copy's "
                                         "clock")
                        : QStringLiteral("the source timelapse recorded for the moments it laid the frames on"),
              fileTimes ? slate : light);

  // A dry film stops here because the rows of DrawFilmWritten describe written files. Both ways
  // out draw MediaFilmUnshown, but a film takes one of them, so the block holds that name once.
  if (film.dry) {
    ReasonedRow(QStringLiteral("MediaFilmOutput"), QStringLiteral("video"), QStringLiteral("not written"),
                QStringLiteral("Dry Run was on, so the arithmetic above was done and no file and no record were "
                               "written"),
                slate);
    Unshown(QStringLiteral("MediaFilmUnshown"), film.unshown, QStringLiteral("record"));
    return;
  }
  DrawFilmWritten(film);
}

// Called from DrawFilm for a film that is not dry. The video and its sha256 keep their rows when
// empty and show the none mark, while the engine, record and measured rows are left out when there
// is nothing to put in them.
void MediaSheet::DrawFilmWritten(const MediaFilm& film) {
  const QColor& light = SheetRows::kPlain;
  const QColor& slate = SheetRows::kMuted;
  Row(QStringLiteral("video"), film.output.isEmpty() ? RecordFields::kNone : film.output, light);
  ReasonedRow(QStringLiteral("MediaFilmSha"), QStringLiteral("sha256"),
              film.outputSha256.isEmpty() ? RecordFields::kNone : film.outputSha256,
              QStringLiteral("taken of the file that was written, not of what the encoder was asked for"), slate);
  if (!film.engine.isEmpty()) Row(QStringLiteral("assembled by"), film.engine, light);
  if (!film.record.isEmpty()) {
    ReasonedRow(QStringLiteral("MediaFilmRecord"), QStringLiteral("record"), QFileInfo(film.record).fileName(),
                QStringLiteral("written by the engine at %1").arg(film.record), light);
  }
  // A copy, since film is const and the members of the measured block are added to the list below.
  QStringList unshown = film.unshown;
  if (film.measuredRead) {
    const MediaFacts& m = film.measured;
    // Without sizeKnown the two numbers do not count as a size, so the none mark replaces what
    // could otherwise read as 0 x 0.
    const QString size =
        m.sizeKnown ? QStringLiteral("%1 x %2 px").arg(QString::number(m.width), QString::number(m.height))
                    : RecordFields::kNone;
    ReasonedRow(QStringLiteral("MediaFilmMeasured"), QStringLiteral("file as written"),
                QStringLiteral("%1   %2 B   %3")
                    .arg(size, QString::number(m.bytes),
                         m.videoCodec.isEmpty() ? RecordFields::kNone : m.videoCodec),
                QStringLiteral("the byte reader run over the written file. The claims come from the output, not the "
                               "encoder settings"),
                light);
    // The prefix keeps the two levels apart: a member called bytes in the measured block is listed
    // as measured.bytes and cannot be taken for one of the film's own.
    for (const QString& member : m.unshown) unshown << QStringLiteral("measured.%1").arg(member);
  }
  // By character code, so that upper-case names come before lower-case ones.
  std::sort(unshown.begin(), unshown.end());
  Unshown(QStringLiteral("MediaFilmUnshown"), unshown, QStringLiteral("record"));
}
