/*
 * Checks how AdManager turns wishes to show ads, platform replies and per-frame updates into
 * requests queued for the platform. A failed cache or offer is asked for again at most once a
 * second, and retries end after sixteen failures. Reported numbers and texts are passed on through
 * signals, and added providers see every update and message before the manager does. Replies are
 * built as GUI messages on the system timer; the queued requests are read back as short strings
 * and compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Message.h"
#include "core/MessageManager.h"
#include "core/VariantList.h"
#include "store/AdManager.h"
#include "support/GraphicsHarness.h"
#include "support/LogCapture.h"
#include "support/PlatformRequests.h"
#include "support/TestApp.h"

namespace {

// The requests queued for the platform as short texts: the kind, then x when it is not 0, then
// the text when there is one ("12 1", "8 Sub01").
std::vector<std::string> TakeRequests() {
  std::vector<std::string> requests;
  for (const OSMessage& request : TakeOSMessages()) {
    std::string text = std::to_string(request.type);
    if (request.x != 0) {
      // x is cast to int so a request with x 1 reads "12 1", not a float text.
      text += " " + std::to_string(static_cast<int>(request.x));
    }
    if (!request.text.empty()) {
      text += " " + request.text;
    }
    requests.push_back(text);
  }
  return requests;
}

Message Reply(int32_t type, float value, const std::string& text = std::string()) {
  // A reply's number goes in parm1 and its text in the second text, where the manager reads them.
  Message message(MESSAGE_CLASS_GUI, TIMER_SYSTEM, type);
  message.SetParm1(value);
  message.SetSecondText(text);
  return message;
}

class AdManagerTest : public ::testing::Test {
protected:
  // One frame of the given length, with the manager's per-frame update.
  void Frame(double ms = 100) {
    app.Step(ms);
    ads.Update();
  }

  // This member is declared before the manager, so the test app exists when the manager is
  // constructed.
  TestApp& app = InitTestApp();
  AdManager ads;
};

}  // namespace

TEST_F(AdManagerTest, ReplySequences) {
  // Each step is a call, a reply ("25 0": type and value; a text may follow) or "wait" (a second of
  // frames with the per-frame update); after the steps, the requests queued meanwhile.
  struct Case {
    const char* name;
    std::vector<std::string> steps;
    std::vector<std::string> requests;
  };
  const Case cases[] = {
      {"a banner before the cache asks for the cache once", {"show banner", "wait", "wait"}, {"9"}},
      {"a ready cache shows the wished banner", {"show banner", "wait", "25 1"}, {"9", "12 1"}},
      {"a banner with the cache ready", {"25 1", "show banner"}, {"12 1"}},
      {"hiding drops the wish", {"show banner", "hide banner", "25 1"}, {"12"}},
      {"a failed cache is asked again", {"25 0", "wait", "25 3", "wait"}, {"9", "9"}},
      {"only a value of exactly 1 readies the cache", {"show banner", "25 1.5", "wait"}, {"9"}},
      {"a ready offer shows the wished featured app", {"show featured", "26 1"}, {"11 1"}},
      {"a featured app with an offer ready", {"26 1", "show featured"}, {"11 1"}},
      {"hiding the featured app drops the wish", {"show featured", "hide featured", "26 1"}, {}},
      {"a failed offer is asked again by its fixed name", {"26 0", "wait"}, {"8 Sub01"}},
      {"only a value of exactly 1 readies an offer", {"show featured", "26 1.5", "wait"}, {"8 Sub01"}},
      {"an offer shown too often is not asked again", {"26 0 limit exceeded display", "wait"}, {}},
      {"hiding the featured app drops a pending offer", {"26 0", "hide featured", "wait"}, {}},
      {"the store placement", {"store placement"}, {"19 Vale_Store_Placement_01"}},
      {"other replies change nothing", {"27 1", "wait"}, {}},
  };
  for (const Case& c : cases) {
    AdManager manager;
    // Requests left by earlier cases are drained, so each case compares only its own.
    TakeOSMessages();
    for (const std::string& step : c.steps) {
      if (step == "show banner" || step == "hide banner") {
        manager.ShowBanner(step == "show banner");
      } else if (step == "show featured" || step == "hide featured") {
        manager.ShowFeaturedApp(step == "show featured");
      } else if (step == "store placement") {
        manager.RequestStorePlacement();
      } else if (step == "wait") {
        // Ten 100 ms frames make the second-long "wait".
        for (int frame = 0; frame < 10; ++frame) {
          app.Step(100);
          manager.Update();
        }
      } else {
        // The type is the text before the first space and the number follows it. Any text after a
        // second space becomes the reply text, so "26 0 limit exceeded display" gives type 26,
        // value 0 and the text "limit exceeded display".
        const size_t space = step.find(' ');
        const size_t text = step.find(' ', space + 1);
        manager.OnOSMessage(Reply(std::stoi(step.substr(0, space)), std::stof(step.substr(space + 1)),
                                  text == std::string::npos ? "" : step.substr(text + 1)));
      }
    }
    EXPECT_EQ(TakeRequests(), c.requests) << c.name;
  }
}

TEST_F(AdManagerTest, RetriesComeAtMostOnceASecond) {
  // The first failure makes the first Frame send a retry. The second failure then has to wait its
  // turn.
  ads.OnOSMessage(Reply(AD_REPLY_CACHE, 0));
  Frame();
  EXPECT_EQ(TakeRequests(), std::vector<std::string>{"9"});
  ads.OnOSMessage(Reply(AD_REPLY_CACHE, 0));
  int waited = 0;
  // The clock moves in 50 ms steps until a request appears. The retry must come between 950 and
  // 1100 ms after the previous one.
  while (TakeRequests().empty() && waited < 3000) {
    Frame(50);
    waited += 50;
  }
  EXPECT_GE(waited, 950);
  EXPECT_LE(waited, 1100);
}

TEST_F(AdManagerTest, SixteenFailedRepliesEndTheRetries) {
  // Any value but exactly 1 is a failure, also one that would truncate to 1.
  const float failedValues[] = {0, 1.5f, 1.999f, -1, 2};
  for (int failure = 1; failure <= 16; ++failure) {
    // Failures alternate between cache and offer replies, with values cycling through the list.
    // Eleven frames, 1.1 s, give each retry room to fire, and only the sixteenth failure gets
    // none.
    ads.OnOSMessage(Reply(failure % 2 == 0 ? AD_REPLY_CACHE : AD_REPLY_OFFER, failedValues[failure % 5]));
    for (int frame = 0; frame < 11; ++frame) {
      Frame();
    }
    EXPECT_EQ(TakeRequests().empty(), failure == 16) << failure;
  }
  // After the retries have ended, a success still makes the cache ready and a banner wish is still
  // honoured, but the failure that follows asks for nothing. The count of 17 shows that this
  // failure still counts.
  ads.OnOSMessage(Reply(AD_REPLY_CACHE, 1));
  ads.ShowBanner(false);
  ads.ShowBanner(true);
  ads.OnOSMessage(Reply(AD_REPLY_CACHE, 0));
  for (int frame = 0; frame < 30; ++frame) {
    Frame();
  }
  EXPECT_EQ(TakeRequests(), (std::vector<std::string>{"12", "12 1"})) << "no retry after a success either";
  EXPECT_EQ(ads.GetFailureCount(), 17);
}

TEST_F(AdManagerTest, TheReportedValueIsTheTruncatedNumberAndFiresOnce) {
  // The reported value starts at -1 until a report arrives.
  EXPECT_EQ(ads.GetReportedValue().GetInt32(), -1);
  std::vector<int32_t> heard;
  ads.GetReportedValue().ChangeSignal().connect(
      [&heard](Variant* value) { heard.push_back(value->GetInt32()); });
  // 12.7 is truncated to 12 and stored as an int32. The change signal fires once, and the text is
  // kept beside the value.
  ads.OnOSMessage(Reply(AD_REPLY_REPORTED, 12.7f, "points"));
  EXPECT_EQ(heard, std::vector<int32_t>{12});
  EXPECT_EQ(ads.GetReportedValue().GetKind(), VARIANT_INT32);
  EXPECT_EQ(ads.GetReportedText(), "points");
  ads.OnOSMessage(Reply(AD_REPLY_REPORTED, NAN));
  EXPECT_EQ(ads.GetReportedValue().GetInt32(), 0) << "a value that is no number";
}

TEST_F(AdManagerTest, TheValueAndNoticeSignalsGetLists) {
  std::vector<int32_t> values;
  ads.ValueSignal().connect([&values](VariantList* list) { values.push_back((*list)[0].GetInt32()); });
  int notices = 0;
  ads.NoticeSignal().connect([&notices](VariantList* list) {
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE((*list)[0].IsSet());
    ++notices;
  });
  // -3.9 reaches the value signal as -3, truncated toward zero. The notice signal gets a list
  // whose first entry is unset.
  ads.OnOSMessage(Reply(AD_REPLY_VALUE, -3.9f));
  ads.OnOSMessage(Reply(AD_REPLY_NOTICE, 0));
  EXPECT_EQ(values, std::vector<int32_t>{-3});
  EXPECT_EQ(notices, 1);
}

TEST_F(AdManagerTest, TextRepliesCountOnlyWhileOneIsAwaited) {
  struct Case {
    int32_t stateBefore;
    int32_t reply;
    int32_t stateAfter;
    const char* text;
  };
  // A text reply counts only while one is awaited: with none awaited nothing changes, and a cancel
  // after a received text keeps that text. The reply text is stored only when it is received.
  const Case cases[] = {
      {AD_TEXT_REPLY_NONE, AD_REPLY_TEXT, AD_TEXT_REPLY_NONE, ""},
      {AD_TEXT_REPLY_WAITING, AD_REPLY_TEXT, AD_TEXT_REPLY_RECEIVED, "code"},
      {AD_TEXT_REPLY_WAITING, AD_REPLY_TEXT_CANCEL, AD_TEXT_REPLY_CANCELLED, ""},
      {AD_TEXT_REPLY_RECEIVED, AD_REPLY_TEXT_CANCEL, AD_TEXT_REPLY_RECEIVED, ""},
  };
  for (const Case& c : cases) {
    AdManager manager;
    manager.SetTextReplyState(c.stateBefore);
    manager.OnOSMessage(Reply(c.reply, 0, "code"));
    EXPECT_EQ(manager.GetTextReplyState(), c.stateAfter) << c.stateBefore << " " << c.reply;
    EXPECT_EQ(manager.GetReplyText(), c.text) << c.stateBefore << " " << c.reply;
  }
}

TEST_F(AdManagerTest, TheBannerLayoutGoesToThePlatform) {
  // The size goes out as x and y, and the second argument goes out as the request's parameter.
  ads.SetBannerLayout(Vec2(320, 50), 5);
  const std::vector<OSMessage> requests = TakeOSMessages();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].type, AD_REQUEST_BANNER_LAYOUT);
  EXPECT_EQ(requests[0].parameter, 5);
  EXPECT_EQ(requests[0].x, 320);
  EXPECT_EQ(requests[0].y, 50);
}

TEST_F(AdManagerTest, ProvidersComeFirst) {
  // Each provider logs every update and message it sees, and its answer tells whether the message
  // is consumed.
  struct Provider : AdProvider {
    Provider(std::vector<std::string>& log, std::string name, bool consumes)
        : log(log), name(std::move(name)), consumes(consumes) {}
    void Update() override { log.push_back(name + " update"); }
    bool OnMessage(const Message& message) override {
      log.push_back(name + " " + std::to_string(message.GetType()));
      return consumes;
    }
    std::vector<std::string>& log;
    std::string name;
    bool consumes;
  };
  std::vector<std::string> log;
  ads.AddProvider(std::make_unique<Provider>(log, "a", false));
  ads.AddProvider(std::make_unique<Provider>(log, "b", true));
  ads.AddProvider(std::make_unique<Provider>(log, "c", false));
  ads.Update();
  std::vector<int32_t> values;
  ads.ValueSignal().connect([&values](VariantList* list) { values.push_back((*list)[0].GetInt32()); });
  ads.OnOSMessage(Reply(AD_REPLY_VALUE, 1));
  // Providers update in the order they were added. Provider b consumes message 36, so c never sees
  // it and the manager's own value signal stays silent.
  EXPECT_EQ(log, (std::vector<std::string>{"a update", "b update", "c update", "a 36", "b 36"}));
  EXPECT_TRUE(values.empty()) << "consumed by b";
}

using AdBannerArea = RecordingRenderTest;

TEST_F(AdBannerArea, IsPaintedAtTheBottomCentreWhileTheBannerIsShown) {
  InitTestApp();
  AdManager ads;
  // With no banner shown, nothing is drawn.
  ads.DrawBannerArea();
  EXPECT_TRUE(Draws().empty());
  ads.ShowBanner(true);
  // The width 300.9 is used as 300. The drawn quad runs from ((W - 300) / 2, H - 50) to 300
  // further right and down to H, which centres the banner at the bottom of the screen.
  ads.SetBannerLayout(Vec2(300.9f, 50), 2);
  ads.DrawBannerArea();
  ASSERT_EQ(Draws().size(), 1u);
  const gpu::RecordedDraw& draw = Draws()[0];
  EXPECT_EQ(draw.Position(0).x, (kScreenWidth - 300) / 2);
  EXPECT_EQ(draw.Position(0).y, kScreenHeight - 50);
  EXPECT_EQ(draw.Position(3).x, (kScreenWidth - 300) / 2 + 300);
  EXPECT_EQ(draw.Position(3).y, kScreenHeight);
  const gpu::RecordedUniform* color = draw.FindUniform("u_color");
  ASSERT_NE(color, nullptr);
  EXPECT_FLOAT_EQ(color->value[0], 0x28 / 255.0f);
  EXPECT_FLOAT_EQ(color->value[3], 0xC8 / 255.0f);
}
