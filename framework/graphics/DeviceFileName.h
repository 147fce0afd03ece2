#pragma once

#include <string>

// The name of the data file made for the screen that the program runs at: on a 640 x 960
// screen (either way round) every "iphone" becomes "iphone4", else on a large screen of low
// density every "iphone" becomes "ipad"; otherwise the name comes back unchanged.
std::string DeviceSpecificFileName(const std::string& name);
