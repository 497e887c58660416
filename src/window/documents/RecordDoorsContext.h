#pragma once

// What RecordDoorsFamily sees of the main window, and nothing more. DocumentsAnswers answers
// it from the window; a test of the family may answer it with a small fake of its own.

#include <QString>

class RecordDoorList;
class ReviewPage;

class RecordDoorsContext {
 public:
  virtual ~RecordDoorsContext() = default;

  virtual void SayEngine(const QString& text, bool warning) = 0;
  // The record pages' doors, and the review page once made, which the editor's refusal
  // reaches too.
  virtual RecordDoorList& PageDoors() = 0;
  virtual ReviewPage* ReviewSheet() const = 0;
};
