#pragma once

// Everything the platform layer offers.
#include "platform/analysis.h"
#include "platform/library.h"
#include "platform/names.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/status.h"
#include "platform/util.h"
