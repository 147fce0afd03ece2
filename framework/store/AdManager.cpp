/*
 * Drives ads through the OS message queue: requests are queued with GetApp()->QueueOSMessage and
 * replies come back through OnOSMessage, where each provider may consume a message before the
 * built-in handling. A banner or featured app asked for before its cache or offer is ready is
 * remembered and shown when the success reply arrives. Failed replies mark the request pending,
 * and Update resends pending requests at most once per retry interval until the failure count
 * passes its limit.
 */
#include "store/AdManager.h"

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "core/Message.h"
#include "core/ScalarMath.h"
#include "core/VariantList.h"
#include "graphics/ImmediateDraw.h"
#include "graphics/RectI.h"
#include "graphics/ScreenMetrics.h"
#include "runtime/AppClock.h"
#include "runtime/LogMessage.h"

namespace {

// A reply's value of success for the cache and offer replies: exactly this, not truncated to it.
constexpr float kReady = 1;
// In the text of a failed offer reply: the offer was shown too often; asking again is pointless.
constexpr char kExceededDisplay[] = "exceeded display";

void QueueRequest(int32_t kind, float x = 0, const std::string& text = std::string()) {
  OSMessage request;
  request.type = kind;
  request.x = x;
  request.text = text;
  GetApp()->QueueOSMessage(request);
}

}  // namespace

// -1 marks that no reported reply has arrived yet.
AdManager::AdManager() { m_reportedValue.SetInt32(-1); }

AdManager::~AdManager() = default;

void AdManager::AddProvider(std::unique_ptr<AdProvider> provider) {
  m_providers.push_back(std::move(provider));
}

void AdManager::RequestAdCache() {
  QueueRequest(AD_REQUEST_CACHE);
  // Cleared after queueing so that Update does not resend a request still in flight; a failed
  // cache reply or ShowBanner sets it again.
  m_cacheRequestPending = false;
}

void AdManager::RequestOffer(const std::string& name) {
  QueueRequest(AD_REQUEST_OFFER, 0, name);
  m_offerRequestPending = false;
}

void AdManager::ShowBanner(bool show) {
  m_bannerShown = show;
  if (!show) {
    m_bannerWanted = false;
    QueueRequest(AD_REQUEST_BANNER, 0);
  } else if (m_cacheReady) {
    QueueRequest(AD_REQUEST_BANNER, 1);
  } else {
    // Remembered so that a successful cache reply calls ShowBanner(true) again.
    m_bannerWanted = true;
    m_cacheRequestPending = true;
  }
}

void AdManager::ShowFeaturedApp(bool show) {
  if (!show) {
    m_offerRequestPending = false;
    m_featuredAppWanted = false;
  } else if (m_offerReady) {
    LogMessage("Showing featured app!");
    QueueRequest(AD_REQUEST_FEATURED_APP, 1);
  } else {
    // Waits for a successful offer reply; no offer request is queued from here.
    m_featuredAppWanted = true;
  }
}

void AdManager::RequestStorePlacement() { QueueRequest(AD_REQUEST_STORE_PLACEMENT, 0, kStorePlacementName); }

void AdManager::SetBannerLayout(const Vec2& size, int32_t placement) {
  m_bannerSize = size;
  m_bannerPlacement = placement;
  OSMessage request;
  request.type = AD_REQUEST_BANNER_LAYOUT;
  request.parameter = placement;
  request.x = size.x;
  request.y = size.y;
  GetApp()->QueueOSMessage(request);
}

void AdManager::Update() {
  for (const auto& provider : m_providers) {
    provider->Update();
  }
  // Providers keep updating after the limit; only the retries stop.
  if (m_failures > kMaxFailures) {
    return;
  }
  const uint32_t now = AppTickMs(TIMER_SYSTEM);
  if (now <= m_nextRetryMs) {
    return;
  }
  // The deadline moves even when nothing is pending, so a request that becomes pending can wait up
  // to one interval.
  m_nextRetryMs = now + kRetryIntervalMs;
  if (m_cacheRequestPending) {
    RequestAdCache();
  }
  if (m_offerRequestPending) {
    RequestOffer(kRetryOfferName);
  }
}

void AdManager::OnOSMessage(const Message& message) {
  for (const auto& provider : m_providers) {
    // The first provider that returns true consumes the message; later providers and the switch
    // never see it.
    if (provider->OnMessage(message)) {
      return;
    }
  }
  const float value = message.GetParm1();
  const std::string& text = message.GetSecondText();
  switch (message.GetType()) {
    case AD_REPLY_CACHE: OnCacheReply(value); break;
    case AD_REPLY_OFFER: OnOfferReply(value, text); break;
    case AD_REPLY_REPORTED:
      m_reportedValue.SetInt32(TruncateToInt32(value));
      m_reportedText = text;
      break;
    case AD_REPLY_TEXT_CANCEL:
    case AD_REPLY_TEXT: OnTextReply(message.GetType(), text); break;
    case AD_REPLY_VALUE: {
      VariantList list;
      list[0].SetInt32(TruncateToInt32(value));
      m_valueSignal(&list);
      break;
    }
    case AD_REPLY_NOTICE: {
      VariantList empty;
      m_noticeSignal(&empty);
      break;
    }
    default: break;
  }
}

void AdManager::OnCacheReply(float value) {
  // Exact comparison: a reply of 0.5 or 2 counts as a failure.
  if (value == kReady) {
    m_cacheReady = true;
    if (m_bannerWanted) {
      ShowBanner(true);
    }
    return;
  }
  m_cacheReady = false;
  m_cacheRequestPending = true;
  ++m_failures;
}

void AdManager::OnOfferReply(float value, const std::string& text) {
  if (value == kReady) {
    m_offerReady = true;
    if (m_featuredAppWanted) {
      ShowFeaturedApp(true);
    }
    return;
  }
  ++m_failures;
  // An offer shown too often stops the retries but leaves m_offerReady as it was.
  if (text.find(kExceededDisplay) == std::string::npos) {
    m_offerRequestPending = true;
    m_offerReady = false;
  } else {
    m_offerRequestPending = false;
  }
}

void AdManager::OnTextReply(int32_t type, const std::string& text) {
  // Replies that arrive when no text reply is awaited, or after one was recorded, are ignored.
  if (m_textReplyState != AD_TEXT_REPLY_WAITING) {
    return;
  }
  if (type == AD_REPLY_TEXT_CANCEL) {
    m_textReplyState = AD_TEXT_REPLY_CANCELLED;
    m_replyText.clear();
  } else {
    m_textReplyState = AD_TEXT_REPLY_RECEIVED;
    m_replyText = text;
  }
}

void AdManager::DrawBannerArea() {
  if (!m_bannerShown) {
    return;
  }
  const int32_t width = TruncateToInt32(m_bannerSize.x);
  const int32_t height = TruncateToInt32(m_bannerSize.y);
  // Anchored to the bottom and centred: on a 480 by 320 screen a 320 by 50 banner fills 80,270 to
  // 400,320.
  const int32_t top = GetScreenHeight() - height;
  const int32_t left = (GetScreenWidth() - width) / 2;
  FillRectI(RectI(left, top, left + width, top + height), kBannerAreaColor);
}
