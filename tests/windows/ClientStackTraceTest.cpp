#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/windows/ClientStackTrace.h"

namespace {

constexpr char kCrashKindVariable[] = "CORVEL_CRASH_KIND";
constexpr DWORD kChildTimeoutMs = 60000;

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<std::string> SplitCrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// A fresh folder for the child to crash in; its name holds a percent sign, which the trace
// shows in its symbol search path and must write unchanged.
class CrashFolder {
public:
  CrashFolder() {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    m_path = std::string(temp) + "corvel crash %s%n " + std::to_string(GetCurrentProcessId());
    Remove();
    CreateDirectoryA(m_path.c_str(), nullptr);
  }
  ~CrashFolder() { Remove(); }

  const std::string& Path() const { return m_path; }
  std::string File(const char* name) const { return m_path + "\\" + name; }

private:
  void Remove() {
    for (const char* name : {"BV_CrashReport.txt", "output.txt"}) {
      DeleteFileA(File(name).c_str());
    }
    RemoveDirectoryA(m_path.c_str());
  }

  std::string m_path;
};

// Sets an environment variable, which a child inherits, for the life of the object.
class ScopedEnvironmentVariable {
public:
  ScopedEnvironmentVariable(const char* name, const std::string& value) : m_name(name) {
    char old[4096];
    const DWORD length = GetEnvironmentVariableA(name, old, sizeof old);
    m_hadValue = length > 0 && length < sizeof old;
    if (m_hadValue) {
      m_oldValue = old;
    }
    SetEnvironmentVariableA(name, value.c_str());
  }
  ~ScopedEnvironmentVariable() { SetEnvironmentVariableA(m_name, m_hadValue ? m_oldValue.c_str() : nullptr); }
  const std::string& OldValue() const { return m_oldValue; }

private:
  const char* m_name;
  bool m_hadValue;
  std::string m_oldValue;
};

struct ChildResult {
  DWORD exitCode;
  std::string output;
};

// Runs this test program again as a child that crashes in the given way, with the folder as
// its working folder; its standard output goes to a file there.
ChildResult RunCrashingChild(const char* kind, const CrashFolder& folder) {
  char program[MAX_PATH];
  GetModuleFileNameA(nullptr, program, sizeof program);
  std::string commandLine =
      std::string("\"") + program +
      "\" --gtest_filter=ClientStackTraceChild.DISABLED_Crash --gtest_also_run_disabled_tests";

  SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
  const std::string outputPath = folder.File("output.txt");
  HANDLE output = CreateFileA(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = output;
  startup.hStdError = output;
  PROCESS_INFORMATION child = {};

  BOOL started = FALSE;
  {
    ScopedEnvironmentVariable crashKind(kCrashKindVariable, kind);
    // Should the reporter fail, wine would start its debugger on the crash: keep it out.
    const char* overrides = "WINEDLLOVERRIDES";
    ScopedEnvironmentVariable noDebugger(overrides, "winedbg.exe=d");
    if (!noDebugger.OldValue().empty()) {
      SetEnvironmentVariableA(overrides, (noDebugger.OldValue() + ";winedbg.exe=d").c_str());
    }
    started = CreateProcessA(program, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                             folder.Path().c_str(), &startup, &child);
  }
  CloseHandle(output);
  if (!started) {
    ADD_FAILURE() << "CreateProcess failed with " << GetLastError();
    return {0, ""};
  }
  if (WaitForSingleObject(child.hProcess, kChildTimeoutMs) != WAIT_OBJECT_0) {
    ADD_FAILURE() << "the crashing child did not end";
    TerminateProcess(child.hProcess, 1);
    WaitForSingleObject(child.hProcess, INFINITE);
  }
  ChildResult result = {};
  GetExitCodeProcess(child.hProcess, &result.exitCode);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  result.output = ReadFile(outputPath);
  return result;
}

// The frame lines of a report: those after "Stack trace of crash:" that start with "#".
size_t CountFrameLines(const std::vector<std::string>& lines, size_t from) {
  size_t count = 0;
  for (size_t i = from + 1; i < lines.size() && lines[i].rfind("Caught signal", 0) != 0; ++i) {
    count += lines[i].rfind("#", 0) == 0 ? 1 : 0;
  }
  return count;
}

}  // namespace

// Not a test of its own: the child side of the tests below, which run it in a process of its
// own. It installs the reporter and crashes as the environment says.
TEST(ClientStackTraceChild, DISABLED_Crash) {
  const char* kind = std::getenv(kCrashKindVariable);
  ASSERT_NE(kind, nullptr);
  GetClientStackTrace();
  if (std::strcmp(kind, "abort") == 0) {
    std::abort();
  }
  volatile int* nowhere = nullptr;
  *nowhere = 1;
}

TEST(ClientStackTrace, AbortWritesAReportAndExitsWithTheSignalNumber) {
  CrashFolder folder;
  const ChildResult child = RunCrashingChild("abort", folder);
  EXPECT_EQ(child.exitCode, 22u);

  const std::vector<std::string> lines = SplitCrLfLines(ReadFile(folder.File("BV_CrashReport.txt")));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Caught signal 22 (SIGABRT)");
  EXPECT_EQ(lines[1], "Stack trace of crash:");
  EXPECT_NE(lines[2].find(folder.Path()), std::string::npos) << "the search path, percent signs unchanged";
  EXPECT_GT(CountFrameLines(lines, 2), 2u);
  // The frames are named: the test body that aborted is among them.
  EXPECT_NE(
      ReadFile(folder.File("BV_CrashReport.txt")).find("ClientStackTraceChild_DISABLED_Crash_Test::TestBody"),
      std::string::npos);
  // The same trace went to standard output.
  EXPECT_NE(child.output.find(lines[2]), std::string::npos);
}

TEST(ClientStackTrace, TwoCrashesAppendTwoReports) {
  CrashFolder folder;
  EXPECT_EQ(RunCrashingChild("abort", folder).exitCode, 22u);
  EXPECT_EQ(RunCrashingChild("null-write", folder).exitCode, 11u);

  const std::vector<std::string> lines = SplitCrLfLines(ReadFile(folder.File("BV_CrashReport.txt")));
  std::vector<size_t> reports;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("Caught signal", 0) == 0) {
      reports.push_back(i);
    }
  }
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(lines[reports[0]], "Caught signal 22 (SIGABRT)");
  EXPECT_EQ(lines[reports[1]], "Caught signal 11 (SIGSEGV)");
  EXPECT_EQ(lines[reports[1] + 1], "Stack trace of crash:");
  EXPECT_GT(CountFrameLines(lines, reports[1]), 2u);
}
