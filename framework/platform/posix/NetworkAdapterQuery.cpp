#include "platform/NetworkAdapterQuery.h"

// The host build reports no adapters: the sign-in code that sends them runs on Windows, and
// the records are built and tested from descriptions (BuildNetworkAdapterList).
std::vector<AdapterDescription> QueryNetworkAdapters() { return {}; }
