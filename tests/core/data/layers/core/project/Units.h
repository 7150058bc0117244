#pragma once
// A project file that reaches up into the run: the layer check must refuse it.
#include "core/run/ModelCatalogue.h"
