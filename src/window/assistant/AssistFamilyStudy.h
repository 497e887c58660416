#pragma once

// The polling wait of the assistant's study acts.

#include <QObject>

#include <functional>

// Polls ready every 50 ms from the event loop and calls then once: with true when ready
// answered true, with false when limitMs passed first. ready is never called within the
// call itself. The timer is a child of parent and goes with it.
void WhenReady(QObject* parent, std::function<bool()> ready, int limitMs, std::function<void(bool)> then);
