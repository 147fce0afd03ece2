/*
 * Tests how BuildNetworkAdapterList turns AdapterDescription inputs into an array of
 * NetworkAdapterInfo records that ends with a null pointer. Only adapters with an IPv4 unicast
 * address get a record. Each record takes the adapter's first IPv4 address and first IPv4 DNS
 * server as text, cut names, and at most six hardware bytes. FindAdapterWithDnsServer searches a
 * built list, and FreeNetworkAdapterList releases it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/NetworkAdapters.h"

namespace {

// The address a.b.c.d as the system stores it: the bytes in that order.
AdapterAddress IPv4(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  // Copying the bytes keeps them in a.b.c.d order whatever the host's byte order.
  const uint8_t bytes[4] = {a, b, c, d};
  // In these tests, a first member of true marks an IPv4 entry.
  AdapterAddress address{true, 0};
  std::memcpy(&address.ipv4, bytes, sizeof bytes);
  return address;
}

// An entry marked not IPv4, which the list builder skips.
const AdapterAddress kIPv6{false, 0};

// Owns a built list for the length of a test.
struct AdapterList {
  // The destructor frees the list even when an ASSERT ends the test early.
  explicit AdapterList(const std::vector<AdapterDescription>& adapters)
      : records(BuildNetworkAdapterList(adapters)) {}
  ~AdapterList() { FreeNetworkAdapterList(records); }
  size_t Count() const {
    size_t count = 0;
    // Counts records up to the null terminator.
    while (records[count] != nullptr) {
      ++count;
    }
    return count;
  }

  NetworkAdapterInfo** records;
};

}  // namespace

TEST(NetworkAdapters, OneRecordPerAdapterWithAnIPv4Address) {
  AdapterDescription ethernet;
  ethernet.friendlyName = "Ethernet";
  ethernet.description = "Gigabit Network Connection";
  ethernet.unicastAddresses = {kIPv6, IPv4(192, 168, 1, 20), IPv4(10, 0, 0, 5)};
  ethernet.hardwareAddress = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
  ethernet.dnsServers = {kIPv6, IPv4(192, 168, 1, 1), IPv4(8, 8, 8, 8)};
  AdapterDescription ipv6Only;
  ipv6Only.friendlyName = "IPv6 only";
  ipv6Only.unicastAddresses = {kIPv6};
  AdapterDescription tunnel;
  tunnel.friendlyName = "Tunnel";
  tunnel.unicastAddresses = {IPv4(127, 0, 0, 1)};

  AdapterList list({ethernet, ipv6Only, tunnel});
  // "IPv6 only" has no IPv4 address and gets no record; the loopback adapter does get one.
  ASSERT_EQ(list.Count(), 2u);

  const NetworkAdapterInfo& first = *list.records[0];
  EXPECT_STREQ(first.friendlyName, "Ethernet");
  EXPECT_STREQ(first.description, "Gigabit Network Connection");
  // The leading IPv6 entry is skipped, and the first IPv4 address wins over 10.0.0.5.
  EXPECT_STREQ(first.addressText, "192.168.1.20");
  EXPECT_EQ(first.address, IPv4(192, 168, 1, 20).ipv4);
  // Lowercase hex pairs joined by colons.
  EXPECT_STREQ(first.macText, "00:1a:2b:3c:4d:5e");
  EXPECT_EQ(std::vector<uint8_t>(first.mac, first.mac + 6), ethernet.hardwareAddress);
  // As with addresses, the first IPv4 DNS server is taken and later ones are ignored.
  EXPECT_STREQ(first.dnsServerText, "192.168.1.1");

  const NetworkAdapterInfo& second = *list.records[1];
  EXPECT_STREQ(second.friendlyName, "Tunnel");
  EXPECT_STREQ(second.addressText, "127.0.0.1");
  // No hardware address gives empty text and six zero bytes.
  EXPECT_STREQ(second.macText, "");
  EXPECT_EQ(std::vector<uint8_t>(second.mac, second.mac + 6), std::vector<uint8_t>(6, 0));
  EXPECT_STREQ(second.dnsServerText, "");
  EXPECT_STREQ(second.description, "");
}

TEST(NetworkAdapters, LongNamesAreCutAndTerminated) {
  AdapterDescription adapter;
  adapter.friendlyName = std::string(500, 'f');
  adapter.description = std::string(500, 'd');
  adapter.unicastAddresses = {IPv4(255, 255, 255, 255)};
  adapter.hardwareAddress = {1, 2, 3, 4, 5, 6, 7, 8};  // longer than six bytes
  AdapterList list({adapter});
  ASSERT_EQ(list.Count(), 1u);
  const NetworkAdapterInfo& record = *list.records[0];
  // 500-character inputs are cut to 128 for the friendly name and 256 for the description.
  EXPECT_EQ(std::string(record.friendlyName), std::string(128, 'f'));
  EXPECT_EQ(std::string(record.description), std::string(256, 'd'));
  EXPECT_STREQ(record.addressText, "255.255.255.255");
  // Only the first six of the eight hardware bytes are kept.
  EXPECT_STREQ(record.macText, "01:02:03:04:05:06");
}

TEST(NetworkAdapters, NoAdapterGivesOnlyTheTerminator) {
  AdapterList none({});
  EXPECT_EQ(none.Count(), 0u);
  // An empty list still holds its terminator, and searching it finds nothing.
  EXPECT_EQ(FindAdapterWithDnsServer(none.records), nullptr);
}

TEST(NetworkAdapters, FindAdapterWithDnsServerTakesTheFirstThatHasOne) {
  // A null list also gives null.
  EXPECT_EQ(FindAdapterWithDnsServer(nullptr), nullptr);

  AdapterDescription withoutDns;
  withoutDns.unicastAddresses = {IPv4(10, 0, 0, 2)};
  AdapterDescription withDns = withoutDns;
  withDns.friendlyName = "Wi-Fi";
  withDns.dnsServers = {IPv4(10, 0, 0, 1)};
  AdapterDescription alsoWithDns = withDns;
  alsoWithDns.friendlyName = "later";

  AdapterList noDns({withoutDns});
  EXPECT_EQ(FindAdapterWithDnsServer(noDns.records), nullptr);
  AdapterList mixed({withoutDns, withDns, alsoWithDns});
  ASSERT_NE(FindAdapterWithDnsServer(mixed.records), nullptr);
  // Adapters are searched in order, so "Wi-Fi" wins over "later".
  EXPECT_STREQ(FindAdapterWithDnsServer(mixed.records)->friendlyName, "Wi-Fi");
}

TEST(NetworkAdapters, RecordsAndListsLifecycle) {
  NetworkAdapterInfo* record = NewNetworkAdapterInfo();
  const NetworkAdapterInfo zero{};
  // A new record is all zero bytes and is released with delete.
  EXPECT_EQ(std::memcmp(record, &zero, sizeof zero), 0);
  delete record;

  // Freeing reports -1 for a null list and 0 for a built one.
  EXPECT_EQ(FreeNetworkAdapterList(nullptr), -1);
  EXPECT_EQ(FreeNetworkAdapterList(BuildNetworkAdapterList({})), 0);
}
