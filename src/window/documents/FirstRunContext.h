#pragma once

// What FirstRunFamily sees of the main window, and nothing more. DocumentsAnswers answers
// it from the window; a test of the family may answer it with a small fake of its own.

class CentreStack;

class FirstRunContext {
 public:
  virtual ~FirstRunContext() = default;

  virtual CentreStack* Centre() const = 0;
  virtual class OffersFamily& offers() = 0;
};
