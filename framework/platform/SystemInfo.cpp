/*
 * Derives locale codes and the local date and time from the system, and gives this platform's
 * fixed answers to queries that other platforms answer differently. Locale results keep a
 * five-character form and fall back to "en_us" or "00" when the text has any other length.
 */
#include "platform/SystemInfo.h"

#include <cctype>
#include <ctime>

namespace {

// Locale codes are ASCII; the program never leaves the "C" locale, where tolower maps A-Z only.
std::string Lowered(std::string text) {
  for (char& c : text) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return text;
}

}  // namespace

std::string MakeLocaleCode(const std::string& language, const std::string& country) {
  // Only the length is checked: "PT" and "BR" give "pt_br", while "pt" and an empty country give
  // "pt_" and fall back to "en_us".
  const std::string code = Lowered(language + "_" + country);
  return code.size() == 5 ? code : "en_us";
}

std::string LocaleCountryCode() {
  const std::string code = GetSystemLocaleCode();
  // The characters from index 3 on are the country, so "pt_BR" gives "br".
  return code.size() == 5 ? Lowered(code.substr(3)) : "00";
}

void GetLocalDateTimeParts(int32_t& month, int32_t& day, int32_t& year, int32_t& hour, int32_t& minute,
                           int32_t& second) {
  // Main thread only, so the runtime's shared calendar record serves.
  const std::time_t now = std::time(nullptr);
  // The record is copied out of the runtime's buffer before its fields are read.
  const std::tm local = *std::localtime(&now);
  // std::tm counts months from 0 and years from 1900, hence the offsets here and below.
  month = local.tm_mon + 1;
  day = local.tm_mday;
  year = local.tm_year + 1900;
  hour = local.tm_hour;
  minute = local.tm_min;
  second = local.tm_sec;
}

std::string GetDeviceTypeName() { return "PC"; }

std::string GetOSTypeName() { return "Windows"; }

std::string GetNoneString() { return "none"; }

std::string GetEmptyPlatformString() { return std::string(); }

bool PlatformStringQueryStub(const std::string&) { return false; }

void OpenCustomerSupportStub(const std::string&, const std::string&, const std::string&, const std::string&,
                             const std::string&, const std::string&, int32_t) {}
