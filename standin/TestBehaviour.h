#pragma once

#include <QStringList>

// Test behaviour of the stand-in's verb runs, chosen by environment variables
// (see TestBehaviour.cpp).
namespace TestBehaviour {

// Acts on the variables before the verb runs. Returns true when the run is over
// and exitCode is its exit code; false when the verb is to run.
bool Before(const QStringList& args, int& exitCode);

}  // namespace TestBehaviour
