#include "platform/SystemInfo.h"

#include <cstdlib>

// The host has no volume serial numbers to offer.
std::string GetDriveSerialString() { return std::string(); }

std::string GetSystemLocaleCode() {
  // The locale environment ("pt_BR.UTF-8") stands in for the system locale.
  std::string locale;
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] != '\0') {
      locale = value;
      break;
    }
  }
  locale = locale.substr(0, locale.find_first_of(".@"));
  const size_t separator = locale.find('_');
  if (separator == std::string::npos) {
    return MakeLocaleCode(locale, std::string());
  }
  return MakeLocaleCode(locale.substr(0, separator), locale.substr(separator + 1));
}
