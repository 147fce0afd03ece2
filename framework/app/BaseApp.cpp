#include "app/BaseApp.h"

#include "app/GameServices.h"
#include "app/LogMessage.h"
#include "core/MessageManager.h"
#include "core/VariantList.h"
#include "entity/Entity.h"

namespace {

bool g_appAlive = false;

}  // namespace

BaseApp::BaseApp() : m_entityRoot(new Entity("Root")) { g_appAlive = true; }

BaseApp::~BaseApp() {
  m_entityRoot->DeleteAllChildren();
  delete m_entityRoot;
}

bool BaseApp::Init() {
  m_gameTimer.Restart();
  m_entityRoot->SetName("root");
  if (m_initialized) {
    LogMessage("Why are we initting more than once?");
    return true;
  }
  m_initialized = true;
  m_gameTimer.Restart();
  return true;
}

void BaseApp::Shutdown() {
  g_appAlive = false;
  m_initialized = false;
  delete this;
}

void BaseApp::UpdateFrame() {
  m_gameTimer.Update();
  GameFrameHook();
  GetMessageManager()->Update();
  m_updateSignal(nullptr);
}

void BaseApp::RenderFrame() {
  VariantList arguments;
  arguments[0].SetVec2(Vec2(0, 0));
  m_renderSignal(&arguments);
}

void BaseApp::HandleMessage(const Message& message) {
  if (message.GetClass() == MESSAGE_CLASS_GUI && message.GetType() == GUI_MESSAGE_VIDEO_READY) {
    m_videoReadySignal();
  }
}

uint32_t BaseApp::GetTickMs(int32_t timing) const {
  return timing == TIMER_GAME ? m_gameTimer.GetGameTickMs() : m_gameTimer.GetSystemTickMs();
}

bool IsAppAlive() { return g_appAlive; }

Entity* AppRootEntity() { return GetApp()->GetEntityRoot(); }

uint32_t AppTickMs(int32_t timing) { return IsAppAlive() ? GetApp()->GetTickMs(timing) : 0; }

uint32_t AppGameTickRunning() { return IsAppAlive() && GetApp()->IsGameTickRunning() ? 1 : 0; }
