#pragma once
// The message type lives in its own small library (message/), which the graph control links too.
#include "message/Message.h"
