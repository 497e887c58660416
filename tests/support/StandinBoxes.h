#pragma once

// For a test that pins the window's handling of one exact record the stand-in used to
// give: while it lives, the part sessions and builds it starts answer with the
// stand-in's placeholder box (KESK_STANDIN_MODEL "boxes") in place of the solid Open
// CASCADE builds, with its fixed faces, edges, tokens and figures.

#include <QByteArray>
#include <QtGlobal>

class StandinBoxes {
 public:
  StandinBoxes() : had(qEnvironmentVariableIsSet(kName)), was(qgetenv(kName)) { qputenv(kName, "boxes"); }
  ~StandinBoxes() {
    if (had)
      qputenv(kName, was);
    else
      qunsetenv(kName);
  }
  StandinBoxes(const StandinBoxes&) = delete;
  StandinBoxes& operator=(const StandinBoxes&) = delete;

 private:
  static constexpr const char* kName = "KESK_STANDIN_MODEL";
  bool had;
  QByteArray was;
};
