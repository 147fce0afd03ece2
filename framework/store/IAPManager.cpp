/*
 * Implements the in-app purchase flow, the product catalogue and the product-list download. A
 * purchase starts in BeginPurchase, which stamps the time and arms a made-up answer that Update
 * queues once it is due. The store's answers come back through OnOSMessage, which sends each type
 * to its handler. A handler ends the player's own purchase through FinishPurchase and the
 * purchase-finished signal, or reports a purchase nobody asked for through EmitPurchaseEvent. A
 * synchronisation lists owned items, and the list's end resends a waiting purchase and posts a
 * pending token. FetchProductList downloads prices that replace built-in entries in m_products.
 */
#include "store/IAPManager.h"

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "components/HTTPComponent.h"
#include "core/Message.h"
#include "core/MessageManager.h"
#include "core/ScalarMath.h"
#include "core/TextUtils.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "file/LoadedFile.h"
#include "net/NetHTTP.h"
#include "net/NetHTTPReply.h"
#include "net/URLText.h"
#include "platform/SystemInfo.h"
#include "runtime/AppClock.h"
#include "runtime/EmulatedPlatform.h"
#include "runtime/ErrorReport.h"
#include "runtime/LogMessage.h"

namespace {

// The platform this client is built for.
constexpr int32_t kBuildPlatformId = PLATFORM_WINDOWS;
// How long the HTTP component waits before its "Init" call runs, queued by FetchProductList.
constexpr uint32_t kProductListFetchDelayMs = 1000;
// From this build on the store sells the subscriptions.
constexpr int32_t kSubscriptionsFromBuild = 92;

// The longest price text that FormatPrice gives from a format.
constexpr size_t kMaxPriceTextLength = 15;
// The characters that every font of the game can show.
constexpr char kShowablePriceCharacters[] =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ01234567890$_., ";

// The catalogue until a product list is downloaded.
constexpr char kBuiltInProductList[] = R"([
{"id": "mv_quarn_event_bundle01", "type": "consumable", "title": "mv_quarn_event_bundle01", "tier": "30", "currency": "1", "currency_sigle": "$ USD", "currency_iso": "USD", "price": "29.99"},
{"id": "mv_quarn_gem_bag", "type": "consumable", "title": "mv_quarn_gem_bag", "tier": "1", "currency": "1", "currency_sigle": "$ USD", "currency_iso": "USD", "price": "0.99"},
{"id": "mv_quarn_gem_chest", "type": "consumable", "title": "mv_quarn_gem_chest", "tier": "2", "currency": "1", "currency_sigle": "$ USD", "currency_iso": "USD", "price": "1.99"},
{"id": "mv_quarn_gem_fountain", "type": "consumable", "title": "mv_quarn_gem_fountain", "tier": "5", "currency": "1", "currency_sigle": "$ USD", "currency_iso": "USD", "price": "4.99"},
{"id": "mv_quarn_gem_rain", "type": "consumable", "title": "mv_quarn_gem_rain", "tier": "10", "currency": "1", "currency_sigle": "$ USD", "currency_iso": "USD", "price": "9.99"},
{"id": "mv_quarn_gem_xmas17_bundle", "type": "consumable", "title": "Holiday Pack!", "tier": "15", "currency": "1", "currency_sigle": "$ USD", "currency_iso": "USD", "price": "14.99"},
{"id": "mv_quarn_loyalty_bundle01", "type": "consumable", "title": "mv_quarn_loyalty_bundle01", "tier": "25", "currency": "1", "currency_sigle": "$ USD", "currency_iso": "USD", "price": "24.99"},
{"id": "mv_quarn_seasontoken_bundle01", "type": "consumable", "title": "mv_quarn_seasontoken_bundle01", "tier": "5", "currency": "1", "currency_sigle": "$ USD", "currency_iso": "USD", "price": "4.99"},
{"id": "mv_quarn_sponsored_bundle01", "type": "durable", "title": "mv_quarn_sponsored_bundle01", "tier": "10", "currency": "1", "currency_sigle": "$ USD", "currency_iso": "USD", "price": "9.99"},
{"id": "mv_quarn_subs_bundle01", "type": "consumable", "title": "mv_quarn_subs_bundle01", "tier": "6", "currency": "1", "currency_sigle": "$ USD", "currency_iso": "USD", "price": "5.99"},
{"id": "mv_quarn_subs_bundle02", "type": "consumable", "title": "mv_quarn_subs_bundle02", "tier": "50", "currency": "1", "currency_sigle": "$ USD", "currency_iso": "USD", "price": "49.99"}
])";

// Answers of the store to a purchase (type 28).
constexpr int32_t kPurchaseBought = 0;
// Answer 1 only raises m_answerWasOne; the result it leads to is still IAP_RESULT_FAILED, like
// every other value except 0 and 7.
constexpr int32_t kPurchaseAnswerOne = 1;
constexpr int32_t kPurchaseAlreadyOwned = 7;
// The made-up answer's value on a platform without a store.
constexpr float kFakeAnswerValue = 6;

// Item states (type 29) and the entries of the owned-items list (type 45).
constexpr int32_t kEndOfList = -1;
// A value outside these four is ignored by both OnItemUpdateState and OnPurchasedListState.
constexpr int32_t kItemBought = 0;
constexpr int32_t kItemCancelled = 1;
constexpr int32_t kItemRefunded = 2;

// The format with its first "%s" replaced by the price; every other byte is taken as it is.
std::string ApplyPriceFormat(const std::string& format, const std::string& price) {
  // With a format "%s USD" and price "0.99" the slot is 0, giving "" + "0.99" + " USD"; slot + 2
  // skips both characters of "%s", and only the first occurrence is replaced.
  const size_t slot = format.find("%s");
  if (slot == std::string::npos) {
    return format;
  }
  return format.substr(0, slot) + price + format.substr(slot + 2);
}

// Every request leaves through the app's OS message queue; texts the caller leaves out are empty.
void QueueRequest(int32_t kind, const std::string& text, const std::string& secondText = std::string(),
                  const std::string& thirdText = std::string()) {
  OSMessage request;
  request.type = kind;
  request.text = text;
  request.secondText = secondText;
  request.thirdText = thirdText;
  GetApp()->QueueOSMessage(request);
}

}  // namespace

// The entity's "OnUnexpectedPurchase" forwards its own list to the unexpected-purchase signal. The
// built-in list is loaded so that FormatPrice has prices before any download arrives.
IAPManager::IAPManager() : m_iapEntity(new Entity("IAPEntity")) {
  Connect(*m_iapEntity->GetFunction("OnUnexpectedPurchase"),
          [this](VariantList* arguments) { m_unexpectedPurchaseSignal(arguments); });
  LoadProductList(kBuiltInProductList);
}

IAPManager::~IAPManager() {
  // Disconnecting first keeps the entity's and the HTTP component's handlers from reaching a
  // manager being destroyed; after Shutdown the pointer is null and the delete does nothing.
  DisconnectAll();
  delete m_iapEntity;
}

void IAPManager::Shutdown() {
  if (m_iapEntity == nullptr) {
    return;
  }
  Entity* entity = m_iapEntity;
  // Cleared before "OnDelete" runs, so the destructor cannot delete the entity a second time and a
  // second Shutdown returns at once.
  m_iapEntity = nullptr;
  VariantList arguments;
  arguments[0].SetEntity(entity);
  entity->GetVariables().CallFunction("OnDelete", &arguments);
}

bool IAPManager::LoadConfig() {
  if (!m_configLoaded) {
    m_configLoaded = true;
    LoadCurrenciesConfig();
    FillStoreProductIds();
  }
  return true;
}

void IAPManager::LoadCurrenciesConfig() {
  LoadedFile file;
  // StoreTextMostBytes caps the read at the readers' size limit.
  if (!file.Load(kCurrenciesFile, true, StoreTextMostBytes)) {
    ReportError("Could not find %s", kCurrenciesFile);
    return;
  }
  if (file.GetSize() == 0) {
    ReportError("IAPManager::LoadCurrenciesConfig() text.empty");
    return;
  }
  size_t skipped = 0;
  std::string error;
  // A failing read returns before any entry is taken, so m_currencyFormats keeps what it held;
  // skipped counts array entries without string "code" and "format".
  if (!ReadCurrencyFormats(reinterpret_cast<const char*>(file.GetData()), static_cast<size_t>(file.GetSize()),
                           m_currencyFormats, skipped, error)) {
    ReportError("%s ignored: %s", kCurrenciesFile, error.c_str());
  } else if (skipped != 0) {
    LogMessage("%s: %u entries without a text code and format skipped", kCurrenciesFile,
               static_cast<unsigned>(skipped));
  }
}

void IAPManager::LoadProductList(const std::string& json) {
  size_t skipped = 0;
  std::string error;
  // Each well-formed entry overwrites the product with the same id; products the list does not
  // name keep their earlier price.
  if (!ReadProductList(json.data(), json.size(), m_products, skipped, error)) {
    LogMessage("Product list ignored: %s", error.c_str());
  } else if (skipped != 0) {
    LogMessage("Product list: %u entries without a text id, price and currency skipped",
               static_cast<unsigned>(skipped));
  }
}

void IAPManager::FillStoreProductIds() {
  m_storeIds["gems_rain"] = "mv_quarn_gem_rain";
  m_storeIds["gems_bag"] = "mv_quarn_gem_bag";
  m_storeIds["gems_glory"] = "mv_quarn_loyalty_bundle01";
  m_storeIds["gems_fountain"] = "mv_quarn_gem_fountain";
  m_storeIds["gems_chest"] = "mv_quarn_gem_chest";
  m_storeIds["gem_xmas17_bundle"] = "mv_quarn_gem_xmas17_bundle";
  m_storeIds["mv_quarn_sponsored_bundle01"] = "mv_quarn_sponsored_bundle01";
  // With kClientBuildNumber at 96 both subscription names are added.
  if (kClientBuildNumber >= kSubscriptionsFromBuild) {
    m_storeIds["30d"] = "mv_quarn_subs_bundle01";
    m_storeIds["365d"] = "mv_quarn_subs_bundle02";
  }
}

// For example "gems_bag" is not a product id, so the store id "mv_quarn_gem_bag" is looked up and
// gives price "0.99" and currency "USD"; a format "$%s" would then give "$0.99".
std::string IAPManager::FormatPrice(const std::string& name) {
  const auto productOf = [this](const std::string& id) {
    const auto found = m_products.find(id);
    return found != m_products.end() ? found->second : ProductPrice();
  };
  ProductPrice product = productOf(name);
  // An empty currency marks an unknown product, since productOf returns a default ProductPrice
  // when the id is absent.
  if (product.currency.empty()) {
    const auto storeId = m_storeIds.find(name);
    product = storeId != m_storeIds.end() ? productOf(storeId->second) : ProductPrice();
    if (product.currency.empty()) {
      return std::string();
    }
  }
  if (m_currencyFormats.empty()) {
    LogMessage("m_currencyFormats.empty");
    return std::string();
  }
  const auto format = m_currencyFormats.find(product.currency);
  if (format == m_currencyFormats.end()) {
    return std::string();
  }
  // The text is cut to 15 characters before the character check. A format holding any character
  // outside the list falls back to "USD 0.99", also cut to 15.
  const std::string text = ApplyPriceFormat(format->second, product.price).substr(0, kMaxPriceTextLength);
  if (text.find_first_not_of(kShowablePriceCharacters) != std::string::npos) {
    return (product.currency + " " + product.price).substr(0, kMaxPriceTextLength);
  }
  return text;
}

void IAPManager::BeginPurchase(const std::string& productId, const std::string& extra) {
  // Drops the previous purchase's state. m_purchasedItemId keeps the id for FinishPurchase's [2],
  // while sendPurchaseMessage empties m_pendingItemId and m_extraData straight away.
  ClearPendingPurchase();
  m_purchasedItemId = productId;
  m_pendingItemId = productId;
  m_extraData = extra;
  if (GetEmulatedPlatformID() == PLATFORM_ANDROID) {
    LogMessage("Calling GetEmulatedPlatformID()");
    m_purchaseActive = 1;
  }
  sendPurchaseMessage();
}

void IAPManager::sendPurchaseMessage() {
  LogMessage("Calling sendPurchaseMessage()");
  // Empties the pending id and extra data, stamps the start in system ticks and arms the answer
  // that Update delivers after kFakeAnswerDelayMs.
  m_pendingItemId.clear();
  m_extraData.clear();
  m_purchaseTimeMs = AppTickMs(TIMER_SYSTEM);
  m_fakeAnswerArmed = true;
  m_purchaseActive = 1;
}

void IAPManager::Update() {
  // Due only once more than 3000 ms have passed since sendPurchaseMessage; disarming before
  // queueing sends it once.
  if (!m_fakeAnswerArmed || AppTickMs(TIMER_SYSTEM) <= m_purchaseTimeMs + kFakeAnswerDelayMs) {
    return;
  }
  LogMessage("Doing fake reply");
  m_fakeAnswerArmed = false;
  // When the game hands this message to OnOSMessage as type 28, value 6 matches none of 0, 1 or 7,
  // so the purchase finishes as IAP_RESULT_FAILED.
  GetMessageManager()->QueueGUIMessage(IAP_ANSWER_PURCHASE_RESULT, kFakeAnswerValue, 0, 0, kFakeAnswerText, 0,
                                       TIMER_SYSTEM);
}

void IAPManager::OnOSMessage(const Message& message) {
  // The value is the message's first parameter truncated to int32; every handler reads the second
  // text.
  const int32_t value = TruncateToInt32(message.GetParm1());
  const std::string& text = message.GetSecondText();
  switch (message.GetType()) {
    case IAP_ANSWER_PURCHASE_RESULT: OnPurchaseResult(value, text); break;
    case IAP_ANSWER_ITEM_STATE: OnItemUpdateState(value, text); break;
    case IAP_ANSWER_PURCHASED_LIST: OnPurchasedListState(value, text); break;
    case IAP_ANSWER_ITEM_DETAILS: OnItemDetailsList(text); break;
    default: break;
  }
}

void IAPManager::OnPurchaseResult(int32_t value, const std::string& text) {
  // The receipt is stored whatever the value, so FinishPurchase's [1] carries it even when the
  // purchase failed.
  m_receipt = text;
  int32_t result = IAP_RESULT_FAILED;
  if (value == kPurchaseBought) {
    result = IAP_RESULT_BOUGHT;
  } else if (value == kPurchaseAlreadyOwned) {
    result = IAP_RESULT_ALREADY_OWNED;
  } else if (value == kPurchaseAnswerOne) {
    m_answerWasOne = 1;
  }
  FinishPurchase(result);
  m_pendingItemId.clear();
  m_extraData.clear();
}

// While a purchase is active, a state ends it; otherwise the product id goes out on the
// unexpected-purchase signal.
void IAPManager::OnItemUpdateState(int32_t value, const std::string& productId) {
  switch (value) {
    case kEndOfList: LogMessage("END_OF_LIST while getting an item update state?"); return;
    case kItemBought:
      if (m_purchaseActive != 0) {
        FinishPurchase(IAP_RESULT_BOUGHT);
      } else {
        EmitPurchaseEvent(IAP_RESULT_BOUGHT, productId, "");
      }
      return;
    // A refund is only logged, then handled exactly like a cancellation.
    case kItemRefunded: LogMessage("Got item refund message. item: %s", productId.c_str()); [[fallthrough]];
    case kItemCancelled:
      if (m_purchaseActive != 0) {
        FinishPurchase(IAP_RESULT_FAILED);
      } else {
        EmitPurchaseEvent(IAP_RESULT_CANCELLED_OR_REFUNDED, productId, "");
      }
      return;
    default: return;
  }
}

void IAPManager::OnPurchasedListState(int32_t value, const std::string& text) {
  // The list's end stops the owned-item reports, fires the purchased-list signal with an empty
  // list, resends a purchase still waiting, then posts any token kept by SyncPurchasesWithToken.
  if (value == kEndOfList) {
    m_reportOwnedItems = false;
    VariantList empty;
    m_purchasedListSignal(&empty);
    if (!m_pendingItemId.empty()) {
      sendPurchaseMessage();
    }
    if (!m_pendingToken.empty()) {
      PostPendingToken();
    }
    return;
  }
  if (value == kItemCancelled || value == kItemRefunded) {
    LogMessage("Got canceled or refunded (%d) when asking about previous purchases.  That's weird.", value);
    return;
  }
  if (value != kItemBought) {
    return;
  }
  // "id|receipt", or the id alone.
  const size_t bar = text.find('|');
  const std::string productId = bar == std::string::npos ? text : text.substr(0, bar);
  std::string itemReceipt;
  if (bar != std::string::npos) {
    itemReceipt = text;
    // Every "id|" is removed from the whole text, so "gem|abc" gives receipt "abc"; an id alone
    // leaves the receipt empty.
    ReplaceAllOccurrences(productId + "|", "", itemReceipt);
  }
  // A waiting purchase of an owned product finishes as already owned; an owned item of another id
  // calls sendPurchaseMessage instead.
  if (!m_pendingItemId.empty()) {
    if (m_pendingItemId == productId) {
      m_receipt = itemReceipt;
      FinishPurchase(IAP_RESULT_ALREADY_OWNED);
      m_pendingItemId.clear();
      m_extraData.clear();
    } else {
      sendPurchaseMessage();
    }
  } else if (m_reportOwnedItems) {
    m_receipt = itemReceipt;
    EmitPurchaseEvent(IAP_RESULT_ALREADY_OWNED, productId, m_receipt);
    // The owned product's id becomes the token and is posted at once, unlike
    // SyncPurchasesWithToken, which waits for the list's end.
    m_pendingToken = productId;
    PostPendingToken();
    m_extraData.clear();
  }
}

void IAPManager::OnItemDetailsList(const std::string& text) {
  LogMessage("%s", text.c_str());
  // Each answer replaces the details with its comma-separated fields.
  m_itemDetails.clear();
  SplitByCharacter(text, m_itemDetails, ',');
}

void IAPManager::SyncPurchases() {
  LogMessage("Syncing purchases...");
  QueueRequest(IAP_REQUEST_SYNC, std::string());
}

void IAPManager::SyncPurchasesWithToken(const std::string& token) {
  // Kept until OnPurchasedListState sees the list's end, which posts it.
  m_pendingToken = token;
  SyncPurchases();
}

void IAPManager::PostPendingToken() {
  QueueRequest(IAP_REQUEST_POST_TOKEN, m_pendingToken);
  // Cleared after queueing so the token is posted once.
  m_pendingToken.clear();
}

void IAPManager::ClearPendingPurchase() {
  // Leaves the pending id, the extra data and the armed made-up answer as they are.
  m_purchaseActive = 0;
  m_lastResult = 0;
  m_answerWasOne = 0;
  m_receipt.clear();
  m_purchaseTimeMs = 0;
}

void IAPManager::FinishPurchase(int32_t result) {
  m_purchaseActive = 0;
  m_lastResult = result;
  VariantList arguments;
  // The purchased id comes from BeginPurchase, not from the store's answer.
  arguments[0].SetUInt32(static_cast<uint32_t>(result));
  arguments[1].SetText(m_receipt);
  arguments[2].SetText(m_purchasedItemId);
  arguments[3].SetUInt32(static_cast<uint32_t>(m_answerWasOne));
  m_purchaseFinishedSignal(&arguments);
}

void IAPManager::EmitPurchaseEvent(int32_t code, const std::string& productId, const std::string& text) {
  VariantList arguments;
  // The text goes to [1] and the product id to [2], the same order as the purchase-finished
  // signal.
  arguments[0].SetUInt32(static_cast<uint32_t>(code));
  arguments[1].SetText(text);
  arguments[2].SetText(productId);
  m_unexpectedPurchaseSignal(&arguments);
}

void IAPManager::OnProductListDownloaded(VariantList* arguments) {
  if (arguments == nullptr) {
    return;
  }
  // An error page may hold a list too (a stale or a test one): only a success sets prices.
  const int32_t status = ReadReplyStatus((*arguments)[2].GetText());
  if (status < 200 || status > 299) {
    LogMessage("Product list ignored: the service answered %d", status);
    return;
  }
  LoadProductList((*arguments)[1].GetText());
}

void IAPManager::OnProductListDownloadError(VariantList* arguments) {
  // Zero when the arguments are missing or [1] is not a uint32.
  const uint32_t code =
      arguments != nullptr && (*arguments)[1].GetKind() == VARIANT_UINT32 ? (*arguments)[1].GetUInt32() : 0;
  ReportError("%s", NetHTTPErrorText(static_cast<int32_t>(code)).c_str());
}

void PostIAPStringMessage(const std::string& text) { QueueRequest(IAP_REQUEST_STRING, text); }

void PostIAPThreeStringMessage(const std::string& first, const std::string& second,
                               const std::string& third) {
  QueueRequest(IAP_REQUEST_THREE_STRINGS, first, second, third);
}

std::string ProductListPath(int32_t platformId, const std::string& localeCountry) {
  // Every platform other than Android is asked for the "ios" portal. Windows and OSX always use
  // country "us", so this build's request ends "portal=ios&country=us".
  const std::string portal = platformId == PLATFORM_ANDROID ? "android" : "ios";
  const std::string country =
      platformId == PLATFORM_WINDOWS || platformId == PLATFORM_OSX ? "us" : localeCountry;
  return "store/v2/packs.php?product=761&portal=" + portal + "&country=" + country;
}

void FetchProductList(IAPManager* manager) {
  BaseApp* app = GetAppIfCreated();
  // Without an app or a manager nothing is requested and no component is made.
  if (app == nullptr || manager == nullptr) {
    return;
  }
  std::string address = GetAppSettingVariable(IAPManager::kServiceHostSetting)->GetText();
  if (address.empty()) {
    address = IAPManager::kDefaultServiceHost;
  }
  // Port 80 unless the setting names one.
  std::string host;
  std::string path;
  int32_t port = 0;
  // A host with ":8080" sets the port; an address that cannot be split is reported and nothing is
  // downloaded.
  if (!SplitURL(address, host, path, port)) {
    ReportError("The purchase service's address %s is not usable", address.c_str());
    return;
  }
  auto* http = new HTTPComponent();
  app->GetEntityRoot()->AddComponent(http);
  // Tracked by the manager: a reply after its end reaches nobody.
  manager->Connect(*http->GetFunction("OnError"),
                   [manager](VariantList* arguments) { manager->OnProductListDownloadError(arguments); });
  manager->Connect(*http->GetFunction("OnFinish"),
                   [manager](VariantList* arguments) { manager->OnProductListDownloaded(arguments); });
  VariantList arguments;
  arguments[0].SetText(host);
  arguments[1].SetUInt32(static_cast<uint32_t>(port));
  arguments[2].SetText(ProductListPath(kBuildPlatformId, LocaleCountryCode()));
  // "Init" receives host, port and path after kProductListFetchDelayMs and starts the download.
  GetMessageManager()->QueueCallComponentFunction(http, kProductListFetchDelayMs, "Init", &arguments,
                                                  static_cast<int32_t>(AppGameTickRunning()));
}
