#include <windows.h>

#include "app/MainLoop.h"
#include "platform/windows/FineTimerPeriod.h"
#include "program/windows/WindowsPlatformHost.h"

// Hybrid-graphics drivers read these to run the program on the discrete GPU.
extern "C" {
__declspec(dllexport) DWORD NvOptimusEnablement = 1;
__declspec(dllexport) int AmdPowerXpressRequestHighPerformance = 1;
}

// The program's entry point: runs the application object's program on the main window.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previousInstance*/, LPSTR commandLine,
                   int /*showCommand*/) {
  const FineTimerPeriod timerPeriod;
  WindowsPlatformHost host(instance);
  return RunProgram(host, commandLine != nullptr ? commandLine : "");
}
