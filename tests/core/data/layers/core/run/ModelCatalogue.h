#pragma once
// Below it, the project: allowed.
#include "core/project/Units.h"
