#pragma once

#include "core/Signal.h"

class VariantList;

// The signal behind every named function; handlers may read and write the list.
using VariantListSignal = Signal<void(VariantList*)>;

using VoidSignal = Signal<void()>;
