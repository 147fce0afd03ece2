#pragma once

#include <windows.h>

#include <cstdint>

// Walks a thread's stack over the debug-help library and describes it in text lines: the
// symbol search path, the loaded modules, then one line per frame. Each line goes to
// WriteTraceText, ending in CR LF; subclasses choose where the lines go.
class StackWalker {
public:
  enum Option : uint32_t {
    kFrameSymbols = 0x01,               // the function and offset of each frame
    kFrameSourceLines = 0x02,           // the source file and line of each frame
    kFrameModules = 0x04,               // the module of each frame
    kModuleList = 0x08,                 // a line per loaded module before the frames
    kSymbolPathFromFolders = 0x10,      // search the working folder and the executable's
    kSymbolPathFromEnvironment = 0x20,  // search _NT_SYMBOL_PATH and _NT_ALTERNATE_SYMBOL_PATH
    kAllOptions = 0x3F,
  };

  // symbolPath (may be null) is searched before the folders that the options add.
  StackWalker(uint32_t options, const char* symbolPath, DWORD processId, HANDLE process);
  StackWalker(const StackWalker&) = delete;
  StackWalker& operator=(const StackWalker&) = delete;
  virtual ~StackWalker();

  // Describes the stack of the thread at the given context, or, without one, the calling
  // thread's own stack from this call on (the thread must then be the calling thread).
  bool ShowCallstack(HANDLE thread, const CONTEXT* context = nullptr);

protected:
  // One frame of the walk; texts are empty where the debug information has no answer.
  struct Frame {
    int index;
    DWORD64 address;
    char module[64];
    char symbol[256];
    DWORD64 symbolOffset;
    char file[MAX_PATH];
    DWORD line;
  };

  virtual void ReportSymbolInit(const char* searchPath);
  virtual void ReportModuleLoaded(const char* path, DWORD64 base, DWORD size);
  virtual void ReportFrame(const Frame& frame);
  virtual void ReportDbgHelpError(const char* function, DWORD error, DWORD64 address);
  // Where every line goes; the debugger output unless overridden.
  virtual void WriteTraceText(const char* text);

private:
  bool LoadSymbols();
  void BuildSymbolPath(char* path, size_t size) const;
  void ListModules();
  static BOOL CALLBACK OnModuleEnumerated(PCSTR path, DWORD64 base, ULONG size, PVOID walker);
  void Describe(Frame& frame);
  // Formats one line, adds CR LF and hands it to WriteTraceText.
  void WriteLine(const char* format, ...) __attribute__((format(gnu_printf, 2, 3)));

  uint32_t m_options;
  const char* m_symbolPath;
  DWORD m_processId;
  HANDLE m_process;
  bool m_symbolsLoaded = false;
};
