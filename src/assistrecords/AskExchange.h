#pragma once

// One exchange with the assistant, in either of its two shapes: the final answer of a
// streamed ask, or one line of the project's ask history (assist/asks.jsonl). Plain
// values that own everything they hold; AskRecord fills them.

#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

// One model hop of an answer's route.
struct SlmHop {
  QString provider;
  QString model;
  QString why;
  bool answered = false;  // the hop gave an answer
  int caught = 0;         // false claims it caught
  bool checked = false;   // its claims were checked

  // "refused", "no answer", "Not checked", "ok" or "caught N".
  QString State() const;
};

// What an exchange cost.
struct AskCost {
  bool present = false;  // the cost member was an object
  double usd = 0;
  bool usdIsFloor = false;
  int calls = 0;
  int unpricedCalls = 0;
  bool spends = false;
};

// One claim of an answer as the engine checked it against its sources.
struct AskClaim {
  QString text;
  QString state;  // "supported", "contradicted", "no evidence" or "not checked"
  QString source;
  QString reason;
  QString basis;
};

// How the engine checked the answer's claims.
struct AskChecked {
  bool present = false;  // the member was an object
  int claims = 0;
  int supported = 0;
  int weak = 0;
  int unsupported = 0;
  QStringList caught;
  QList<AskClaim> details;
};

// One stretch of an attachment that the answer quotes.
struct AskQuote {
  int start = 0;
  int end = 0;
  QString text;
};

// One file sent with a question, as the engine handled it.
struct AskAttachment {
  QString ref;
  QString name;
  QString sha256;
  QString kept;
  QString kind;
  QString reader;
  int pages = -1;  // -1 when not given as a number
  int chars = 0;
  int offered = 0;
  int cut = 0;
  QString cutSay;
  QList<AskQuote> quoted;
  QString unseen;
};

// One proposed step of an answer.
struct AskAction {
  int n = 0;
  QString tool;
  QString step;
  QString refused;
  QJsonArray ops;    // the part-session operations, kept as the engine wrote them
  bool acted = false;  // read from an acted line, so ok means something
  bool ok = false;
};

struct AskExchange {
  enum class Kind : qint32 { Ask = 0, Plan = 1, Refused = 2, Asking = 3, Unreadable = 4 };

  Kind kind = Kind::Ask;
  QString at;
  QString question;
  QString answer;
  QString say;
  QString provider;
  QString model;
  QString rung;
  bool attached = false;
  AskCost cost;
  QString rule;
  QString blocked;
  QStringList grounds;
  QList<AskAttachment> attachments;
  AskChecked checked;
  QString unchecked;
  QString promptNote;
  QString carriedSay;
  QString ranOnSay;
  QString decision;
  QString ranOnHost;
  QList<AskAction> actions;
  bool acted = false;
  QString of;
  QString toolCalls;
  bool routed = false;
  QList<SlmHop> route;
  bool escalated = false;
  QString limitsSay;
  QString sentSource;  // not read: the route pick's source when the question was sent
  QString sentPlan;    // not read: the route pick's plan id when the question was sent
  QString goal;
  QString refusal;     // not read: why a refused or unreadable exchange has no answer
  QString hash;
  QStringList notDrawn;  // members of the JSON not drawn, as dotted paths, sorted

  // Who answered, for card and bubble heads.
  QString Who() const;
  // The state words at the head of a card.
  QString HeadState() const;
};
