#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Signals.h"
#include "core/Variant.h"
#include "core/Vec2.h"
#include "store/AdProvider.h"

class Message;

// Requests of the AdManager to the platform (OSMessage kinds).
enum AdRequestKind : int32_t {
  AD_REQUEST_OFFER = 8,             // text: the offer's name
  AD_REQUEST_CACHE = 9,             // the ad cache
  AD_REQUEST_FEATURED_APP = 11,     // x 1: show a featured app
  AD_REQUEST_BANNER = 12,           // x 1 show, 0 hide
  AD_REQUEST_STORE_PLACEMENT = 19,  // text: the placement's name
  AD_REQUEST_BANNER_LAYOUT = 22,    // parameter: placement; x, y: the banner's size
};

// The platform's replies (types of delivered messages; x the value, the second text the text).
enum AdReplyType : int32_t {
  AD_REPLY_CACHE = 25,        // exactly 1 ready, else failed
  AD_REPLY_OFFER = 26,        // exactly 1 ready, else failed ("exceeded display" in the text: given up)
  AD_REPLY_REPORTED = 30,     // a number and a text
  AD_REPLY_TEXT_CANCEL = 32,  // ends a wait for a text reply
  AD_REPLY_TEXT = 33,         // the text of a text reply
  AD_REPLY_VALUE = 36,        // fires the value signal
  AD_REPLY_NOTICE = 49,       // fires the notice signal
};

// Where a text reply stands (set to waiting by the game).
enum AdTextReplyState : int32_t {
  AD_TEXT_REPLY_NONE = 0,
  AD_TEXT_REPLY_WAITING = 1,
  AD_TEXT_REPLY_RECEIVED = 2,   // reply 33 came; its text is GetReplyText()
  AD_TEXT_REPLY_CANCELLED = 3,  // reply 32 came
};

// The application's bridge to the platform's advertising: an ad cache, offers shown as featured
// apps, a banner, a store placement and numbers reported back. Requests go to the platform as
// OSMessages; its replies come back as delivered messages that the game hands to OnOSMessage.
// What is asked for before the platform is ready is remembered; failed cache and offer requests
// are asked again once a second, until 16 replies have failed. The Windows platform answers
// none of this.
class AdManager {
public:
  static constexpr int32_t kMaxFailures = 15;  // more failed replies than this stop the retries
  static constexpr uint32_t kRetryIntervalMs = 1000;
  static constexpr const char* kRetryOfferName = "Sub01";
  static constexpr const char* kStorePlacementName = "Vale_Store_Placement_01";
  static constexpr uint32_t kBannerAreaColor = 0x28FF28C8;

  AdManager();
  AdManager(const AdManager&) = delete;
  AdManager& operator=(const AdManager&) = delete;
  // Deletes the providers.
  virtual ~AdManager();

  // The provider is offered every message and updated every frame, after those added before it.
  void AddProvider(std::unique_ptr<AdProvider> provider);

  void RequestAdCache();
  void RequestOffer(const std::string& name);
  // Showing before the ad cache is ready only remembers the wish and asks for the cache.
  void ShowBanner(bool show);
  // Showing before an offer is ready only remembers the wish; hiding drops it and any offer retry.
  void ShowFeaturedApp(bool show);
  void RequestStorePlacement();
  // Sends the banner's size (pixels of the unscaled screen) and placement.
  void SetBannerLayout(const Vec2& size, int32_t placement);

  // Every frame: updates the providers, then asks again for what failed, at most once a second.
  void Update();
  // Every delivered message: the providers first, then the replies above; others are ignored.
  void OnOSMessage(const Message& message);
  // Every rendered frame while the banner is shown: its area, bottom centre of the screen.
  void DrawBannerArea();

  // The number of the last reply 30 as int32 (-1 before); listen to its change signal.
  Variant& GetReportedValue() { return m_reportedValue; }
  const std::string& GetReportedText() const { return m_reportedText; }
  // Fired by reply 36 with [0] its number (int32).
  VariantListSignal& ValueSignal() { return m_valueSignal; }
  // Fired by reply 49 with an empty list.
  VariantListSignal& NoticeSignal() { return m_noticeSignal; }

  // Replies 32 and 33 count only while the state is AD_TEXT_REPLY_WAITING.
  int32_t GetTextReplyState() const { return m_textReplyState; }
  void SetTextReplyState(int32_t state) { m_textReplyState = state; }
  const std::string& GetReplyText() const { return m_replyText; }

  bool IsBannerShown() const { return m_bannerShown; }
  int32_t GetFailureCount() const { return m_failures; }

private:
  void OnCacheReply(float value);
  void OnOfferReply(float value, const std::string& text);
  void OnTextReply(int32_t type, const std::string& text);

  Variant m_reportedValue;
  VariantListSignal m_valueSignal;
  VariantListSignal m_noticeSignal;
  int32_t m_textReplyState = AD_TEXT_REPLY_NONE;
  bool m_cacheReady = false;
  bool m_offerReady = false;
  bool m_bannerWanted = false;
  bool m_featuredAppWanted = false;
  uint32_t m_nextRetryMs = 0;
  bool m_cacheRequestPending = false;
  bool m_offerRequestPending = false;
  int32_t m_failures = 0;
  std::string m_reportedText;
  std::string m_replyText;
  bool m_bannerShown = false;
  int32_t m_bannerPlacement = 2;
  Vec2 m_bannerSize{640, 100};
  std::vector<std::unique_ptr<AdProvider>> m_providers;
};
