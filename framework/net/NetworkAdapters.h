#pragma once

#include <cstdint>
#include <vector>

#include "platform/NetworkAdapterQuery.h"

// The machine's IPv4 network adapters, as the sign-in code describes the client to the
// server. A list is an array of record pointers ending with a null pointer; it owns its
// records and is released with FreeNetworkAdapterList.

// One adapter. Every text is zero-terminated; longer texts are cut to fit.
struct NetworkAdapterInfo {
  char friendlyName[129];
  char addressText[40];  // the first IPv4 unicast address, dotted decimal
  char macText[24];      // "xx:xx:xx:xx:xx:xx" in lower case; empty without a hardware address
  uint32_t address;      // that address as the system stores it (network byte order)
  uint8_t mac[6];        // the first six bytes of the hardware address; zero without one
  char description[257];
  char dnsServerText[40];  // the first IPv4 DNS server, dotted decimal; empty without one
};

// Queries the operating system: one record per adapter with an IPv4 unicast address, in the
// system's order. A failed query gives an empty list (only the terminator).
NetworkAdapterInfo** ListNetworkAdapters();
// The records for the adapters described, as ListNetworkAdapters makes them.
NetworkAdapterInfo** BuildNetworkAdapterList(const std::vector<AdapterDescription>& adapters);
// The first record with a DNS server; null for a null or empty list or when none has one.
NetworkAdapterInfo* FindAdapterWithDnsServer(NetworkAdapterInfo** list);
// Frees every record and the array: -1 for a null list, else 0.
int FreeNetworkAdapterList(NetworkAdapterInfo** list);
// A new zero-filled record.
NetworkAdapterInfo* NewNetworkAdapterInfo();
