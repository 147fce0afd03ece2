/*
 * Turns the operating system's adapter descriptions into a heap array of records that ends with a
 * null pointer, keeping only adapters that have an IPv4 unicast address. BuildNetworkAdapterList
 * counts those adapters first, so the array is allocated once at its exact size, then fills one
 * record per adapter through FillRecord. FillRecord takes the first IPv4 unicast address, the
 * hardware address and the first IPv4 DNS server. FindAdapterWithDnsServer and
 * FreeNetworkAdapterList walk the array up to the null entry and rely on that terminator.
 */
#include "net/NetworkAdapters.h"

#include <algorithm>
#include <cstring>

#include "core/TextFormat.h"
#include "platform/NetworkAdapterQuery.h"

namespace {

template <size_t Size>
void CopyText(char (&field)[Size], const std::string& text) {
  // One byte is kept for the terminator, so a 200-character name in the 129-byte friendlyName
  // keeps only its first 128 characters.
  const size_t length = std::min(text.size(), Size - 1);
  std::memcpy(field, text.data(), length);
  field[length] = '\0';
}

template <size_t Size>
void WriteDottedDecimal(char (&field)[Size], uint32_t networkOrderAddress) {
  uint8_t bytes[4];
  // In network byte order the first octet sits at the lowest address, so bytes[0] is the leftmost
  // number whatever the host's own byte order.
  std::memcpy(bytes, &networkOrderAddress, sizeof bytes);
  FormatToBuffer(field, Size, "%u.%u.%u.%u", bytes[0], bytes[1], bytes[2], bytes[3]);
}

const AdapterAddress* FirstIPv4(const std::vector<AdapterAddress>& addresses) {
  const auto found =
      std::find_if(addresses.begin(), addresses.end(), [](const AdapterAddress& a) { return a.isIPv4; });
  return found == addresses.end() ? nullptr : &*found;
}

void FillRecord(NetworkAdapterInfo& record, const AdapterDescription& adapter,
                const AdapterAddress& address) {
  record.address = address.ipv4;
  WriteDottedDecimal(record.addressText, address.ipv4);
  // Without a hardware address, mac and macText keep the zeros that NewNetworkAdapterInfo gave
  // them.
  if (!adapter.hardwareAddress.empty()) {
    // A hardware address shorter than six bytes fills only the leading bytes of mac; the rest stay
    // zero and print as 00 in macText.
    std::memcpy(record.mac, adapter.hardwareAddress.data(),
                std::min(adapter.hardwareAddress.size(), sizeof record.mac));
    const uint8_t* m = record.mac;
    FormatToBuffer(record.macText, sizeof record.macText, "%02x:%02x:%02x:%02x:%02x:%02x", m[0], m[1], m[2],
                   m[3], m[4], m[5]);
  }
  if (const AdapterAddress* dns = FirstIPv4(adapter.dnsServers)) {
    WriteDottedDecimal(record.dnsServerText, dns->ipv4);
  }
  CopyText(record.friendlyName, adapter.friendlyName);
  CopyText(record.description, adapter.description);
}

}  // namespace

NetworkAdapterInfo** ListNetworkAdapters() { return BuildNetworkAdapterList(QueryNetworkAdapters()); }

NetworkAdapterInfo** BuildNetworkAdapterList(const std::vector<AdapterDescription>& adapters) {
  // Counting first sizes the array exactly: three adapters, two of them with IPv4, give two
  // records plus one terminator slot.
  const size_t count = static_cast<size_t>(std::count_if(adapters.begin(), adapters.end(), [](const auto& a) {
    return FirstIPv4(a.unicastAddresses) != nullptr;
  }));
  NetworkAdapterInfo** list = new NetworkAdapterInfo*[count + 1];
  size_t filled = 0;
  for (const AdapterDescription& adapter : adapters) {
    if (const AdapterAddress* address = FirstIPv4(adapter.unicastAddresses)) {
      list[filled] = NewNetworkAdapterInfo();
      FillRecord(*list[filled], adapter, *address);
      ++filled;
    }
  }
  // The terminator is where the walking functions stop; an input with no IPv4 adapters still gets
  // this single slot.
  list[filled] = nullptr;
  return list;
}

NetworkAdapterInfo* FindAdapterWithDnsServer(NetworkAdapterInfo** list) {
  if (list == nullptr) {
    return nullptr;
  }
  for (NetworkAdapterInfo** record = list; *record != nullptr; ++record) {
    if ((*record)->dnsServerText[0] != '\0') {
      return *record;
    }
  }
  return nullptr;
}

int FreeNetworkAdapterList(NetworkAdapterInfo** list) {
  if (list == nullptr) {
    return -1;
  }
  // Each record was allocated on its own by NewNetworkAdapterInfo, so each is deleted before the
  // array itself.
  for (NetworkAdapterInfo** record = list; *record != nullptr; ++record) {
    delete *record;
  }
  delete[] list;
  return 0;
}

NetworkAdapterInfo* NewNetworkAdapterInfo() { return new NetworkAdapterInfo{}; }
