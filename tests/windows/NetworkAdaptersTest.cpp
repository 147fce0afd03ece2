#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "net/NetworkAdapters.h"

// Lists the adapters that the system (wine here) reports and checks that every record is
// whole: texts terminated within their fields and the texts agreeing with the numbers.
TEST(NetworkAdaptersOnWindows, ListingGivesWholeRecords) {
  NetworkAdapterInfo** list = ListNetworkAdapters();
  ASSERT_NE(list, nullptr);
  for (NetworkAdapterInfo** entry = list; *entry != nullptr; ++entry) {
    const NetworkAdapterInfo& record = **entry;
    EXPECT_LT(strnlen(record.friendlyName, sizeof record.friendlyName), sizeof record.friendlyName);
    EXPECT_LT(strnlen(record.description, sizeof record.description), sizeof record.description);
    EXPECT_LT(strnlen(record.dnsServerText, sizeof record.dnsServerText), sizeof record.dnsServerText);

    uint8_t bytes[4];
    std::memcpy(bytes, &record.address, sizeof bytes);
    char address[40];
    std::snprintf(address, sizeof address, "%u.%u.%u.%u", bytes[0], bytes[1], bytes[2], bytes[3]);
    EXPECT_STREQ(record.addressText, address);

    if (record.macText[0] != '\0') {
      char mac[24];
      const uint8_t* m = record.mac;
      std::snprintf(mac, sizeof mac, "%02x:%02x:%02x:%02x:%02x:%02x", m[0], m[1], m[2], m[3], m[4], m[5]);
      EXPECT_STREQ(record.macText, mac);
    }
    std::printf("adapter \"%s\" %s mac %s dns %s\n", record.friendlyName, record.addressText, record.macText,
                record.dnsServerText);
  }
  EXPECT_EQ(FreeNetworkAdapterList(list), 0);
}
