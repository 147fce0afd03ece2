/*
 * A recording audio manager: each overridden call appends a line to m_calls and plays nothing,
 * while EnableSound also lets the base class act. The constructor installs it as the test audio
 * manager and the destructor sets that back to null, so a second instance's destruction uninstalls
 * the first as well.
 */
#include "support/FakeAudioManager.h"

#include "core/TextFormat.h"
#include "support/TestApp.h"

FakeAudioManager::FakeAudioManager() { SetTestAudioManager(this); }

FakeAudioManager::~FakeAudioManager() { SetTestAudioManager(nullptr); }

bool FakeAudioManager::StartUp() {
  m_calls.push_back("StartUp");
  return true;
}

ChannelHandle FakeAudioManager::StartSound(const std::string& fileName, bool loop, bool isMusic,
                                           bool addBasePath, bool stream) {
  RecordSoundCall("StartSound", fileName, loop, isMusic, addBasePath, stream);
  ChannelHandle channel;
  // Counted before use, so the first channel has generation 1 and the second 2, the numbers that
  // StopChannel and SetChannelVolume lines show.
  channel.generation = ++m_channelsStarted;
  return channel;
}

void FakeAudioManager::StopChannel(ChannelHandle channel) {
  m_calls.push_back("StopChannel " + std::to_string(channel.generation));
}

void FakeAudioManager::SetChannelVolume(ChannelHandle channel, float volume) {
  m_calls.push_back("SetChannelVolume " + std::to_string(channel.generation) + " " +
                    FormatToString("%g", volume));
}

void FakeAudioManager::CacheSound(const std::string& fileName, bool loop, bool isMusic, bool addBasePath,
                                  bool stream) {
  RecordSoundCall("CacheSound", fileName, loop, isMusic, addBasePath, stream);
}

void FakeAudioManager::VibrateDevice(uint32_t milliseconds) {
  m_calls.push_back("VibrateDevice " + std::to_string(milliseconds));
}

void FakeAudioManager::EnableSound(bool on) {
  // The base class runs first, so its state changes before the call is logged.
  AudioManager::EnableSound(on);
  m_calls.push_back(on ? "EnableSound on" : "EnableSound off");
}

void FakeAudioManager::RecordSoundCall(const char* name, const std::string& fileName, bool loop, bool isMusic,
                                       bool addBasePath, bool stream) {
  std::string call = std::string(name) + " " + fileName;
  call += loop ? " loop" : "";
  call += isMusic ? " music" : "";
  call += addBasePath ? " base" : "";
  // E.g. StartSound("a.ogg", true, false, false, true) records "StartSound a.ogg loop stream".
  call += stream ? " stream" : "";
  m_calls.push_back(call);
}
