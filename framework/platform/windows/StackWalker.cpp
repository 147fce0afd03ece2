/*
 * Implements StackWalker: ShowCallstack gets a CPU context, loads debug-help symbols on first use,
 * then steps frame by frame with StackWalk64, fills a Frame for each address and hands it to
 * ReportFrame. Every report goes through WriteLine, which formats one line, appends CR LF and
 * calls the virtual WriteTraceText, so a subclass can redirect all output. Symbol loading builds a
 * semicolon-separated search path from the given path, the working and executable folders and the
 * symbol environment variables, as the options select. The walk reads x64 registers and walks an
 * AMD64 machine only.
 */
#include "platform/windows/StackWalker.h"

#include <dbghelp.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// A deeper stack is cut: a runaway recursion must not make the report endless.
constexpr int kMaxFrames = 256;
// Formatted text longer than a line holds is cut.
constexpr size_t kMaxLineSize = 2048;
constexpr size_t kMaxSymbolPathSize = 4096;

// Appends ";" (when the path is not empty) and the part, cutting it to fit.
void AppendPathPart(char* path, size_t size, const char* part) {
  if (part == nullptr || part[0] == '\0') {
    return;
  }
  const size_t length = std::strlen(path);
  // snprintf bounds the write and terminates; for path "a" and part "b" the result is "a;b", and a
  // full path takes nothing more.
  std::snprintf(path + length, size - length, "%s%s", length > 0 ? ";" : "", part);
}

// The folder part of a file path, without the last separator.
void FolderOf(char* path) {
  // Only a backslash counts: "C:\app\game.exe" becomes "C:\app", and a path without one is left as
  // it is.
  char* separator = std::strrchr(path, '\\');
  if (separator != nullptr) {
    *separator = '\0';
  }
}

}  // namespace

StackWalker::StackWalker(uint32_t options, const char* symbolPath, DWORD processId, HANDLE process)
    : m_options(options), m_symbolPath(symbolPath), m_processId(processId), m_process(process) {}

StackWalker::~StackWalker() {
  // SymCleanup pairs only with a SymInitialize that succeeded.
  if (m_symbolsLoaded) {
    SymCleanup(m_process);
  }
}

bool StackWalker::ShowCallstack(HANDLE thread, const CONTEXT* context) {
  CONTEXT walkContext = {};
  if (context != nullptr) {
    walkContext = *context;
  } else if (GetThreadId(thread) == GetCurrentThreadId()) {
    RtlCaptureContext(&walkContext);
  } else {
    WriteLine("ShowCallstack: the stack of another thread needs that thread's context");
    return false;
  }
  // Symbols load once per walker; a failed load returns false and is tried again on the next call.
  if (!m_symbolsLoaded && !LoadSymbols()) {
    return false;
  }

  STACKFRAME64 step = {};
  // The walk starts from the instruction, frame and stack pointers of the context.
  step.AddrPC.Offset = walkContext.Rip;
  step.AddrPC.Mode = AddrModeFlat;
  step.AddrFrame.Offset = walkContext.Rbp;
  step.AddrFrame.Mode = AddrModeFlat;
  step.AddrStack.Offset = walkContext.Rsp;
  step.AddrStack.Mode = AddrModeFlat;
  for (int index = 0; index < kMaxFrames; ++index) {
    // StackWalk64 updates step and walkContext in place and returns false when no caller frame can
    // be found.
    if (!StackWalk64(IMAGE_FILE_MACHINE_AMD64, m_process, thread, &step, &walkContext, nullptr,
                     SymFunctionTableAccess64, SymGetModuleBase64, nullptr)) {
      break;
    }
    // A zero program counter marks the end of the stack.
    if (step.AddrPC.Offset == 0) {
      break;
    }
    Frame frame = {};
    frame.index = index;
    frame.address = step.AddrPC.Offset;
    Describe(frame);
    ReportFrame(frame);
  }
  return true;
}

bool StackWalker::LoadSymbols() {
  char searchPath[kMaxSymbolPathSize] = {};
  BuildSymbolPath(searchPath, sizeof searchPath);
  // LOAD_LINES lets SymGetLineFromAddr64 answer, UNDNAME gives undecorated names, and
  // FAIL_CRITICAL_ERRORS keeps system error boxes from appearing.
  SymSetOptions(SymGetOptions() | SYMOPT_LOAD_LINES | SYMOPT_FAIL_CRITICAL_ERRORS | SYMOPT_UNDNAME);
  // TRUE makes the library load the modules of the process now; a null path leaves the library's
  // default search path.
  if (!SymInitialize(m_process, searchPath[0] != '\0' ? searchPath : nullptr, TRUE)) {
    ReportDbgHelpError("SymInitialize", GetLastError(), 0);
    return false;
  }
  m_symbolsLoaded = true;
  ReportSymbolInit(searchPath);
  // The module lines come after the search-path line and before any frame.
  if (m_options & kModuleList) {
    ListModules();
  }
  return true;
}

void StackWalker::BuildSymbolPath(char* path, size_t size) const {
  AppendPathPart(path, size, m_symbolPath);
  if (m_options & kSymbolPathFromFolders) {
    char folder[MAX_PATH] = {};
    if (GetCurrentDirectoryA(sizeof folder, folder) > 0) {
      AppendPathPart(path, size, folder);
    }
    // The folder that holds the executable.
    if (GetModuleFileNameA(nullptr, folder, sizeof folder) > 0) {
      FolderOf(folder);
      AppendPathPart(path, size, folder);
    }
  }
  if (m_options & kSymbolPathFromEnvironment) {
    for (const char* name : {"_NT_SYMBOL_PATH", "_NT_ALTERNATE_SYMBOL_PATH"}) {
      char value[MAX_PATH] = {};
      const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
      // A value that does not fit comes back as its needed size, which is at least the buffer
      // size, and is skipped.
      if (length > 0 && length < sizeof value) {
        AppendPathPart(path, size, value);
      }
    }
  }
}

void StackWalker::ListModules() {
  if (!EnumerateLoadedModules64(m_process, &StackWalker::OnModuleEnumerated, this)) {
    ReportDbgHelpError("EnumerateLoadedModules64", GetLastError(), 0);
  }
}

BOOL CALLBACK StackWalker::OnModuleEnumerated(PCSTR path, DWORD64 base, ULONG size, PVOID walker) {
  static_cast<StackWalker*>(walker)->ReportModuleLoaded(path, base, size);
  // TRUE keeps the enumeration going over every module.
  return TRUE;
}

void StackWalker::Describe(Frame& frame) {
  if (m_options & kFrameSymbols) {
    // SYMBOL_INFO ends in a name array, so the storage holds the structure plus room for a name as
    // long as frame.symbol.
    alignas(SYMBOL_INFO) char storage[sizeof(SYMBOL_INFO) + sizeof frame.symbol] = {};
    auto* symbol = reinterpret_cast<SYMBOL_INFO*>(storage);
    symbol->SizeOfStruct = sizeof(SYMBOL_INFO);
    // One less than frame.symbol, so the name copied below fits with its terminator.
    symbol->MaxNameLen = sizeof frame.symbol - 1;
    DWORD64 displacement = 0;
    if (SymFromAddr(m_process, frame.address, &displacement, symbol)) {
      std::snprintf(frame.symbol, sizeof frame.symbol, "%s", symbol->Name);
      frame.symbolOffset = displacement;
    }
  }
  if (m_options & kFrameSourceLines) {
    IMAGEHLP_LINE64 line = {};
    line.SizeOfStruct = sizeof line;
    DWORD displacement = 0;
    // Line information is kept only when it comes with a file name.
    if (SymGetLineFromAddr64(m_process, frame.address, &displacement, &line) && line.FileName != nullptr) {
      std::snprintf(frame.file, sizeof frame.file, "%s", line.FileName);
      frame.line = line.LineNumber;
    }
  }
  if (m_options & kFrameModules) {
    IMAGEHLP_MODULE64 module = {};
    module.SizeOfStruct = sizeof module;
    if (SymGetModuleInfo64(m_process, frame.address, &module)) {
      std::snprintf(frame.module, sizeof frame.module, "%s", module.ModuleName);
    }
  }
}

void StackWalker::ReportSymbolInit(const char* searchPath) {
  WriteLine("Symbols of process %lu, search path: %s", m_processId, searchPath);
}

void StackWalker::ReportModuleLoaded(const char* path, DWORD64 base, DWORD size) {
  WriteLine("Module %s at 0x%016llx, %lu bytes", path, static_cast<unsigned long long>(base), size);
}

void StackWalker::ReportFrame(const Frame& frame) {
  // 24 bytes hold "+0x", up to 16 hex digits and the terminator.
  char offset[24] = "";
  if (frame.symbol[0] != '\0') {
    std::snprintf(offset, sizeof offset, "+0x%llx", static_cast<unsigned long long>(frame.symbolOffset));
  }
  char source[sizeof frame.file + 16] = "";
  if (frame.file[0] != '\0') {
    std::snprintf(source, sizeof source, " (%s:%lu)", frame.file, frame.line);
  }
  // A frame line reads like "#3   0x00007ff6a1b2c3d4 game!Update+0x1a (main.cpp:42)", with "?" for
  // an unknown module or symbol.
  WriteLine("#%-3d 0x%016llx %s!%s%s%s", frame.index, static_cast<unsigned long long>(frame.address),
            frame.module[0] != '\0' ? frame.module : "?", frame.symbol[0] != '\0' ? frame.symbol : "?",
            offset, source);
}

void StackWalker::ReportDbgHelpError(const char* function, DWORD error, DWORD64 address) {
  WriteLine("%s failed with error %lu at 0x%016llx", function, error,
            static_cast<unsigned long long>(address));
}

void StackWalker::WriteTraceText(const char* text) { OutputDebugStringA(text); }

void StackWalker::WriteLine(const char* format, ...) {
  char line[kMaxLineSize];
  va_list arguments;
  va_start(arguments, format);
  // Two bytes are held back for CR LF; the returned length is what the whole text would need, so
  // below it is clamped to what was written.
  const int length = std::vsnprintf(line, sizeof line - 2, format, arguments);
  va_end(arguments);
  // For a 5000-character text the end is 2045, so CR LF and the terminator fill the last three
  // bytes of the 2048.
  const size_t end = length < 0 ? 0 : std::min(static_cast<size_t>(length), sizeof line - 3);
  std::memcpy(line + end, "\r\n", 3);
  WriteTraceText(line);
}
