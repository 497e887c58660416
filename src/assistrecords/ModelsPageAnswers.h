#pragma once

// What the models page reads from the engine and the words it draws from that: the
// providers, the job routes, the prices with the price catalog, and the plans; the
// summary line, the rows of a provider card and the job route lines. Plain readers with
// no window code, so that the page and its fuzz target read alike.

#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

struct EngineReply;

class ModelsPageAnswers {
 public:
  struct Provider {
    QString id;
    QString name;
    QString kind;
    QString endpoint;
    QString keyEnv;
    QStringList models;
    bool keyPresent = false;
    bool needsKey = false;
    QStringList tags;
  };

  struct Pin {
    QString callsite;
    QString what;
    QString task;
    QString provider;
    QString model;
    QString source;
    QString pinFrom;
    QString why;
    QString plan;
  };

  struct Price {
    QString provider;
    QString model;
    double inPer1M = 0;
    double outPer1M = 0;
  };

  // One row of a provider card: its name, its value (plain text) and its colour.
  struct CardRow {
    QString name;
    QString value;
    QString ink;
  };

  // The price entry of each provider and model; the last entry of a pair wins.
  using PriceIndex = QHash<QPair<QString, QString>, const Price*>;

  // Each reader first empties what it fills; it reads the answer when the child ran,
  // exited 0 and the answer has its shape, and otherwise puts the reason into error.
  static void ReadProviders(const EngineReply& reply, QList<Provider>& providers, QString& error);
  static void ReadRoutes(const EngineReply& reply, QList<Pin>& pins, QString& error);
  static void ReadPrices(const EngineReply& reply, QList<Price>& prices, bool& catalogPresent, QString& catalogAge,
                         QString& error);
  static void ReadPlans(const EngineReply& reply, QJsonArray& plans, QString& error);

  // "%1 provider%2   %3 with API key   %4   plans %5", or the providers' reason.
  static QString SummaryText(const QList<Provider>& providers, bool catalogPresent, const QString& catalogAge,
                             const QJsonArray& plans, const QString& providersError);
  static PriceIndex IndexPrices(const QList<Price>& prices);
  // The card's title as rich text: the engine's name and kind escaped.
  static QString TitleHtml(const Provider& provider);
  static QList<CardRow> CardRows(const Provider& provider, const QList<Pin>& pins, const PriceIndex& prices,
                                 const QJsonArray& plans);
  static QStringList JobLines(const QList<Pin>& pins, const QString& routesError);

  static const char* const kGrey;   // row names, missing keys, tags
  static const char* const kValue;  // values and job routes
};
