/*
 * Windows answers for system identity: the serial of the first volume among the drive letters C to
 * G that answers, as decimal text, and the system default locale as ISO language and country codes
 * passed to MakeLocaleCode.
 */
#include "platform/SystemInfo.h"

#include <windows.h>

std::string GetDriveSerialString() {
  // Drives are tried in this order; when none answers the result is empty.
  for (const char* root : {"C:\\", "D:\\", "E:\\", "F:\\", "G:\\"}) {
    DWORD serial = 0;
    if (GetVolumeInformationA(root, nullptr, 0, &serial, nullptr, nullptr, nullptr, 0)) {
      return std::to_string(serial);
    }
  }
  return std::string();
}

std::string GetSystemLocaleCode() {
  char language[12] = {};
  char country[12] = {};
  GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, LOCALE_SISO639LANGNAME, language, sizeof language);
  GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, LOCALE_SISO3166CTRYNAME, country, sizeof country);
  return MakeLocaleCode(language, country);
}
