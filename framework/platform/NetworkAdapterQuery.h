#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An address the system reports for an adapter; only IPv4 ones are used.
struct AdapterAddress {
  bool isIPv4;
  uint32_t ipv4;  // network byte order
};

// What the operating system reports of one adapter, in a form free of its headers.
struct AdapterDescription {
  std::string friendlyName;  // in the multibyte code page
  std::string description;
  std::vector<AdapterAddress> unicastAddresses;
  std::vector<uint8_t> hardwareAddress;
  std::vector<AdapterAddress> dnsServers;
};

// Asks the operating system for its network adapters (IPv4 only); empty when the query fails.
std::vector<AdapterDescription> QueryNetworkAdapters();
