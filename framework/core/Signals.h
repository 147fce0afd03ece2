#pragma once

#include <boost/signals2/signal.hpp>

class VariantList;

// The signal behind every named function; handlers may read and write the list.
using VariantListSignal = boost::signals2::signal<void(VariantList*)>;

using VoidSignal = boost::signals2::signal<void()>;
