#pragma once

// One step an assistant's answer proposes (AskAction) lives with the exchange that
// carries it; this header stays for the files that apply the steps.

#include "assistrecords/AskExchange.h"
