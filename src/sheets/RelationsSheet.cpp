/*
 * Puts three relate queries to the engine for one file and rebuilds the page whenever an answer is
 * stored. Each query has its own awaiting flag and refusal text, so one section can show a refusal
 * while another still waits or already has rows. The callbacks fill members and then call Draw,
 * which reads nothing but those members, so answers may arrive in any order. AskAbout must store
 * the asked name and raise the flags before a query starts, because each callback compares its own
 * file with that name.
 */
#include "sheets/RelationsSheet.h"
#include "common/Figures.h"

#include "common/RecordFields.h"
#include "engine/Engine.h"

#include <QPointer>

namespace {

const QString kRelationsNothingAsked = QStringLiteral("no part has been asked about yet");
const QString kRelationsAsking = QStringLiteral("the record has not answered yet");
// Given to each query separately, so one slow answer does not use up the time of the other two;
// 120000 ms is two minutes.
constexpr int kRelationsTimeoutMs = 120000;

const QColor kRelationsWhite{0xff, 0xff, 0xff};
const QColor kRelationsValue{0xc0, 0xc0, 0xc0};
const QColor kRelationsDim{0x8a, 0x8f, 0x98};

// Appends each name not gathered yet, in the order given.
void GatherRelationNames(QStringList& gathered, const QStringList& names, const QString& prefix) {
  for (const QString& name : names) {
    // An empty prefix leaves the name as it is; otherwise the name fills the prefix's %1, so
    // "edge.%1" and "weight" give "edge.weight". The duplicate test runs on this finished text, so
    // a name left over both on an edge and on a touched file is listed once in each form.
    const QString said = prefix.isEmpty() ? name : prefix.arg(name);
    if (!gathered.contains(said)) gathered.append(said);
  }
}

}  // namespace

RelationsSheet::RelationsSheet(QWidget* parent)
    : RecordPage(parent, "RelationsSheetInfo", "connections page", QStringLiteral("Relations")) {
  // Gives the page its rows before anything is asked: asked_ is empty and no flag is raised, so
  // both touched sections say that no part has been asked about.
  Draw();
}

RelationsSheet::~RelationsSheet() = default;

// A refusal lowers its flag just as an answer does, so true means nothing is outstanding, not that
// the queries succeeded. It is also true before the first AskAbout.
bool RelationsSheet::Settled() const {
  return !awaitingAffects_ && !awaitingNeeds_ && !awaitingList_;
}

void RelationsSheet::AskAbout(const QString& file) {
  asked_ = file;
  // edges_ is deliberately absent from this clearing: the list query names no file, so the edges
  // last read do not belong to the file being left.
  affects_.clear();
  needs_.clear();
  affectsRefusal_.clear();
  needsRefusal_.clear();
  listRefusal_.clear();
  awaitingAffects_ = awaitingNeeds_ = awaitingList_ = true;

  // The open part's name reaches the engine as an operand, never as an option; a name
  // the engine would read as one is refused in both sections, and the list is still asked.
  QString operand;
  QString why;
  if (!Engine::Operand(file, operand, why)) {
    // No affects or needs query is sent on this path, so no callback would ever lower these two
    // flags; left raised, they would keep Settled false for good.
    awaitingAffects_ = awaitingNeeds_ = false;
    affectsRefusal_ = needsRefusal_ = why;
  } else {
    AskAboutOperand(file, operand);
  }
  AskAboutListOf(file);
  Draw();
}

// Each answer is matched to the page by the plain name it was asked about, not by the
// operand handed to the engine: answers about a file the page has since left change nothing.
void RelationsSheet::AskAboutOperand(const QString& file, const QString& operand) {
  // The pointer turns null when the page is destroyed, so a late reply finds nothing to write to.
  // The callback tests it before it reads asked_, and that order has to stay.
  QPointer<RelationsSheet> sheet(this);
  Engine::RunJsonAsync(
      this, {QStringLiteral("relate"), QStringLiteral("affects"), operand},
      [sheet, file](const EngineReply& reply) {
        if (!sheet || sheet->asked_ != file) return;
        sheet->awaitingAffects_ = false;
        // A process that did not run and one that exited with an error both end as the engine's
        // own sentence. Otherwise the reader is handed the list and the refusal together, so a
        // reply it cannot use can still be explained in this section.
        if (!reply.ran || reply.exitCode != 0)
          sheet->affectsRefusal_ = reply.sentence();
        else
          ReadRelationTouched(reply.json, QStringLiteral("relate affects"), sheet->affects_, sheet->affectsRefusal_);
        sheet->Draw();
      },
      kRelationsTimeoutMs);
  Engine::RunJsonAsync(
      this, {QStringLiteral("relate"), QStringLiteral("needs"), operand},
      [sheet, file](const EngineReply& reply) {
        if (!sheet || sheet->asked_ != file) return;
        sheet->awaitingNeeds_ = false;
        if (!reply.ran || reply.exitCode != 0)
          sheet->needsRefusal_ = reply.sentence();
        else
          ReadRelationTouched(reply.json, QStringLiteral("relate needs"), sheet->needs_, sheet->needsRefusal_);
        sheet->Draw();
      },
      kRelationsTimeoutMs);
}

void RelationsSheet::AskAboutListOf(const QString& file) {
  QPointer<RelationsSheet> sheet(this);
  Engine::RunJsonAsync(
      this, {QStringLiteral("relate"), QStringLiteral("list")},
      [sheet, file](const EngineReply& reply) {
        // The list is the same whichever file is open, yet the name is still compared: a reply to
        // an earlier file's query must not lower the flag that AskAbout raised again for the
        // current one.
        if (!sheet || sheet->asked_ != file) return;
        sheet->awaitingList_ = false;
        // A list that did not run keeps the edges last read; one of the wrong shape
        // empties them, as its reader does.
        if (!reply.ran || reply.exitCode != 0)
          sheet->listRefusal_ = reply.sentence();
        else
          ReadRelationEdges(reply.json, sheet->edges_, sheet->listRefusal_);
        sheet->Draw();
      },
      kRelationsTimeoutMs);
}

void RelationsSheet::Draw() {
  frame_.Clear();
  Heading(QStringLiteral("Joints"));
  ReasonedRow(QStringLiteral("RelationsPart"), QStringLiteral("part"), OrNone(asked_),
              QStringLiteral("the name the record knows this file by, which is the file name and not the path"),
              kRelationsWhite);
  if (!listRefusal_.isEmpty()) {
    ReasonedRow(QStringLiteral("RelationsRecordRefused"), QStringLiteral("recorded"), listRefusal_,
                SheetRows::kEngineSentenceUnchanged, kRelationsDim);
  } else if (awaitingList_) {
    ReasonedRow(QStringLiteral("RelationsEdges"), QStringLiteral("recorded"), RecordFields::kNone, kRelationsAsking,
                kRelationsValue);
  } else {
    ReasonedRow(QStringLiteral("RelationsEdges"), QStringLiteral("recorded"),
                Count(edges_.size(), QStringLiteral("edge"), QString()),
                QStringLiteral("every edge that counts on this machine, whoever recorded it; a proposal nothing has "
                               "confirmed is not among them"),
                kRelationsValue);
  }
  // One sentence serves both sections. While the list is awaited, an empty edges_ proves nothing
  // about the record, so the narrower wording about this file is used until the list has come in.
  const QString noneReason =
      !edges_.isEmpty() || awaitingList_
          ? QStringLiteral("no edge in the record names %1").arg(OrNone(asked_))
          : QStringLiteral("nothing has been related on this machine yet, so no edge names any file");
  DrawTouched(QStringLiteral("Affected by a Change"), QStringLiteral("RelationsAffects"), affects_, affectsRefusal_,
              awaitingAffects_, noneReason);
  DrawTouched(QStringLiteral("Depends On"), QStringLiteral("RelationsNeeds"), needs_, needsRefusal_, awaitingNeeds_,
              noneReason);

  // Collects leftover names from all three answers into one list without repeats, and the section
  // is left out when there are none. Edge names carry a prefix because edges are a different kind
  // of record from the touched files.
  QStringList unshown;
  for (const RelationTouched& each : std::as_const(affects_)) GatherRelationNames(unshown, each.unread, QString());
  for (const RelationTouched& each : std::as_const(needs_)) GatherRelationNames(unshown, each.unread, QString());
  for (const RelationEdge& each : std::as_const(edges_))
    GatherRelationNames(unshown, each.unread, QStringLiteral("edge.%1"));
  if (!unshown.isEmpty()) {
    Heading(QStringLiteral("Not shown"));
    ReasonedRow(QStringLiteral("RelationsUnshown"), QStringLiteral("keys"), unshown.join(QStringLiteral(", ")),
                QStringLiteral("members the record carried that this page draws no row for"), kRelationsDim);
  }
  frame_.Finish();
}

void RelationsSheet::DrawTouched(const QString& heading, const QString& rowPrefix, const QList<RelationTouched>& list,
                                 const QString& refusal, bool asking, const QString& noneReason) {
  Heading(heading);
  const QString answer = QStringLiteral("answer");
  // The order of these tests matters. AskAbout empties the list, so it is also empty while an
  // answer is awaited and before any file is asked about; testing for an empty list earlier would
  // report "no edge" in place of those states.
  if (!refusal.isEmpty()) {
    ReasonedRow(rowPrefix + QStringLiteral("Refused"), QStringLiteral("refused"), refusal,
                SheetRows::kEngineSentenceUnchanged, kRelationsDim);
  } else if (asking) {
    ReasonedRow(rowPrefix + QStringLiteral("Asking"), answer, RecordFields::kNone, kRelationsAsking, kRelationsDim);
  } else if (asked_.isEmpty()) {
    ReasonedRow(rowPrefix + QStringLiteral("Nothing"), answer, RecordFields::kNone, kRelationsNothingAsked,
                kRelationsDim);
  } else if (list.isEmpty()) {
    ReasonedRow(rowPrefix + QStringLiteral("None"), answer, RecordFields::kNone, noneReason, kRelationsDim);
  } else {
    for (int i = 0; i < list.size(); ++i) {
      const RelationTouched& entry = list[i];
      // Row names count from 1, so the first entry under RelationsNeeds is RelationsNeeds1.
      ReasonedRow(QStringLiteral("%1%2").arg(rowPrefix).arg(i + 1), entry.id,
                  QStringLiteral("%1    %2").arg(entry.through, RelationHopsText(entry)), entry.why, kRelationsValue);
    }
  }
}
