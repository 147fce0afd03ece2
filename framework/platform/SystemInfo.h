#pragma once

#include <cstdint>
#include <string>

// Facts about the device and the system, and the answers that other platforms give differently.

// The volume serial number of the first of C: to G: that answers, in decimal; empty when none.
// The game uses it as the device identifier.
std::string GetDriveSerialString();

// The system's language and country, "pt_br" form; "en_us" when the system's answer is not of
// that form.
std::string GetSystemLocaleCode();
// language + "_" + country, lower-cased; "en_us" unless that makes exactly five characters.
std::string MakeLocaleCode(const std::string& language, const std::string& country);
// The country of GetSystemLocaleCode ("us"), or "00" when it has no five-character form.
std::string LocaleCountryCode();

// The local time now: month 1..12, day of month, four-digit year, hour 0..23, minute, second.
void GetLocalDateTimeParts(int32_t& month, int32_t& day, int32_t& year, int32_t& hour, int32_t& minute,
                           int32_t& second);

std::string GetDeviceTypeName();       // "PC"
std::string GetOSTypeName();           // "Windows"
std::string GetNoneString();           // "none"
std::string GetEmptyPlatformString();  // ""
// Platform text queries that this platform does not answer: always false.
bool PlatformStringQueryStub(const std::string& query);
// Customer support is not reachable from this platform: does nothing.
void OpenCustomerSupportStub(const std::string& first, const std::string& second, const std::string& third,
                             const std::string& fourth, const std::string& fifth, const std::string& sixth,
                             int32_t value);
