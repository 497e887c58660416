#pragma once

// What the engine said one cycle of a job, and the whole job, would cost: the records
// the assistant state keeps of its latest cost question. The engine prices the job from
// the files on disk and this machine's price list; no model is called.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// One cheaper route the engine found, or the one row that says there is none.
struct SlmCheaper {
  QString label;    // "Cheaper option" or "cheapest that still costs money"
  QString route;    // "provider/model", or "none"
  QString saves;    // US dollars saved on one cycle, four places
  QString quality;  // the quality word made from the engine's verdict
  QString detail;   // the row's reason
  bool local = false;
  bool measurable = false;
};

// The estimate as last asked and read. Dollar amounts are texts with four decimal
// places, as they are shown.
struct SlmEstimate {
  bool asked = false;     // a question was started (or a kept answer read) since it was cleared
  bool answered = false;  // the latest question ran, ended well, and its answer was read
  QString engineSaid;     // the engine link's sentence when the latest run failed
  QString readable;       // the whole answer as plain text
  QStringList command;    // the command words of the latest question
  bool priced = false;
  bool noMoney = false;   // nothing on the route costs money
  QString refusal;        // why the job was not priced
  QString say;
  QString routeLine;
  QString pricesLine;
  bool dated = false;
  QString cycleLow;
  QString cycleLowIs;
  QString cycleCeiling;
  QString cycleCeilingIs;
  QString perThousand;
  QString perThousandIs;
  QString measured;
  QString measuredIs;
  QString inputTokens;
  QString inputTokensIs;
  QString wholeIs;
  QString wholeLow;
  QString wholeCeiling;
  int cyclesNamed = 0;
  QList<SlmCheaper> cheaper;
  QStringList cannotKnow;
};

// The readers of the estimate verb's answer object: pure functions of it, so that the
// assistant state and the fuzzer read the very same way.
namespace CostEstimate {

// Reads the answer into the estimate. Nothing is cleared first: the asker has cleared
// what the answer replaces. An object without members reads as not priced, with the
// unreadable-answer sentence as refusal and readable text.
void Read(const QJsonObject& answer, SlmEstimate& into);
// The whole answer as plain text, one line feed between lines.
QString Readable(const QJsonObject& answer);

}  // namespace CostEstimate
