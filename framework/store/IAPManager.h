#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/ConnectionTracker.h"
#include "core/Signals.h"
#include "store/StoreDataReaders.h"

class Entity;
class Message;
class VariantList;

// Requests of the IAPManager to the platform's store (OSMessage kinds).
enum IAPRequestKind : int32_t {
  IAP_REQUEST_SYNC = 15,           // list the owned items
  IAP_REQUEST_POST_TOKEN = 38,     // text: the pending token
  IAP_REQUEST_STRING = 39,         // text: the caller's
  IAP_REQUEST_THREE_STRINGS = 40,  // text, second and third text: the caller's
};

// The store's answers (types of delivered messages; x the value, the second text the text).
enum IAPAnswerType : int32_t {
  IAP_ANSWER_PURCHASE_RESULT = 28,
  IAP_ANSWER_ITEM_STATE = 29,
  IAP_ANSWER_PURCHASED_LIST = 45,
  IAP_ANSWER_ITEM_DETAILS = 54,
};

// Results of the purchase-finished signal and codes of the unexpected-purchase signal.
enum IAPResult : int32_t {
  IAP_RESULT_FAILED = 1,  // failed, cancelled or refused
  IAP_RESULT_BOUGHT = 2,
  IAP_RESULT_ALREADY_OWNED = 3,
  IAP_RESULT_CANCELLED_OR_REFUNDED = 4,  // unexpected-purchase signal only
};

// The client's build number, which the game compares against too.
constexpr int32_t kClientBuildNumber = 96;

// The application's in-app purchases: the product catalogue (a built-in list, replaced entry by
// entry by a downloaded one), prices as display text in per-currency formats, the store's short
// names, purchases and their synchronisation with the platform's store, results through
// signals. Requests go to the platform as OSMessages; its answers come back as delivered
// messages that the game hands to OnOSMessage. The Windows platform has no store: a purchase
// is answered 3000 ms later by Update with a made-up failure ("Faked order for testing: error").
class IAPManager : public ConnectionTracker {
public:
  static constexpr uint32_t kFakeAnswerDelayMs = 3000;
  static constexpr const char* kFakeAnswerText = "Faked order for testing: error";
  static constexpr const char* kCurrenciesFile = "interface/currencies.json";
  // The application setting that names the purchase service: a host, optionally with ":port".
  static constexpr const char* kServiceHostSetting = "purchaseServiceHost";
  static constexpr const char* kDefaultServiceHost = "store.blockvale.net";

  // Makes the IAP entity and loads the built-in product list.
  IAPManager();
  IAPManager(const IAPManager&) = delete;
  IAPManager& operator=(const IAPManager&) = delete;
  // Deletes the IAP entity when Shutdown has not.
  virtual ~IAPManager();

  // [0] result (uint32, an IAPResult), [1] receipt, [2] product id, [3] 1 when the store's
  // answer was 1 (uint32).
  VariantListSignal& PurchaseFinishedSignal() { return m_purchaseFinishedSignal; }
  // [0] code (uint32: 2 bought, 3 owned, 4 cancelled or refunded), [1] receipt or extra text,
  // [2] product id. The IAP entity's "OnUnexpectedPurchase" fires it with its own list.
  VariantListSignal& UnexpectedPurchaseSignal() { return m_unexpectedPurchaseSignal; }
  // An empty list, when the store's list of owned items ends.
  VariantListSignal& PurchasedListSignal() { return m_purchasedListSignal; }

  // The entity "IAPEntity", outside the tree; null after Shutdown.
  Entity* GetIAPEntity() const { return m_iapEntity; }
  // Deletes the IAP entity through its "OnDelete".
  void Shutdown();

  // The currency formats and the store's short names, the first time only (later calls return
  // at once): the game calls it every frame. Always true.
  bool LoadConfig();
  // Reads "interface/currencies.json" (file sources first, else beside the program); a missing,
  // empty or malformed file is reported and changes nothing.
  void LoadCurrenciesConfig();
  // Takes the prices of a product list (see ReadProductList); a malformed list is logged and
  // changes nothing.
  void LoadProductList(const std::string& json);
  void FillStoreProductIds();

  // The price of a product id or store short name as display text: the currency's format with
  // its first "%s" replaced by the price (nothing else in the format is interpreted); "USD 0.99"
  // form when that holds characters the fonts may lack; in either form at most 15 characters
  // whatever the price holds; empty when the product, its currency or the format is unknown.
  std::string FormatPrice(const std::string& name);

  // Starts buying the product; the result comes through PurchaseFinishedSignal.
  void BeginPurchase(const std::string& productId, const std::string& extra);
  // Every frame: delivers the made-up answer once it is due.
  void Update();
  // Every delivered message: the store's answers; other types are ignored.
  void OnOSMessage(const Message& message);

  void SyncPurchases();
  void SyncPurchasesWithToken(const std::string& token);
  void PostPendingToken();
  void ClearPendingPurchase();
  void FinishPurchase(int32_t result);
  void EmitPurchaseEvent(int32_t code, const std::string& productId, const std::string& text);

  // Handlers of the product-list download (FetchProductList): [1] the body and [2] the reply
  // header (a list in a reply whose status is not 2xx is logged and ignored), [1] the error code.
  void OnProductListDownloaded(VariantList* arguments);
  void OnProductListDownloadError(VariantList* arguments);

  // Owned items listed during a synchronisation are reported as unexpected purchases while set;
  // the list's end clears it.
  void SetReportOwnedItems(bool report) { m_reportOwnedItems = report; }

  bool IsPurchaseActive() const { return m_purchaseActive != 0; }
  int32_t GetLastResult() const { return m_lastResult; }
  const std::string& GetReceipt() const { return m_receipt; }
  const std::vector<std::string>& GetItemDetails() const { return m_itemDetails; }

private:
  void sendPurchaseMessage();
  void OnPurchaseResult(int32_t value, const std::string& text);
  void OnItemUpdateState(int32_t value, const std::string& productId);
  void OnPurchasedListState(int32_t value, const std::string& text);
  void OnItemDetailsList(const std::string& text);

  VariantListSignal m_purchaseFinishedSignal;
  VariantListSignal m_unexpectedPurchaseSignal;
  VariantListSignal m_purchasedListSignal;
  int32_t m_purchaseActive = 0;
  int32_t m_lastResult = 0;
  int32_t m_answerWasOne = 0;
  uint32_t m_purchaseTimeMs = 0;
  std::map<std::string, std::string> m_storeIds;
  ProductPrices m_products;
  CurrencyFormats m_currencyFormats;
  std::string m_pendingItemId;
  std::string m_receipt;
  bool m_fakeAnswerArmed = false;
  std::string m_purchasedItemId;
  std::string m_pendingToken;
  Entity* m_iapEntity = nullptr;
  std::string m_extraData;
  bool m_reportOwnedItems = false;
  std::vector<std::string> m_itemDetails;
  bool m_configLoaded = false;
};

// Ask the platform's store with the caller's texts (kinds 39 and 40).
void PostIAPStringMessage(const std::string& text);
void PostIAPThreeStringMessage(const std::string& first, const std::string& second, const std::string& third);

// The path of the product-list request for the platform id and the locale's country.
std::string ProductListPath(int32_t platformId, const std::string& localeCountry);

// Downloads the product list from the purchase service (the setting kServiceHostSetting) through
// an HTTPComponent on the root entity, starting a second later; the manager takes the prices
// when it arrives and logs a failure. Nothing reaches a manager destroyed meanwhile.
void FetchProductList(IAPManager* manager);
