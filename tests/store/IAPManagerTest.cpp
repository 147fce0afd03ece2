/*
 * Checks IAPManager. Purchases get a fake answer after three seconds when no store is present.
 * Store answers become purchase-finished or unexpected-purchase signals. Prices are formatted from
 * a currencies file and a product list, with formats that cannot be trusted replaced by the
 * currency code and capped at 15 characters. Product lists are also fetched over HTTP from a
 * loopback server. The fixture feeds the manager every delivered message and an update every
 * frame, as the app does, and serves currencies.json from a file source it controls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ConnectionTracker.h"
#include "core/Message.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "file/FileSourceList.h"
#include "runtime/AppClock.h"
#include "runtime/EmulatedPlatform.h"
#include "store/IAPManager.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/MvpackFixture.h"
#include "support/PlatformRequests.h"
#include "support/TestApp.h"

namespace {

using Ending = LoopbackServer::Ending;

// Serves "interface/currencies.json" ahead of the disk, where the shipped one lies beside the
// test program.
class CurrenciesSource : public FileSource {
public:
  // The source registers itself with FileSourceList once, on first use, and stays there for the
  // whole program. That is why the fixture destructor resets its fields rather than removing it.
  static CurrenciesSource& Instance() {
    static CurrenciesSource* source = [] {
      auto* made = new CurrenciesSource();
      FileSourceList::Instance().AddSource(made);
      return made;
    }();
    return *source;
  }

  std::unique_ptr<uint8_t[]> LoadWholeFile(const std::string& name, int32_t& size) override {
    // Only the currencies file is served, and only when a text is set or unreadability is asked
    // for. Otherwise null lets the next source supply the file.
    if (name != IAPManager::kCurrenciesFile || (!text && !unreadable)) {
      return nullptr;
    }
    ++loads;
    // A source that has the file but cannot read it, as LoadWholeFile understands it.
    size = unreadable ? -1 : static_cast<int32_t>(text->size());
    // The buffer is one zeroed byte longer than the text, so the loaded text always ends in a
    // zero.
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[text ? text->size() + 1 : 1]());
    if (text) {
      std::memcpy(buffer.get(), text->data(), text->size());
    }
    return buffer;
  }
  bool FileExists(const std::string&) override { return false; }

  // Null: the disk's file.
  std::optional<std::string> text;
  bool unreadable = false;
  int loads = 0;
};

// A manager fed like the game application feeds it: every delivered message, an update every frame.
class IAPManagerTest : public ::testing::Test {
protected:
  IAPManagerTest() {
    // Both hooks check iap, so a test may destroy the manager and the app keeps running frames
    // without reaching it.
    app.SetMessageHook([this](const Message& message) {
      if (iap) {
        iap->OnOSMessage(message);
      }
    });
    app.SetFrameHook([this] {
      if (iap) {
        iap->Update();
      }
    });
    // The signals are recorded from the start, and a single USD currency with the format "$%s" is
    // the default.
    Listen(*iap);
    UseCurrencies(R"([{"code": "USD", "format": "$%s"}])");
  }
  ~IAPManagerTest() override {
    // The shared source is reset so the next test reads the shipped file again.
    CurrenciesSource::Instance().text.reset();
    CurrenciesSource::Instance().unreadable = false;
  }

  // Serves the currencies file (null: the shipped one).
  static void UseCurrencies(std::optional<std::string> text) {
    CurrenciesSource::Instance().text = std::move(text);
    // The load count starts again at zero, so each test counts its own reads.
    CurrenciesSource::Instance().loads = 0;
  }

  // Records both purchase signals as "finished <result> <receipt> <id> <flag>" and
  // "unexpected <code> <text> <id>".
  void Listen(IAPManager& manager) {
    connections.Connect(manager.PurchaseFinishedSignal(), [this](VariantList* list) {
      // The list holds the result, the receipt, the item id and the flag; an unexpected purchase's
      // list holds the code, the text and the id.
      events.push_back("finished " + std::to_string((*list)[0].GetUInt32()) + " " + (*list)[1].GetText() +
                       " " + (*list)[2].GetText() + " " + std::to_string((*list)[3].GetUInt32()));
    });
    connections.Connect(manager.UnexpectedPurchaseSignal(), [this](VariantList* list) {
      events.push_back("unexpected " + std::to_string((*list)[0].GetUInt32()) + " " + (*list)[1].GetText() +
                       " " + (*list)[2].GetText());
    });
  }

  static Message Answer(int32_t type, float value, const std::string& text) {
    Message message(MESSAGE_CLASS_GUI, TIMER_SYSTEM, type);
    message.SetParm1(value);
    message.SetSecondText(text);
    return message;
  }

  // Runs frames of at most 100 ms until the system tick reaches the target.
  void RunUntilSystemTick(uint32_t target) {
    while (AppTickMs(TIMER_SYSTEM) < target) {
      // Each step is at most 100 ms and never passes the target, so the system tick lands on the
      // target exactly, for example 2999 and then 3000.
      app.Step(std::min<uint32_t>(100, target - AppTickMs(TIMER_SYSTEM)));
    }
  }

  TestApp& app = InitTestApp();
  std::unique_ptr<IAPManager> iap = std::make_unique<IAPManager>();
  std::vector<std::string> events;
  ConnectionTracker connections;
};

// The requests queued for the platform as "<kind> <text> <second> <third>", blanks trimmed.
std::vector<std::string> TakeRequests() {
  std::vector<std::string> requests;
  for (const OSMessage& request : TakeOSMessages()) {
    std::string text = std::to_string(request.type);
    for (const std::string* part : {&request.text, &request.secondText, &request.thirdText}) {
      if (!part->empty()) {
        text += " " + *part;
      }
    }
    requests.push_back(text);
  }
  return requests;
}

}  // namespace

// With no store, BeginPurchase only logs and keeps the purchase active. The fake answer comes on
// the first tick strictly after 3000 ms: none at 3000, one at 3001. It has result 1, the faked
// receipt text, the item id and flag 0, and it ends the purchase.
TEST_F(IAPManagerTest, APurchaseWithoutAStoreGetsTheFakeAnswerJustAfterThreeSeconds) {
  LogCapture log;
  app.StepFor(500, 100);
  const uint32_t start = AppTickMs(TIMER_SYSTEM);
  iap->BeginPurchase("mv_quarn_gem_bag", "extra");
  EXPECT_TRUE(log.Contains("Calling sendPurchaseMessage()"));
  EXPECT_TRUE(iap->IsPurchaseActive());
  EXPECT_TRUE(TakeOSMessages().empty()) << "nothing is sent";

  RunUntilSystemTick(start + 2999);
  RunUntilSystemTick(start + 3000);
  EXPECT_FALSE(log.Contains("Doing fake reply"));
  EXPECT_TRUE(events.empty());
  RunUntilSystemTick(start + 3001);
  EXPECT_TRUE(log.Contains("Doing fake reply"));
  EXPECT_EQ(events, std::vector<std::string>{"finished 1 Faked order for testing: error mv_quarn_gem_bag 0"});
  EXPECT_FALSE(iap->IsPurchaseActive());
  app.StepFor(5000, 100);
  EXPECT_EQ(events.size(), 1u) << "one answer per purchase";
}

TEST_F(IAPManagerTest, PurchaseAnswers) {
  struct Case {
    float value;
    const char* event;
  };
  // A value of 0 gives result 2 and 7 gives result 3. A value of exactly 1 gives result 1 with
  // flag 1; any other value, including 6.9 and -1, gives result 1 with flag 0.
  const Case cases[] = {
      {0, "finished 2 receipt gems 0"},  {7, "finished 3 receipt gems 0"},
      {1, "finished 1 receipt gems 1"},  {6.9f, "finished 1 receipt gems 0"},
      {-1, "finished 1 receipt gems 0"},
  };
  for (const Case& c : cases) {
    events.clear();
    iap->BeginPurchase("gems", "");
    iap->OnOSMessage(Answer(IAP_ANSWER_PURCHASE_RESULT, c.value, "receipt"));
    EXPECT_EQ(events, std::vector<std::string>{c.event}) << c.value;
    EXPECT_EQ(iap->GetReceipt(), "receipt");
  }
}

TEST_F(IAPManagerTest, ItemStates) {
  struct Case {
    bool purchasing;
    float value;
    std::vector<std::string> events;
    const char* logged;
  };
  // During a purchase, an item state finishes it under the purchase's own id "gems"; otherwise it
  // is reported as unexpected under the message's item. State 0 maps to 2 either way, and states 1
  // and 2 give 1 when finishing but 4 when unexpected. State 2 also logs a refund, -1 logs
  // END_OF_LIST with no event, and 5 does nothing.
  const Case cases[] = {
      {true, 0, {"finished 2  gems 0"}, nullptr},
      {false, 0, {"unexpected 2  other"}, nullptr},
      {true, 1, {"finished 1  gems 0"}, nullptr},
      {false, 1, {"unexpected 4  other"}, nullptr},
      {true, 2, {"finished 1  gems 0"}, "Got item refund message. item: other"},
      {false, 2, {"unexpected 4  other"}, "Got item refund message. item: other"},
      {true, -1, {}, "END_OF_LIST while getting an item update state?"},
      {false, 5, {}, nullptr},
  };
  for (const Case& c : cases) {
    IAPManager manager;
    Listen(manager);
    if (c.purchasing) {
      manager.BeginPurchase("gems", "");
    }
    events.clear();
    LogCapture log;
    manager.OnOSMessage(Answer(IAP_ANSWER_ITEM_STATE, c.value, "other"));
    EXPECT_EQ(events, c.events) << c.purchasing << " " << c.value;
    if (c.logged != nullptr) {
      EXPECT_TRUE(log.Contains(c.logged)) << c.value;
    }
  }
}

TEST_F(IAPManagerTest, OwnedItemsListedDuringASynchronisation) {
  struct Case {
    const char* name;
    bool reportOwned;
    const char* text;
    std::vector<std::string> events;
    std::vector<std::string> requests;
  };
  // The text is pairs of id and receipt separated by '|'. The receipts for one item are joined
  // with '|' into a single unexpected event with code 3, and a request naming the id follows. With
  // reporting off, nothing happens.
  const Case cases[] = {
      {"reported with its receipt", true, "gems|r1|gems|r2", {"unexpected 3 r1|r2 gems"}, {"38 gems"}},
      {"reported without a receipt", true, "gems", {"unexpected 3  gems"}, {"38 gems"}},
      {"not reported", false, "gems|r1", {}, {}},
  };
  for (const Case& c : cases) {
    IAPManager manager;
    Listen(manager);
    events.clear();
    manager.SetReportOwnedItems(c.reportOwned);
    manager.OnOSMessage(Answer(IAP_ANSWER_PURCHASED_LIST, 0, c.text));
    EXPECT_EQ(events, c.events) << c.name;
    EXPECT_EQ(TakeRequests(), c.requests) << c.name;
  }
}

TEST_F(IAPManagerTest, TheEndOfTheOwnedListPostsThePendingTokenAndEndsReporting) {
  int listEnds = 0;
  iap->PurchasedListSignal().connect([&listEnds](VariantList* list) {
    ASSERT_NE(list, nullptr);
    ++listEnds;
  });
  LogCapture log;
  iap->SetReportOwnedItems(true);
  // The sync logs and sends one request. The list end (value -1) fires PurchasedListSignal with a
  // list, posts the pending token and turns reporting off, so the later "gems" entry makes no
  // event.
  iap->SyncPurchasesWithToken("token");
  EXPECT_TRUE(log.Contains("Syncing purchases..."));
  EXPECT_EQ(TakeRequests(), std::vector<std::string>{"15"});
  iap->OnOSMessage(Answer(IAP_ANSWER_PURCHASED_LIST, -1, ""));
  EXPECT_EQ(listEnds, 1);
  EXPECT_EQ(TakeRequests(), std::vector<std::string>{"38 token"});
  iap->OnOSMessage(Answer(IAP_ANSWER_PURCHASED_LIST, 0, "gems"));
  EXPECT_TRUE(events.empty()) << "reporting ended with the list";
  iap->OnOSMessage(Answer(IAP_ANSWER_PURCHASED_LIST, 2, "gems"));
  EXPECT_TRUE(
      log.Contains("Got canceled or refunded (2) when asking about previous purchases.  That's weird."));
}

TEST_F(IAPManagerTest, ItemDetailsAreLoggedAsTheyAreAndSplit) {
  LogCapture log;
  // The details are logged as they are, with no format expansion. Split on commas, an inner empty
  // field is kept and the trailing one is dropped.
  iap->OnOSMessage(Answer(IAP_ANSWER_ITEM_DETAILS, 0, "a %s %n,b,,c,"));
  EXPECT_TRUE(log.Contains("a %s %n,b,,c,"));
  EXPECT_EQ(iap->GetItemDetails(), (std::vector<std::string>{"a %s %n", "b", "", "c"}));
}

TEST_F(IAPManagerTest, RequestsToTheStore) {
  PostIAPStringMessage("one");
  PostIAPThreeStringMessage("a", "b", "c");
  iap->SyncPurchases();
  // The free helpers queue their strings in order, and SyncPurchases queues a request that carries
  // no text.
  EXPECT_EQ(TakeRequests(), (std::vector<std::string>{"39 one", "40 a b c", "15"}));
}

TEST_F(IAPManagerTest, TheIAPEntityFeedsTheUnexpectedPurchaseSignalUntilShutdown) {
  Entity* entity = iap->GetIAPEntity();
  ASSERT_NE(entity, nullptr);
  EXPECT_EQ(entity->GetName(), "IAPEntity");
  // The entity has no parent. Calling its OnUnexpectedPurchase function forwards the list to the
  // unexpected-purchase signal.
  EXPECT_EQ(entity->GetParent(), nullptr);
  VariantList list = MakeVariantList3(Variant(uint32_t(2)), Variant("receipt"), Variant("gems"));
  entity->GetVariables().CallFunction("OnUnexpectedPurchase", &list);
  EXPECT_EQ(events, std::vector<std::string>{"unexpected 2 receipt gems"});
  const Lifetime::Watch life = entity->GetLifetime().MakeWatch();
  // Shutdown ends the entity's lifetime and clears the pointer, and calling it again must not
  // fail.
  iap->Shutdown();
  EXPECT_TRUE(life.IsOver());
  EXPECT_EQ(iap->GetIAPEntity(), nullptr);
  iap->Shutdown();
}

TEST_F(IAPManagerTest, FormatPrice) {
  struct Case {
    const char* format;
    const char* price;
  };
  // The price is USD 0.99. A format with a single %s has the price put in its place, and a format
  // without %s is used as it is. Results are cut to 15 characters, as "0.99 and then s" shows. A
  // non-ASCII format, a second conversion, any other conversion, a width, a lone % or %% gives
  // "USD 0.99" instead.
  const Case cases[] = {
      {"$%s", "$0.99"},
      {"%s USD", "0.99 USD"},
      {"US$ %s", "US$ 0.99"},
      {"FREE", "FREE"},
      {"", ""},
      {"%s and then some more", "0.99 and then s"},
      {"\xE2\x82\xAC%s", "USD 0.99"},
      {"%s%s", "USD 0.99"},
      {"%n%s", "USD 0.99"},
      {"%d%s%x%p", "USD 0.99"},
      {"%999999999s", "USD 0.99"},
      {"%", "USD 0.99"},
      {"%%s", "USD 0.99"},
  };
  for (const Case& c : cases) {
    IAPManager manager;
    std::string format;
    // Quotes and backslashes are escaped, so the format sits inside the JSON string unchanged.
    for (const char* at = c.format; *at != 0; ++at) {
      format += *at == '"' || *at == '\\' ? std::string("\\") + *at : std::string(1, *at);
    }
    UseCurrencies(R"([{"code": "USD", "format": ")" + format + R"("}])");
    manager.LoadConfig();
    EXPECT_EQ(manager.FormatPrice("mv_quarn_gem_bag"), c.price) << c.format;
    // The store name gems_bag comes from the configuration and resolves to the same product.
    EXPECT_EQ(manager.FormatPrice("gems_bag"), c.price) << "by its store name: " << c.format;
  }
}

TEST_F(IAPManagerTest, FormatPriceNeverPassesFifteenCharactersWhateverThePriceHolds) {
  struct Case {
    const char* name;
    std::string price;
    const char* format;
    const char* text;
  };
  // A price's own % characters are copied and never interpreted. The 15-character cap holds for
  // the "$" format and for the code-and-price text alike: "$99999999999999" and "USD 1.999999999"
  // are 15 characters each.
  const Case cases[] = {
      {"format characters in the price", "USD %s%n%x%99999999d", "$%s", "USD USD %s%n%x%"},
      {"a long price", std::string(5000, '9'), "$%s", "$99999999999999"},
      {"a long price in a format the fonts lack", "1." + std::string(5000, '9'), "\xE2\x82\xAC%s",
       "USD 1.999999999"},
  };
  for (const Case& c : cases) {
    IAPManager manager;
    UseCurrencies(std::string(R"([{"code": "USD", "format": ")") + c.format + R"("}])");
    manager.LoadConfig();
    manager.LoadProductList(R"([{"id": "pack", "price": ")" + c.price + R"(", "currency_iso": "USD"}])");
    EXPECT_EQ(manager.FormatPrice("pack"), c.text) << c.name;
  }
}

TEST_F(IAPManagerTest, FormatPriceOfWhatHasNoPriceOrNoFormat) {
  iap->LoadProductList(R"([{"id": "euro_pack", "price": "1.99", "currency_iso": "EUR"},
                           {"id": "no_currency", "price": "1.99", "currency_iso": ""}])");
  {
    LogCapture log;
    // Before LoadConfig there are no formats, so the price is empty and the cause is logged.
    EXPECT_EQ(iap->FormatPrice("mv_quarn_gem_bag"), "");
    EXPECT_TRUE(log.Contains("m_currencyFormats.empty"));
    EXPECT_EQ(iap->FormatPrice("gems_bag"), "") << "store names come with the configuration";
  }
  iap->LoadConfig();
  LogCapture log;
  // After loading, an unknown id, a currency with no format, an empty currency and an empty name
  // all give "" without logging.
  for (const char* name : {"unknown", "euro_pack", "no_currency", ""}) {
    EXPECT_EQ(iap->FormatPrice(name), "") << name;
  }
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(iap->FormatPrice("30d"), "$5.99");
  EXPECT_EQ(iap->FormatPrice("gems_glory"), "$24.99");
}

TEST_F(IAPManagerTest, TheShippedCurrencies) {
  // Null text lets the shipped currencies.json be read from disk.
  UseCurrencies(std::nullopt);
  iap->LoadConfig();
  EXPECT_EQ(iap->FormatPrice("gems_bag"), "$0.99");
  iap->LoadProductList(R"([{"id": "euro_pack", "price": "1.99", "currency_iso": "EUR"},
                           {"id": "franc_pack", "price": "2.00", "currency_iso": "CHF"}])");
  // The shipped file has no format for EUR or CHF, so both fall back to the code and the price.
  EXPECT_EQ(iap->FormatPrice("euro_pack"), "EUR 1.99") << "the euro sign is not in every font";
  EXPECT_EQ(iap->FormatPrice("franc_pack"), "CHF 2.00");
}

TEST_F(IAPManagerTest, TheConfigurationIsReadOnceAndABadOneIsReportedOnce) {
  struct Case {
    const char* name;
    std::optional<std::string> text;
    bool unreadable;
    const char* reported;
  };
  // Each bad configuration is reported by its own message. LoadConfig still returns true, reads
  // the file once and logs once over three calls, and afterwards no price can be formatted.
  const Case cases[] = {
      {"unreadable", std::nullopt, true, "ERROR: Could not find interface/currencies.json"},
      {"empty", "", false, "ERROR: IAPManager::LoadCurrenciesConfig() text.empty"},
      {"not JSON", "[{", false, "ERROR: interface/currencies.json ignored: not valid JSON"},
      {"not an array", R"({"code": "USD"})", false,
       "ERROR: interface/currencies.json ignored: not a JSON array"},
  };
  for (const Case& c : cases) {
    IAPManager manager;
    UseCurrencies(c.text);
    CurrenciesSource::Instance().unreadable = c.unreadable;
    LogCapture log;
    for (int frame = 0; frame < 3; ++frame) {
      EXPECT_TRUE(manager.LoadConfig());
    }
    EXPECT_EQ(CurrenciesSource::Instance().loads, 1) << c.name;
    EXPECT_EQ(log.Lines(), std::vector<std::string>{c.reported}) << c.name;
    EXPECT_EQ(manager.FormatPrice("gems_bag"), "") << c.name;
  }
}

TEST_F(IAPManagerTest, APackedCurrenciesFileAnnouncingMoreThanATextMayHoldIsRefusedEarly) {
  // The packed file's header announces 16u << 20 = 16777216 bytes, so the loader refuses it from
  // the header before filling anything.
  const std::vector<uint8_t> packed = MvpackOfRepeatedFill({'['}, ' ', 16u << 20);
  UseCurrencies(std::string(packed.begin(), packed.end()));
  LogCapture log;
  iap->LoadConfig();
  EXPECT_TRUE(
      log.Contains("MVPACK: the header announces 16777216 bytes; by its first bytes, the file's loader "
                   "can use at most 65536"));
  EXPECT_EQ(iap->FormatPrice("gems_bag"), "");
}

TEST_F(IAPManagerTest, ABadProductListIsLoggedAndChangesNothing) {
  iap->LoadConfig();
  LogCapture log;
  // The four lists fail as follows: an object instead of an array, a price given as a number so
  // the entry is skipped, a 10 MiB text over the 65536-byte limit, and nesting 1000 levels deep,
  // past 16. None of them changes a price.
  iap->LoadProductList(R"({"id": "mv_quarn_gem_bag", "price": "9.99", "currency_iso": "USD"})");
  iap->LoadProductList(R"([{"id": "mv_quarn_gem_bag", "price": 9.99, "currency_iso": "USD"}])");
  iap->LoadProductList(R"([{"id": "mv_quarn_gem_bag", "price": ")" + std::string(10 << 20, '9') +
                       R"(", "currency_iso": "USD"}])");
  iap->LoadProductList(std::string(1000, '[') + std::string(1000, ']'));
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{"Product list ignored: not a JSON array",
                                      "Product list: 1 entries without a text id, price and currency skipped",
                                      "Product list ignored: larger than 65536 bytes",
                                      "Product list ignored: nested deeper than 16 levels"}));
  EXPECT_EQ(iap->FormatPrice("gems_bag"), "$0.99");
}

TEST(IAPProductList, ThePathNamesThePortalAndTheCountry) {
  struct Case {
    int32_t platform;
    const char* path;
  };
  // Windows and macOS ask for the ios portal and the country us whatever country is given. iOS
  // uses ios with the given country, and Android uses android with it.
  const Case cases[] = {
      {PLATFORM_WINDOWS, "store/v2/packs.php?product=761&portal=ios&country=us"},
      {PLATFORM_OSX, "store/v2/packs.php?product=761&portal=ios&country=us"},
      {PLATFORM_IOS, "store/v2/packs.php?product=761&portal=ios&country=de"},
      {PLATFORM_ANDROID, "store/v2/packs.php?product=761&portal=android&country=de"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProductListPath(c.platform, "de"), c.path) << c.platform;
  }
}

// The fetch through a download component on the root entity, against the loopback server.
class IAPProductListFetch : public IAPManagerTest {
protected:
  IAPProductListFetch() {
    // The host setting points at the loopback server's port. The root's OnUpdate call each frame
    // drives the download component, and LoadConfig provides the configured prices.
    UseService(server);
    // The tree's delivery of "OnUpdate" to the root, every frame.
    connections.Connect(app.UpdateSignal(), [this](VariantList*) {
      app.GetEntityRoot()->GetVariables().CallFunction("OnUpdate", nullptr);
    });
    iap->LoadConfig();
  }

  void UseService(const LoopbackServer& service) {
    app.GetSettings()
        .VarByName(IAPManager::kServiceHostSetting)
        ->Set("127.0.0.1:" + std::to_string(service.GetPort()));
  }

  // Frames with the platform answering connection requests, until the reply has been handled.
  void Run() { Run(server); }
  void Run(LoopbackServer& service) {
    // Sixty 100 ms frames give six seconds. Each frame lets the platform answer one connection
    // request and waits for the server to go quiet before the clock moves.
    for (int frame = 0; frame < 60; ++frame) {
      AnswerConnectionRequests(1);
      service.WaitUntilQuiet();
      app.Step(100);
    }
  }

  LoopbackServer server;
};

TEST_F(IAPProductListFetch, ReplacesOnlyThePricesItNames) {
  const std::string list = R"([{"id": "mv_quarn_gem_bag", "price": "1.49", "currency_iso": "USD"},
                               {"id": "new_pack", "price": "2.99", "currency_iso": "USD", "title": "New"}])";
  server.AddReply({"HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(list.size()) + "\r\n\r\n" + list,
                   Ending::kClose});
  FetchProductList(iap.get());
  // Nine hundred milliseconds bring no request, because the fetch only starts after a second.
  app.StepFor(900, 100);
  EXPECT_TRUE(server.GetRequests().empty()) << "the fetch starts a second later";
  Run();
  EXPECT_EQ(server.GetRequests(),
            std::vector<std::string>{"GET /store/v2/packs.php?product=761&portal=ios&country=us "
                                     "HTTP/1.0\r\nAccept: */*\r\nHost: 127.0.0.1\r\n\r\n"});
  // Named products get their new prices and a new product gains one. Products the list omits keep
  // their configured prices.
  EXPECT_EQ(iap->FormatPrice("gems_bag"), "$1.49");
  EXPECT_EQ(iap->FormatPrice("new_pack"), "$2.99");
  EXPECT_EQ(iap->FormatPrice("gems_chest"), "$1.99");
  EXPECT_EQ(iap->FormatPrice("mv_quarn_subs_bundle02"), "$49.99");
}

TEST_F(IAPProductListFetch, AFailureIsReportedByItsOwnTextAndKeepsThePrices) {
  struct Case {
    const char* header;
    const char* logged;
  };
  // A 404 and a Content-Length of 60000000 each log their own message rather than a network
  // failure, and the configured prices stay.
  const Case cases[] = {
      {"HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n",
       "ERROR: `4Server gave a 404: File not found. Bad url?"},
      {"HTTP/1.0 200 OK\r\nContent-Length: 60000000\r\n\r\n",
       "ERROR: `4Server's reply was too large to keep."},
  };
  for (const Case& c : cases) {
    server.AddReply({c.header, Ending::kClose});
    LogCapture log;
    FetchProductList(iap.get());
    Run();
    EXPECT_TRUE(log.Contains(c.logged)) << c.header;
    EXPECT_FALSE(log.Contains("Unable to connect to the network")) << c.header;
    EXPECT_EQ(iap->FormatPrice("gems_bag"), "$0.99");
  }
}

TEST_F(IAPProductListFetch, OnlyASuccessfulReplyChangesThePrices) {
  const std::string list = R"([{"id": "mv_quarn_gem_bag", "price": "1.49", "currency_iso": "USD"}])";
  for (const char* status : {"500 Internal Server Error", "403 Forbidden", "302 Found", "100 Continue"}) {
    // Each status gets a fresh server, so every reply is served to exactly one request.
    LoopbackServer errorServer;
    UseService(errorServer);
    errorServer.AddReply({std::string("HTTP/1.0 ") + status +
                              "\r\nContent-Length: " + std::to_string(list.size()) + "\r\n\r\n" + list,
                          Ending::kClose});
    LogCapture log;
    FetchProductList(iap.get());
    Run(errorServer);
    ASSERT_EQ(errorServer.GetRequests().size(), 1u) << status;
    // std::string(status, 3) takes the three-digit code. Every non-success status, 100 and 302
    // included, leaves the prices as they were.
    EXPECT_TRUE(log.Contains("Product list ignored: the service answered " + std::string(status, 3)))
        << status;
    EXPECT_EQ(iap->FormatPrice("gems_bag"), "$0.99") << status;
  }
}

TEST_F(IAPProductListFetch, NoReplyReachesADestroyedManager) {
  const std::string list = R"([{"id": "mv_quarn_gem_bag", "price": "1.49", "currency_iso": "USD"}])";
  server.AddReply({"HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(list.size()) + "\r\n\r\n" + list,
                   Ending::kClose});
  LogCapture log;
  FetchProductList(iap.get());
  // The manager is destroyed before the reply arrives. The download still finishes, but the
  // fixture's hooks and the fetch must not reach the destroyed manager.
  iap.reset();
  Run();
  EXPECT_EQ(server.GetRequests().size(), 1u);
  EXPECT_TRUE(log.Contains("Downloaded"));
}
