#pragma once
// A logic file that opens a window: the layer check must refuse it.
#include <QLabel>
