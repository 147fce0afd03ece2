/*
 * Lists the IPv4 network adapters through GetAdaptersAddresses and copies each one into an
 * AdapterDescription: the names converted from UTF-16 to the ANSI code page, the unicast and DNS
 * server addresses, and the hardware address. The query buffer is resized to the size the system
 * reports, for up to four tries. Every record the system returns points into that buffer, so all
 * data is copied out before the buffer is released.
 */
#include "platform/NetworkAdapterQuery.h"

#include <algorithm>

// Winsock first: the adapter records are declared only after it.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <iphlpapi.h>

namespace {

// The first query's buffer; the system answers with the size it needs when that is too small.
constexpr ULONG kFirstBufferSize = 16384;
// Adapters may come and go between two queries, so the size asked for can grow again.
constexpr int kQueryAttempts = 4;

std::string ToCodePage(const wchar_t* text) {
  if (text == nullptr) {
    return {};
  }
  // The size counts the terminator, so 1 means an empty text; for "Wi-Fi" it is 6, and the final
  // resize leaves 5 characters.
  const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) {
    return {};
  }
  std::string converted(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, -1, converted.data(), size, nullptr, nullptr);
  converted.resize(static_cast<size_t>(size - 1));
  return converted;
}

template <typename AddressRecord>
std::vector<AdapterAddress> Addresses(const AddressRecord* first) {
  std::vector<AdapterAddress> addresses;
  for (const AddressRecord* entry = first; entry != nullptr; entry = entry->Next) {
    const sockaddr* socketAddress = entry->Address.lpSockaddr;
    // Entries that are not IPv4 still get a placeholder, so each list has one element per system
    // record.
    if (socketAddress != nullptr && socketAddress->sa_family == AF_INET) {
      // The address keeps the network byte order of s_addr.
      addresses.push_back({true, reinterpret_cast<const sockaddr_in*>(socketAddress)->sin_addr.s_addr});
    } else {
      addresses.push_back({false, 0});
    }
  }
  return addresses;
}

}  // namespace

std::vector<AdapterDescription> QueryNetworkAdapters() {
  std::vector<uint8_t> buffer;
  ULONG size = kFirstBufferSize;
  ULONG result = ERROR_BUFFER_OVERFLOW;
  // On ERROR_BUFFER_OVERFLOW the call has set size to the bytes it needs, so the next try
  // allocates that; any other answer ends the loop.
  for (int attempt = 0; attempt < kQueryAttempts && result == ERROR_BUFFER_OVERFLOW; ++attempt) {
    buffer.resize(size);
    result = GetAdaptersAddresses(AF_INET, 0, nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()),
                                  &size);
  }
  std::vector<AdapterDescription> adapters;
  if (result != NO_ERROR) {
    return adapters;
  }
  for (const auto* adapter = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(buffer.data()); adapter != nullptr;
       adapter = adapter->Next) {
    AdapterDescription description;
    description.friendlyName = ToCodePage(adapter->FriendlyName);
    description.description = ToCodePage(adapter->Description);
    description.unicastAddresses = Addresses(adapter->FirstUnicastAddress);
    description.dnsServers = Addresses(adapter->FirstDnsServerAddress);
    // Clamped to the capacity of the PhysicalAddress array.
    const ULONG hardwareLength = std::min<ULONG>(adapter->PhysicalAddressLength, MAX_ADAPTER_ADDRESS_LENGTH);
    description.hardwareAddress.assign(adapter->PhysicalAddress, adapter->PhysicalAddress + hardwareLength);
    adapters.push_back(std::move(description));
  }
  return adapters;
}
