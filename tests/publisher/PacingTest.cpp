#include "AdvertWorld.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "publisher/OrvoInterstitialTimer.h"

namespace {

using IV = OrvoIVType;

// One step of a pacing case: at engine time `at`, either an interstitial
// request (answered `shows`) or an advert closing.
struct Step {
  double at;
  bool close;
  bool shows;
};
Step Ask(double at, bool shows) { return {at, false, shows}; }
Step Closed(double at) { return {at, true, false}; }

struct PacingCase {
  const char* what;
  IV type;
  nlohmann::json remote;  // N, M, L as remote values ({} keeps the built-in ones)
  std::vector<Step> steps;
};

class PacingTest : public AdvertWorld {
 protected:
  void Play(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      RunTo(s.at);
      SCOPED_TRACE("at " + std::to_string(s.at));
      if (s.close)
        OrvoInterstitialTimer::Instance().StartTimer();
      else
        EXPECT_EQ(OrvoInterstitialTimer::Instance().CanShow(type_), s.shows);
    }
  }
  IV type_ = IV::IV1;
};

TEST_F(PacingTest, FirstNThenOneInMThenMoreThanLSecondsSinceTheLastAdvertClosed) {
  const PacingCase cases[] = {
      {"IV1 built in: N 0, M 1, L 10; L counts from the start, then from each close, strictly",
       IV::IV1,
       {},
       {Ask(5, false), Ask(10, false), Ask(10.25, true), Closed(12), Ask(22, false), Ask(22.25, true)}},
      {"IV1 N 3: the first three requests show nothing",
       IV::IV1,
       {{"IV1_PreTimesN", 3}},
       {Ask(20, false), Ask(21, false), Ask(22, false), Ask(23, true), Ask(24, true)}},
      {"IV1 M 2: the first check that passes N skips M; then every second request, and one that fails L keeps "
       "its count",
       IV::IV1,
       {{"IV1_PerM", 2}},
       {Ask(20, true), Closed(20), Ask(31, false), Ask(32, true), Ask(33, false), Ask(34, true), Closed(34),
        Ask(36, false), Ask(37, false), Ask(45, true), Ask(46, false)}},
      {"IV1 L 30", IV::IV1, {{"IV1_MinTimeL", 30}}, {Ask(20, false), Ask(30, false), Ask(30.25, true)}},
      {"IV2 built in: N 0, M 2, L 15",
       IV::IV2,
       {},
       {Ask(15, false), Ask(16, false), Ask(17, true), Ask(18, false), Closed(18), Ask(19, false), Ask(20, false),
        Ask(33.25, true)}},
      {"IV2 N 1, M 1, L 5",
       IV::IV2,
       {{"IV2_PreTimesN", 1}, {"IV2_PerM", 1}, {"IV2_MinTimeL", 5}},
       {Ask(6, false), Ask(6.25, true), Closed(7), Ask(12, false), Ask(12.25, true)}},
      {"the types keep their own counts", IV::IV1, {{"IV2_PreTimesN", 5}}, {Ask(11, true), Ask(12, true)}},
      {"MAX never shows", IV::MAX, {}, {Ask(20, false), Ask(40, false)}},
  };
  for (const PacingCase& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Remote(c.remote.is_null() ? nlohmann::json::object() : c.remote);
    Start();
    type_ = c.type;
    Play(c.steps);
  }
}

TEST_F(PacingTest, ReachTimesCountEveryRequestAndLastAcrossAColdStart) {
  nlohmann::json remote = {{"IV1_PreTimesN", 3}, {"IV1_PerM", 2}};
  Remote(remote);
  Start();
  Play({Ask(20, false), Ask(21, false)});
  EXPECT_EQ(prefs().GetInt("Orvo_IV1ReachTimes"), 2);
  ColdStart(remote);
  Start();
  // The third request of the install still shows nothing; the fourth passes
  // N and, the first ever to pass it, skips M.
  Play({Ask(20, false), Ask(21, true), Ask(22, false), Ask(23, true)});
  EXPECT_EQ(prefs().GetInt("Orvo_IV1ReachTimes"), 6);
  EXPECT_EQ(prefs().GetInt("Orvo_HasFirstShowIV1"), 1);

  ColdStart(remote);
  Start();
  // N is long passed and the first pass happened in an earlier run: M counts
  // from zero again in this run, and L from the start of this run.
  Play({Ask(5, false), Ask(6, false), Ask(10, false), Ask(10.25, true)});
}

TEST_F(PacingTest, ASceneLoadKeepsTheCountsAndTheLastClose) {
  Remote({{"IV1_PerM", 2}});
  Start();
  engine->scenes().Register("Other", [](pm::Scene& s) { s.CreateNode("Floor"); });
  Play({Ask(20, true), Closed(20), Ask(31, false)});
  engine->scenes().LoadScene("Other");
  Run(kFrame);
  Play({Ask(32, true), Closed(40)});
  engine->scenes().LoadScene("Other");
  Run(kFrame);
  Play({Ask(49, false), Ask(50, false), Ask(51, true)});
}

}  // namespace
