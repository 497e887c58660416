#pragma once

#include "assist/AiModelsPage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QJsonArray>
#include <QJsonObject>

// The AI models page drawn as it reads once every answer is in: sources rows from the
// survey, every third with its key present, and the given size rows on a machine of
// 16 GiB with the local server answering. With every answer in, turning to the page
// reads nothing again.
inline void BenchAiModelsDrawn(AiModelsPage& page, const QJsonArray& sizeRows, int sources) {
  QJsonArray endpoints;
  for (int i = 0; i < sources; ++i) {
    endpoints.append(QJsonObject{{"id", QStringLiteral("lab-%1").arg(i)},
                                 {"name", QStringLiteral("Lab %1").arg(i)},
                                 {"endpoint", QStringLiteral("https://lab-%1.example/v1").arg(i)},
                                 {"keyEnv", QStringLiteral("LAB_%1_API_KEY").arg(i)},
                                 {"keyPresent", i % 3 == 0}});
  }
  page.surveyReply = QJsonObject{{"endpoints", endpoints}};
  page.tiersReply = QJsonObject{{"ollamaAnswering", true},
                                {"machine", QJsonObject{{"memoryBytes", 17179869184.0}, {"freeDiskBytes", 1e11}}},
                                {"rows", sizeRows}};
  page.answered = 6;
  page.Draw();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
