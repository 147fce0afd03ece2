/*
 * Installs a crash reporter: the constructor routes four fatal signals to OnCrashSignal, which
 * opens the report file for appending, writes a header naming the signal, walks the crashing
 * thread's stack through the inherited StackWalker and then ends the process. The open file is
 * shared through g_reportFile, which WriteTraceText checks, so trace lines reach the file only
 * between the open and the close in OnCrashSignal. GetClientStackTrace creates the single reporter
 * lazily.
 */
#include "platform/windows/ClientStackTrace.h"

#include <csignal>
#include <cstdio>
#include <initializer_list>

namespace {

// A relative name, so the report lands in the working folder of the process.
constexpr char kReportFileName[] = "BV_CrashReport.txt";

ClientStackTrace* g_reporter = nullptr;
// Open only while a report is being written.
FILE* g_reportFile = nullptr;

const char* SignalName(int signalNumber) {
  switch (signalNumber) {
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    // Any other signal number gets a header with the number alone.
    default: return nullptr;
  }
}

}  // namespace

ClientStackTrace::ClientStackTrace()
    : StackWalker(kAllOptions, nullptr, GetCurrentProcessId(), GetCurrentProcess()) {
  for (int signalNumber : {SIGABRT, SIGSEGV, SIGILL, SIGFPE}) {
    std::signal(signalNumber, OnCrashSignal);
  }
}

void ClientStackTrace::WriteTraceText(const char* text) {
  std::fputs(text, stdout);
  OutputDebugStringA(text);
  if (g_reportFile != nullptr) {
    std::fputs(text, g_reportFile);
  }
}

ClientStackTrace* GetClientStackTrace() {
  if (g_reporter == nullptr) {
    g_reporter = new ClientStackTrace();
  }
  return g_reporter;
}

void OnCrashSignal(int signalNumber) {
  ClientStackTrace* reporter = GetClientStackTrace();
  // "ab+" appends, so reports from earlier crashes are kept.
  g_reportFile = std::fopen(kReportFileName, "ab+");
  if (g_reportFile != nullptr) {
    if (const char* name = SignalName(signalNumber)) {
      std::fprintf(g_reportFile, "Caught signal %d (%s)\r\n", signalNumber, name);
    } else {
      std::fprintf(g_reportFile, "Caught signal %d\r\n", signalNumber);
    }
    std::fputs("Stack trace of crash:\r\n", g_reportFile);
  }
  // No context is passed, so the walk captures this handler's own registers and starts from inside
  // the handler.
  reporter->ShowCallstack(GetCurrentThread());
  if (g_reportFile != nullptr) {
    std::fclose(g_reportFile);
    // Reset so that later trace text goes only to standard output and the debugger.
    g_reportFile = nullptr;
  }
  std::fflush(stdout);
  // The process is in an unknown state: no exit handler or destructor may run in it.
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(signalNumber));
}
