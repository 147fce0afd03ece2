/*
 * Plays mixed audio through the Windows waveOut API. Start opens the device for 16-bit PCM with an
 * event callback, prepares the buffers and starts MixerThread. The thread refills each buffer the
 * device marks done from the MixSource, then waits on the event. Failures on that thread go into
 * an atomic that Update reports and clears. Stop wakes and joins the thread, then resets,
 * unprepares and closes the device.
 */
#include "audio/engine/windows/WaveOutOutput.h"

#include "runtime/LogMessage.h"

namespace {

// How long the mixer thread sleeps at most between looks at its buffers.
constexpr DWORD kWakeIntervalMs = 20;

}  // namespace

int32_t WaveOutOutput::GetDriverCount() { return static_cast<int32_t>(waveOutGetNumDevs()); }

AudioResult WaveOutOutput::GetDriverInfo(int32_t driver, AudioDriverInfo& info) {
  WAVEOUTCAPSA caps = {};
  if (driver < 0 || driver >= GetDriverCount() ||
      waveOutGetDevCapsA(static_cast<UINT_PTR>(driver), &caps, sizeof caps) != MMSYSERR_NOERROR) {
    return AudioResult::kInvalidParam;
  }
  info.name = caps.szPname;
  // waveOut tells only the classic formats; 44.1 kHz is the one every device takes.
  info.systemRate = 44100;
  info.speakerMode = caps.wChannels >= 2 ? SpeakerMode::kStereo : SpeakerMode::kMono;
  return AudioResult::kOk;
}

AudioResult WaveOutOutput::Start(int32_t driver, const OutputFormat& format, MixSource& source) {
  Stop();
  WAVEFORMATEX wave = {};
  wave.wFormatTag = WAVE_FORMAT_PCM;
  wave.nChannels = static_cast<WORD>(format.channels);
  wave.nSamplesPerSec = static_cast<DWORD>(format.sampleRate);
  wave.wBitsPerSample = 16;
  wave.nBlockAlign = static_cast<WORD>(format.channels * 2);
  wave.nAvgBytesPerSec = wave.nSamplesPerSec * wave.nBlockAlign;
  // Auto-reset and unsignalled. waveOut sets it each time a buffer is done, which wakes the mixer
  // thread.
  m_bufferDone = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  const MMRESULT opened = waveOutOpen(&m_device, static_cast<UINT>(driver), &wave,
                                      reinterpret_cast<DWORD_PTR>(m_bufferDone), 0, CALLBACK_EVENT);
  if (opened != MMSYSERR_NOERROR) {
    LogMessage("waveOutOpen of device %d at %d Hz, %d channels failed (%u)", driver, format.sampleRate,
               format.channels, opened);
    m_device = nullptr;
    CloseHandle(m_bufferDone);
    m_bufferDone = nullptr;
    // A format the device refuses maps to kOutputCreateBuffer, and any other failure to
    // kOutputInit.
    return opened == WAVERR_BADFORMAT ? AudioResult::kOutputCreateBuffer : AudioResult::kOutputInit;
  }
  m_source = &source;
  m_bufferFrames = format.bufferFrames;
  m_buffers.assign(static_cast<size_t>(format.bufferCount),
                   std::vector<int16_t>(static_cast<size_t>(format.bufferFrames) * format.channels));
  m_headers.assign(m_buffers.size(), WAVEHDR());
  for (size_t i = 0; i < m_buffers.size(); ++i) {
    // The headers point into the inner vectors' storage, so m_buffers must not be resized while
    // the device holds them.
    m_headers[i].lpData = reinterpret_cast<LPSTR>(m_buffers[i].data());
    m_headers[i].dwBufferLength = static_cast<DWORD>(m_buffers[i].size() * sizeof(int16_t));
    waveOutPrepareHeader(m_device, &m_headers[i], sizeof(WAVEHDR));
    m_headers[i].dwFlags |= WHDR_DONE;  // free for the first mix
  }
  // Held until every buffer is queued, so that playback starts with the whole latency in hand
  // rather than running dry after the first buffer.
  waveOutPause(m_device);
  m_stopping = false;
  m_failure = static_cast<int32_t>(AudioResult::kOk);
  m_thread = std::thread(&WaveOutOutput::MixerThread, this);
  return AudioResult::kOk;
}

void WaveOutOutput::MixerThread() {
  bool started = false;
  while (!m_stopping) {
    for (WAVEHDR& header : m_headers) {
      if ((header.dwFlags & WHDR_DONE) == 0) {
        continue;
      }
      // Cleared before mixing. A failed write sets it again, so the buffer is refilled and retried
      // on a later pass.
      header.dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
      m_source->Mix(reinterpret_cast<int16_t*>(header.lpData), m_bufferFrames);
      const MMRESULT written = waveOutWrite(m_device, &header, sizeof(WAVEHDR));
      if (written != MMSYSERR_NOERROR) {
        m_failure = static_cast<int32_t>(AudioResult::kOutputDriverCall);
        header.dwFlags |= WHDR_DONE;
      }
    }
    if (!started) {
      // The first pass has queued every buffer, so playback is released only now.
      waveOutRestart(m_device);
      started = true;
    }
    // Wakes sooner on the device's event or on Stop's SetEvent.
    WaitForSingleObject(m_bufferDone, kWakeIntervalMs);
  }
}

AudioResult WaveOutOutput::Update() {
  // Each failure is reported once: reading it puts kOk back.
  return static_cast<AudioResult>(m_failure.exchange(static_cast<int32_t>(AudioResult::kOk)));
}

void WaveOutOutput::Stop() {
  if (m_device == nullptr) {
    return;
  }
  m_stopping = true;
  // Wakes the thread from its wait. Joining before waveOutReset keeps it from writing to a device
  // being reset.
  SetEvent(m_bufferDone);
  m_thread.join();
  // Hands back every queued buffer, which must happen before the headers are unprepared.
  waveOutReset(m_device);
  for (WAVEHDR& header : m_headers) {
    waveOutUnprepareHeader(m_device, &header, sizeof(WAVEHDR));
  }
  waveOutClose(m_device);
  CloseHandle(m_bufferDone);
  m_device = nullptr;
  m_bufferDone = nullptr;
  m_source = nullptr;
  m_headers.clear();
  m_buffers.clear();
}
