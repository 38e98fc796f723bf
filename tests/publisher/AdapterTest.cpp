/*
 * Drives the rewarded and interstitial calls of `OrvoAdManager` over a scripted advert service and
 * checks which statuses reach the caller, and in what order. A test asks for an advert, then has
 * the service say events one by one; the manager turns them into statuses that the callback
 * appends to a vector. Since nothing is said on its own, a late, repeated or failed event can be
 * placed exactly. The last tests look at the reload after a failed load and at the hub's own
 * listeners.
 */
#include "AdvertWorld.h"
#include "publisher/OrvoAdManager.h"
#include "publisher/QZAdManager.h"
#include "publisher/QZUniversalFunc.h"

namespace {

using pm::AdEvent;
using pm::AdKind;
using V = OrvoVideoStatus;
using I = OrvoIntersitialStatus;

// The adapter and the platform advert manager over a service that says
// whatever the test makes it say.
class AdapterTest : public AdvertWorld {
 protected:
  void SetUp() override {
    AdvertWorld::SetUp();
    // The base SetUp installs the memory services, so the scripted network must replace theirs
    // after it, and before Start sends the first loads. The services own the network; `net` just
    // points at it.
    net = &Scripted();
    Start();
  }
  // Asks for a rewarded advert; its statuses go to `into`.
  void Video(std::vector<V>& into, const std::string& placement = "Luck") {
    // The callback holds `into` by reference, so the vector has to outlive the last event the
    // service says for this advert.
    OrvoAdManager::Instance().ShowVideo([&into](V s) { into.push_back(s); }, {placement, placement, placement});
  }
  void Interstitial(std::vector<I>& into) {
    OrvoAdManager::Instance().ShowInterstitial([&into](I s) { into.push_back(s); }, "Auto");
  }
  ScriptedAdNetwork* net = nullptr;
};

TEST_F(AdapterTest, ARewardedAdvertReportsItsRewardBeforeItsClose) {
  std::vector<V> paid, unpaid;
  Video(paid);
  net->Say(AdKind::Rewarded, {AdEvent::Displayed, AdEvent::Rewarded, AdEvent::Hidden});
  EXPECT_EQ(paid, (std::vector<V>{V::SHOW, V::SUCCESS, V::CLOSE}));
  // The next one starts again unrewarded.
  Video(unpaid);
  // With no Rewarded event before Hidden the outcome is CANCEL. A reward flag left over from the
  // first advert would make it SUCCESS.
  net->Say(AdKind::Rewarded, {AdEvent::Displayed, AdEvent::Hidden});
  EXPECT_EQ(unpaid, (std::vector<V>{V::SHOW, V::CANCEL, V::CLOSE}));
  EXPECT_EQ(net->shows.size(), 2u);
  EXPECT_EQ(net->shows[0].second, "Luck");
}

TEST_F(AdapterTest, AStatusAfterTheFinalOneReachesNobody) {
  std::vector<V> first, second;
  Video(first);
  net->Say(AdKind::Rewarded, {AdEvent::Displayed, AdEvent::Hidden});
  // A reward that comes after the close, and the close again.
  net->Say(AdKind::Rewarded, {AdEvent::Rewarded, AdEvent::Hidden});
  EXPECT_EQ(first, (std::vector<V>{V::SHOW, V::CANCEL, V::CLOSE}));
  // Nor does the late reward count for the next advert.
  Video(second);
  net->Say(AdKind::Rewarded, {AdEvent::Displayed, AdEvent::Hidden});
  EXPECT_EQ(second, (std::vector<V>{V::SHOW, V::CANCEL, V::CLOSE}));
  EXPECT_EQ(first.size(), 3u);
}

TEST_F(AdapterTest, ADisplayFailureIsFailAndNoClose) {
  std::vector<V> video;
  std::vector<I> inter;
  Video(video);
  net->Say(AdKind::Rewarded, {AdEvent::DisplayFailed, AdEvent::Hidden});
  EXPECT_EQ(video, std::vector<V>{V::FAIL});
  Interstitial(inter);
  // Displayed gives the interstitial's caller nothing, while a rewarded caller would get SHOW. The
  // Hidden after the failure adds no second status.
  net->Say(AdKind::Interstitial, {AdEvent::Displayed, AdEvent::DisplayFailed, AdEvent::Hidden});
  EXPECT_EQ(inter, std::vector<I>{I::FAIL}) << "an interstitial's caller hears only how it ended";
}

TEST_F(AdapterTest, ASecondRequestWhileOneIsOnScreenIsRefusedAndTheFirstKeepsItsStatuses) {
  // This service would show a second advert over the first.
  std::vector<V> first, second;
  Video(first, "free_coin");
  net->Say(AdKind::Rewarded, AdEvent::Displayed);
  Video(second, "Skin");
  EXPECT_EQ(second, std::vector<V>{V::FAIL});
  // The service saw one request, so the manager refused the second itself and the first callback
  // was not replaced.
  EXPECT_EQ(net->shows.size(), 1u);
  net->Say(AdKind::Rewarded, {AdEvent::Rewarded, AdEvent::Hidden});
  EXPECT_EQ(first, (std::vector<V>{V::SHOW, V::SUCCESS, V::CLOSE}));
  EXPECT_EQ(second, std::vector<V>{V::FAIL});
}

TEST_F(AdapterTest, LoadResultsReachTheManagerOnce) {
  auto& m = OrvoAdManager::Instance();
  int loadsBefore = net->loads[static_cast<int>(AdKind::Rewarded)];
  // A failure that answers a load uses up one retry, leaving 2, and a finished load puts the count
  // back to 3. The second failure answers no outstanding load, so the load count stays at
  // `loadsBefore + 1`.
  net->Say(AdKind::Rewarded, AdEvent::LoadFailed);  // answers the start-up load: one reload
  EXPECT_EQ(net->loads[static_cast<int>(AdKind::Rewarded)], loadsBefore + 1);
  EXPECT_EQ(m.m_videoRetryTimes, 2);
  net->Say(AdKind::Rewarded, AdEvent::Loaded);
  EXPECT_EQ(m.m_videoRetryTimes, 3);
  net->Say(AdKind::Rewarded, AdEvent::LoadFailed);  // nobody asked: nothing is reloaded
  EXPECT_EQ(net->loads[static_cast<int>(AdKind::Rewarded)], loadsBefore + 1);
}

TEST_F(AdapterTest, TheHubCarriesTheServicesEventsInThePlatformsOrder) {
  std::vector<std::string> heard;
  auto& hub = QZUniversalFunc::Get();
  hub.onSetInterstitialListener_onShowFailed.Add([&heard] { heard.push_back("showFailed"); });
  hub.onSetInterstitialListener_onFailedToPlay.Add([&heard] { heard.push_back("failedToPlay"); });
  hub.onSetRewardListener_onRewardedVideoAdClosed.Add([&heard](const std::string& r) { heard.push_back(r); });
  std::vector<I> inter;
  Interstitial(inter);
  net->Say(AdKind::Interstitial, AdEvent::DisplayFailed);
  std::vector<V> video;
  Video(video);
  // The close listener gets the reward flag as the text "True". By the time the test reads
  // `isReward` it is "False" again, ready for the next advert.
  net->Say(AdKind::Rewarded, {AdEvent::Displayed, AdEvent::Rewarded, AdEvent::Hidden});
  EXPECT_EQ(heard, (std::vector<std::string>{"showFailed", "failedToPlay", "True"}));
  EXPECT_EQ(QZAdManager::Instance().isReward, "False");
}

}  // namespace
