#pragma once

class QObject;

// Keeps the engine's own privacy mode in line with the program-wide AI privacy
// preference: whenever the preferences group "ai" changes, for as long as context lives.
void WatchAiPrivacy(QObject* context);
