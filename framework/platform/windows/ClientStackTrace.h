#pragma once

#include "platform/windows/StackWalker.h"

// The crash reporter. Once created, the fatal signals SIGABRT, SIGSEGV, SIGILL and SIGFPE
// append a report to "BV_CrashReport.txt" in the working folder: "Caught signal N (NAME)",
// "Stack trace of crash:", then the stack trace of the crashing thread. The process then ends
// at once with the signal number as its exit code.
class ClientStackTrace : public StackWalker {
public:
  // Installs OnCrashSignal for the four signals.
  ClientStackTrace();

protected:
  // Writes the text unchanged to standard output, the debugger output and, while a report is
  // being written, the report file.
  void WriteTraceText(const char* text) override;
};

// The reporter, created on the first call.
ClientStackTrace* GetClientStackTrace();

// The signal handler: writes the report and ends the process.
void OnCrashSignal(int signalNumber);
