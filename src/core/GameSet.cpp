#include "core/GameSet.h"

#include <cstdio>
#include <ctime>

#include "core/AudioManager.h"
#include "core/ExtendFun.h"
#include "core/GameManagerHooks.h"
#include "core/GameTerms.h"
#include "core/SheetDataRead.h"
#include "core/SheetServiceSettings.h"
#include "platform/audio/Audio.h"
#include "platform/engine/ContentFaults.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Sprites.h"
#include "platform/services/AppFocus.h"
#include "platform/services/Localization.h"
#include "platform/services/Prefs.h"
#include "platform/services/SaveStore.h"
#include "platform/services/Services.h"
#include "publisher/IAPProducts.h"
#include "publisher/IAPTool.h"
#include "publisher/PXNParamKey.h"
#include "publisher/PXNParams.h"
#include "publisher/PXNSDKManager.h"
#include "publisher/PXNUtils.h"

pm::ProcessLocal<std::unique_ptr<GameSet>> GameSet::instance_;

namespace {
void ApplyMusicSetting() {
  if (auto* gm = GameManagerHooks::Current()) gm->SetBGMState();
}
}  // namespace

GameSet& GameSet::Make() {
  auto& s = instance_.get();
  if (!s) s.reset(new GameSet());
  return *s;
}

// The spreadsheet settings are copied once, at creation; later changes to their source are not
// picked up here.
GameSet::GameSet() {
  auto sheet = SheetServiceSettings::Load();
  AppID = sheet.AppID;
  AppSecret = sheet.AppSecret;
  GetTokenAPI = sheet.GetTokenAPI;
  SheetRangeDataAPI = sheet.SheetRangeDataAPI;
  SheetToken_ColorMaster = sheet.SheetToken_ColorMaster;
  ID_AllColor = sheet.ID_AllColor;
  ID_map1_config = sheet.ID_map1_config;
}

// The static defaults give the returned reference something lasting to refer to when the record
// has no settings.
const SetData& GameSet::settings() const {
  static const SetData defaults;
  return userData.setData ? *userData.setData : defaults;
}

// Without a clock the time is 0, so CheckData sees a skin offer with a positive end time as still
// running.
int64_t GameSet::NowSeconds() {
  auto* clock = pm::Services::Get().clock.get();
  return clock ? clock->UtcNowSeconds() : 0;
}

// ---------------------------------------------------------------- start-up

void GameSet::SetGameConfig() {
  if (isLoad) {
    ApplyMusicSetting();
    return;
  }
  isLoad = true;
  if (auto* e = pm::Engine::Current()) e->SetTargetFrameRate(pm::Time::kTargetFrameRate);
  std::vector<std::string> problems;
  matter = Matter::Load(problems);
  if (!matter) {
    // Broken content is a broken build: nothing is read or saved with it.
    for (const std::string& p : problems) pm::ContentFaults::Report(p);
    pm::Log::Error("GameSet: start-up stopped: the configuration asset cannot be used");
    isLoad = false;
    return;
  }
  // Goods icons are pictures of the goods' own models.
  for (const auto& g : matter->AllGoods)
    if (!g.headIma.IsPrefab()) pm::Sprites::Get().DefineIcon(g.headIma.name, g.body.path);
  LoadUserData();
  CheckData();
  SaveUserData();
  // Until remote values arrive the next-map prices are the configuration's own.
  SetOnlineDefaults();
  // The purchase listeners come first: a store may report a purchase as it starts.
  ListenToPurchases();
  // Leaving the foreground may be the end (the system can stop a hidden app):
  // the record is saved and the sound holds until the game is back.
  pm::AppFocus::changed().Add([](bool focused) {
    if (!focused) GameSet::Instance().SaveUserData();
    pm::Audio::SetListenerPaused(!focused);
  });
  PXNSDKManager::Instance().InitSDK(ApplyMusicSetting);
  PXNUtils::ActiveAutoIV(false);
}

void GameSet::ListenToPurchases() {
  IAPTool& iap = IAPTool::Instance();
  // A purchase that is over takes the loading overlay away before anything else hears of it.
  iap.OnPurchaseOver.Add([] {
    if (auto* door = GameManagerHooks::Current()) door->SetLoadingShown(false);
  });
  iap.OnPurchaseDone.Add([](const std::string& id, bool ok) { GameSet::Instance().PayCallBack(id, ok); });
  iap.OnPurchaseDeferred.Add([](const std::string& id) {
    // Only a purchase the player has just made says so; one reported again at start-up waits quietly.
    GameSet& g = GameSet::Instance();
    if (g.payCall.count(id)) g.ShowToastTerm(GameTerms::buyPending);
  });
  iap.OnRestoreDone.Add(
      [](bool ok) { GameSet::Instance().ShowToastTerm(ok ? GameTerms::restoreDone : GameTerms::restoreFailed); });
}

// Adds only Skin_1, with its flag set. CheckData, which runs next in start-up, adds the other
// configured skins with the flag false and fills the map list.
void GameSet::NewUserData() {
  userData = UserData();
  userData.setData = SetData();
  userData.allSkin.push_back(SkinData{"Skin_1", true, 0});
}

namespace {
// Keeps the log line short: three repairs read as the first one followed by "(and 2 more)".
std::string Summary(const std::vector<std::string>& repairs) {
  std::string s = repairs.empty() ? "" : repairs.front();
  if (repairs.size() > 1) s += " (and " + std::to_string(repairs.size() - 1) + " more)";
  return s;
}
}  // namespace

// The one place that recovers the record. The stored record is used when it
// reads cleanly. Otherwise it is kept aside (and never becomes the previous
// copy), and the game continues from the previous copy if that reads
// cleanly, else from whichever copy can be repaired (the stored one first),
// else with a new record. (The store only moves a file it cannot read out of
// the way, holding no current copy then.)
void GameSet::LoadUserData() {
  pm::SaveStore* store = pm::Services::Get().saveStore.get();
  lastSaved_.reset();  // what the store holds is read again
  std::optional<nlohmann::json> stored = store ? store->Load(kSaveKey) : std::nullopt;
  UserData current, prior;
  UserData::ReadResult cur{"missing", {}}, prev{"missing", {}};
  if (stored) {
    pm::Log::Info("拿取到了老用户数据");
    cur = UserData::FromJson(*stored, current);
    if (cur.clean()) {
      userData = std::move(current);
      // What the store holds: a save of it unchanged is not due.
      lastSaved_ = userData;
      lastSavedTo_ = store->serial();
      return;
    }
  }
  std::optional<nlohmann::json> previous = store ? store->LoadPrevious(kSaveKey) : std::nullopt;
  if (!stored && !previous) {
    pm::Log::Info("新用户数据");
    NewUserData();
    return;
  }
  std::string why = !stored ? "missing" : cur.usable() ? "needs repair: " + Summary(cur.repairs) : cur.error;
  if (!stored)
    pm::Log::Warning("GameSet: the save store holds no \"", kSaveKey, "\"");
  else
    pm::Log::Error("GameSet: the stored \"", kSaveKey, "\" cannot be read as it is: ", why);
  std::string aside = store->Quarantine(kSaveKey, why);
  if (!aside.empty()) pm::Log::Warning("GameSet: the stored record is kept in ", aside);

  if (previous) prev = UserData::FromJson(*previous, prior);
  if (prev.clean()) {
    pm::Log::Warning("GameSet: continuing from the previous good copy of the record");
    userData = std::move(prior);
    return;
  }
  if (previous && !prev.usable()) pm::Log::Error("GameSet: the previous copy cannot be read either: ", prev.error);
  const UserData::ReadResult* used = cur.usable() ? &cur : prev.usable() ? &prev : nullptr;
  if (!used) {
    pm::Log::Warning("GameSet: no readable copy of the record; starting a new one");
    NewUserData();
    return;
  }
  userData = std::move(used == &cur ? current : prior);
  for (const std::string& r : used->repairs)
    pm::Log::Warning("GameSet: repaired the ", used == &cur ? "stored record" : "previous copy", ": ", r);
}

void GameSet::CheckData() {
  auto& u = userData;
  while (u.allMapLevelData.size() < static_cast<size_t>(UserData::kMapLevels))
    u.allMapLevelData.push_back(MapLevelData::NewEntry());
  for (size_t i = 0; i < u.allMapLevelData.size(); ++i)
    if (u.allMapLevelData[i].RepairLists())
      pm::Log::Warning("GameSet: map entry ", i, " had short desk or pad lists; filled with closed, unpaid entries");
  if (!u.setData) {
    pm::Log::Warning("GameSet: the record had no settings; using the defaults");
    u.setData = SetData();
  }
  if (matter) {
    for (const auto& skin : matter->allSkin)
      if (!u.FindSkin(skin.id)) u.allSkin.push_back(SkinData{skin.id, false, 0});
    for (const auto& owned : u.allSkin)
      if (!matter->FindSkin(owned.id))
        pm::Log::Warning("GameSet: the record lists skin \"", owned.id,
                         "\", which is not configured; it is kept and not shown");
    RepairWornSkin();
  }
  if (SkinOfferDue(NowSeconds(), false)) ResetSellSkinData();
  // A new free spin once a local calendar day. The whole date is compared
  // (a month or a year later on the same day of the month is a new day),
  // and only forwards: a clock set back and forth again gives no second spin.
  // Older records hold the day of the month alone, which reads as long ago.
  if (auto* clock = pm::Services::Get().clock.get()) {
    std::tm local = clock->LocalNow();
    int today = ((local.tm_year + 1900) * 100 + local.tm_mon + 1) * 100 + local.tm_mday;
    if (today > u.luckData.day) {
      u.luckData.day = today;
      u.luckData.FreeNum = 1;
      ResetLuckData();
    }
  }
  // Slots that name no prize of the table (a record of a build with another
  // table) are drawn again.
  if (matter) {
    bool stale = u.luckData.AllLuckIndex.size() != LuckData::kSlots;
    for (int i : u.luckData.AllLuckIndex) stale = stale || i < 0 || i >= static_cast<int>(matter->allLuckPrice.size());
    if (stale) ResetLuckData();
  }
}

void GameSet::SaveUserData() {
  pm::SaveStore* store = pm::Services::Get().saveStore.get();
  // The one place that decides a save is due: the store writes what it is
  // given, and most calls (the autosave comes every second) find the record
  // as it was last saved to this store.
  if (store && !lastSaveFailed_ && lastSaved_ && lastSavedTo_ == store->serial() && *lastSaved_ == userData) return;
  bool ok = store && store->SaveText(kSaveKey, saveText_.Write(userData));
  if (ok) {
    lastSaved_ = userData;  // assigned in place: the lists keep their room
    lastSavedTo_ = store->serial();
  } else {
    // After a failed write the copy can no longer be taken for what the store holds.
    lastSaved_.reset();
  }
  // Saves come often (every gem change, the scene controller's autosave):
  // report the change, not every attempt.
  if (!ok && !lastSaveFailed_)
    pm::Log::Error("GameSet: the record could not be saved (", store ? store->lastError() : "no save store",
                   "); retrying with the next save");
  if (ok && lastSaveFailed_) pm::Log::Info("GameSet: the record is saved again");
  // Updated last, because both messages above compare the new result with the previous one.
  lastSaveFailed_ = !ok;
}

Lan GameSet::nowLan() const {
  auto* loc = pm::Services::Get().localization.get();
  return loc && loc->language() == pm::Language::Chinese ? Lan::Ch : Lan::En;
}

void GameSet::SetLanguage(Lan lan) {
  auto& svc = pm::Services::Get();
  const pm::Language to = lan == Lan::Ch ? pm::Language::Chinese : pm::Language::English;
  if (svc.prefs) {
    svc.prefs->SetString(pm::Localization::kPrefKey, to == pm::Language::Chinese ? "zh" : "en");
    svc.prefs->Save();
  }
  if (!svc.localization || svc.localization->language() == to) return;
  svc.localization->SetLanguage(to);
  pm::Log::Info("GameSet: the interface is now in ", to == pm::Language::Chinese ? "Chinese" : "English");
  pm::Engine::Get().scenes().LoadScene("Load");
}

std::string GameSet::ProgressCodeText() const { return ProgressCode::Make(userData); }

ProgressCode::Refusal GameSet::UseProgressCode(std::string_view code) {
  UserData record;
  std::string detail;
  const ProgressCode::Refusal why = ProgressCode::Read(code, record, &detail);
  if (why != ProgressCode::Refusal::None) {
    pm::Log::Warning("GameSet: a pasted progress code was refused (", detail, "); the progress is unchanged");
    return why;
  }
  if (!detail.empty()) pm::Log::Warning("GameSet: repaired the pasted progress: ", detail);
  userData = std::move(record);
  CheckData();
  SaveUserData();
  pm::Log::Info("GameSet: progress taken from a pasted code (map ", userData.NowLevel, ", ", userData.Coin,
                " coins); starting again over it");
  toastOnNextScene = GameTerms::ProgressPasted;
  pm::Engine::Get().scenes().LoadScene("Load");
  return why;
}

void GameSet::CopyProgress() {
  auto* clipboard = pm::Services::Get().clipboard.get();
  const bool copied = clipboard && clipboard->SetText(ProgressCodeText());
  if (!copied) pm::Log::Warning("GameSet: the progress code could not be put on the clipboard");
  ShowToastTerm(copied ? GameTerms::ProgressCopied : GameTerms::CopyFailed);
}

void GameSet::PasteProgress() {
  auto* clipboard = pm::Services::Get().clipboard.get();
  if (!clipboard) {
    ShowToastTerm(GameTerms::CodeEmpty);
    return;
  }
  clipboard->GetText([](std::optional<std::string> text) {
    GameSet& g = GameSet::Instance();
    const ProgressCode::Refusal why = g.UseProgressCode(text.value_or(""));
    if (why != ProgressCode::Refusal::None) g.ShowToastTerm(ProgressCode::TermOf(why));
  });
}

void GameSet::Pay_Rock(int value) {
  userData.Pay_Rock(value);
  SaveUserData();
}

void GameSet::Add_Rock(int value) {
  userData.Add_Rock(value);
  SaveUserData();
}

// ---------------------------------------------------------------- purchases

void GameSet::IAPBuy(const std::string& id, Action call) {
  IAPTool::Start started = IAPTool::Instance().BuyProductByID(id);
  if (started == IAPTool::Start::Busy) return;  // a second tap: the purchase on its way goes on
  auto* gm = GameManagerHooks::Current();
  if (started != IAPTool::Start::Started) {
    // Nothing will come back for this request: its action goes now.
    ShowToastTerm(started == IAPTool::Start::AlreadyPending ? GameTerms::buyPending : GameTerms::buyFailed);
    return;
  }
  payCall[id] = std::move(call);
  if (gm) {
    gm->SetLoadingShown(true);
    // Whatever happens to the purchase, the overlay goes after 5 seconds.
    ExtendFun::DelayDoSecond(gm, 5.0f, [h = pm::Handle<GameManagerHooks>::From(gm)] {
      if (auto* m = h.get()) m->SetLoadingShown(false);
    });
  }
}

void GameSet::PayCallBack(const std::string& ID, bool isSuccess) {
  pm::Log::Info("购买回调");
  auto entry = payCall.find(ID);
  bool startedHere = entry != payCall.end();
  // Taken out first: the action may start another purchase.
  Action call = startedHere ? std::move(entry->second) : nullptr;
  if (startedHere) payCall.erase(entry);
  if (!isSuccess) {
    if (startedHere) ShowToastTerm(GameTerms::buyFailed);
    return;
  }
  struct Gems {
    const char* id;
    int rock;
  };
  static const Gems gems[] = {{IAPProducts::rock80, 80},
                              {IAPProducts::rock500, 500},
                              {IAPProducts::rock1200, 1200},
                              {IAPProducts::rock2500, 2500},
                              {IAPProducts::rock6500, 6500}};
  // One save at the end for the whole grant.
  bool known = false;
  for (const auto& g : gems)
    if (ID == g.id) {
      userData.Add_Rock(g.rock);
      known = true;
    }
  if (ID == IAPProducts::NoAds) {
    userData.isNoAD = true;
    PXNUtils::ActiveAutoIV(false);
    known = true;
  } else if (ID == IAPProducts::NoAdsRock) {
    userData.isNoAD = true;
    // The bonus gems come once per record, however often the store reports it.
    if (userData.canAddPackageRock) {
      userData.canAddPackageRock = false;
      userData.Add_Rock(300);
    }
    PXNUtils::ActiveAutoIV(false);
    known = true;
  }
  if (!known) {
    pm::Log::Error("GameSet: the store reported a purchase of \"", ID,
                   "\", which the game does not sell; nothing granted");
    return;
  }
  SaveUserData();
  if (call) call();
}

// ---------------------------------------------------------------- adverts

void GameSet::PlayVideoAD(const std::string& key, Action call) {
  // The reward action travels with its own request: another advert asked
  // for meanwhile cannot take it over.
  PXNSDKManager::Instance().PlayRewardAd(
      key,
      [call = std::move(call)](bool state) {
        if (!state) return;
        GameSet::Instance().adTimer = 0;
        if (call) call();
      },
      [] { GameSet::Instance().ShowToastTerm(GameTerms::ADisNotReady); });
}

void GameSet::PlayInsertAD(const std::string& key) {
  if (userData.isNoAD) return;
  adTimer = 0;
  pm::Log::Info("播放插屏");
  if (auto* gm = GameManagerHooks::Current()) gm->DealTouchOn(false);
  PXNSDKManager::Instance().PlayInterstitialAd(key, nullptr, Orvo::OrvoSDKManager::IVType::IV1);
}

void GameSet::ShowToastTerm(const std::string& term) {
  auto* loc = pm::Services::Get().localization.get();
  std::string text = loc ? loc->Get(term) : term;
  if (auto* gm = GameManagerHooks::Current())
    gm->ShowToast(text);
  else
    pm::Log::Info("GameSet: toast \"", text, "\" (no scene controller to show it)");
}

// ---------------------------------------------------------------- helpers

void GameSet::Shake(AllShake kind) {
  if (!settings().shake) return;
  auto* haptics = pm::Services::Get().haptics.get();
  if (!haptics) return;
  switch (kind) {
    case AllShake::btn: haptics->Pulse(pm::HapticPulse::LightImpact); break;
    case AllShake::lit: haptics->Pulse(pm::HapticPulse::Selection); break;
    case AllShake::tips: haptics->Pulse(pm::HapticPulse::SoftImpact); break;
  }
}

std::string GameSet::DealTime(int64_t timeNum) {
  // A countdown past its end reads 00:00.
  if (timeNum < 0) timeNum = 0;
  // Minutes are taken from what is left after whole hours: 3725 gives h 1, m 125 / 60 = 2 and s 5,
  // read as 01:02:05, while 125 reads 02:05.
  long long h = timeNum / 3600, m = timeNum % 3600 / 60, s = timeNum % 60;
  // The largest 64-bit time has 16 hour digits, which fits together with the colons, minutes,
  // seconds and terminator.
  char buf[48];
  if (h <= 0)
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", m, s);
  else
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", h, m, s);
  return buf;
}

// A new Teach_ slot has to be added to this list by hand; one left out would keep its action, and
// whatever that captured, after the clean-up.
void GameSet::CleanAllTeachCall() {
  for (Action* slot :
       {&Teach_1_Call,        &Teach_2_Call,      &Teach_3_Call,       &Teach_5_Call,       &Teach_6_Call,
        &Teach_6_2_Call,      &Teach_7_Call,      &Teach_8_Call,       &Teach_8_2_Call,     &Teach_9_Call,
        &Teach_9_2_Call,      &Teach_10_Call,     &Teach_UpFarm,       &Teach_TakeOrange,   &Teach_PutOnOrange,
        &Teach_CheckenReady,  &Teach_TakeChicken, &Teach_PutOnChicken, &Teach_UnlockWorker, &Teach_UnlockWaiter,
        &Teach_UpgradePlayer, &Teach_TakeFreeCoin})
    *slot = nullptr;
}

// Stores positions in allLuckPrice, not the prizes themselves, so the slots depend on the order of
// that list in the asset.
void GameSet::ResetLuckData() {
  if (!matter) {
    pm::Log::Error("GameSet: no configuration asset; the wheel keeps its slots");
    return;
  }
  std::vector<int> cash, other;
  for (size_t i = 0; i < matter->allLuckPrice.size(); ++i)
    (matter->allLuckPrice[i].kind == AllLuckKind::Money ? cash : other).push_back(static_cast<int>(i));
  // Shuffled twice because a single pass leaves the first item last: with five cash prizes, the
  // first would never be among the two picked below.
  cash = RandomSortList(RandomSortList(cash));
  other = RandomSortList(RandomSortList(other));
  // Two cash prizes and four others; the asset check guarantees enough.
  std::vector<int> slots;
  for (size_t i = 0; i < 2 && i < cash.size(); ++i) slots.push_back(cash[i]);
  for (size_t i = 0; i < 4 && i < other.size(); ++i) slots.push_back(other[i]);
  userData.luckData.AllLuckIndex = RandomSortList(slots);
  SaveUserData();
}

void GameSet::RepairWornSkin() {
  UserData& u = userData;
  const SkinData* worn = u.FindSkin(u.nowUsingSkinID);
  if (worn && worn->isHave && matter->FindSkin(worn->id)) return;
  const char* why = worn && worn->isHave ? "not configured" : "not owned";
  // The first owned skin that is configured; the starting skin when none is.
  std::string to;
  for (const auto& s : u.allSkin)
    if (s.isHave && matter->FindSkin(s.id)) {
      to = s.id;
      break;
    }
  if (to.empty()) {
    to = "Skin_1";
    if (SkinData* first = u.FindSkin(to)) first->isHave = true;
  }
  pm::Log::Warning("GameSet: the worn skin \"", u.nowUsingSkinID, "\" is ", why, "; wearing ", to);
  u.nowUsingSkinID = to;
}

bool GameSet::SkinOfferDue(int64_t now, bool strict) const {
  int64_t end = userData.sellData.timer;
  return (strict ? now > end : now >= end) || end - now > kSkinOfferSeconds;
}

void GameSet::ResetSellSkinData() {
  userData.sellData = SellSkinData();
  userData.sellData.timer = NowSeconds() + kSkinOfferSeconds;
  if (!matter) return;
  std::vector<std::string> ad, rock;
  for (const auto& skin : matter->allSkin) {
    const SkinData* owned = userData.FindSkin(skin.id);
    if (owned && owned->isHave) continue;
    (skin.kind == SkinKind::ad ? ad : rock).push_back(skin.id);
  }
  ad = RandomSortList(ad);
  rock = RandomSortList(rock);
  auto& offer = userData.sellData.allSkinID;
  offer.reserve(SellSkinData::kOffered);
  if (!ad.empty()) offer.push_back(ad.front());
  for (size_t i = 0; i < 2 && i < rock.size(); ++i) offer.push_back(rock[i]);
}

namespace {
// The dishes whose prices the online parameter GoodsData sets, in its order.
constexpr AllGoodsKind kOnlineGoods[] = {AllGoodsKind::KFC,      AllGoodsKind::Sushi, AllGoodsKind::MilkTea,
                                         AllGoodsKind::Sandwich, AllGoodsKind::Beer,  AllGoodsKind::Juice,
                                         AllGoodsKind::Noodles};

// The comma is added only when the list already has text, so 5 and then 12 give "5,12".
void Append(std::string& list, int n) { list += (list.empty() ? "" : ",") + std::to_string(n); }
}  // namespace

void GameSet::SetOnlineDefaults() {
  std::string prices;
  for (const auto& m : matter->allMap) Append(prices, m.needCoin);
  PXNParams::SetDefault(PXNParamKey::NextLevelPay, prices);
}

std::shared_ptr<SheetDataRead> GameSet::GetData(const std::string& ID, const std::string& where,
                                                std::function<void(const nlohmann::json&)> call) {
  SheetServiceSettings s{AppID,       AppSecret,     GetTokenAPI, SheetRangeDataAPI, SheetToken_ColorMaster,
                         ID_AllColor, ID_map1_config};
  return std::make_shared<SheetDataRead>(std::move(s), ID, where, std::move(call));
}

// Changes the loaded configuration in memory. Values past the last listed dish are ignored, and a
// shorter list leaves the remaining dishes at their present price.
void GameSet::SetMatterGoodConfig(const std::vector<int>& allPrice) {
  if (!matter) return;
  for (size_t i = 0; i < allPrice.size() && i < std::size(kOnlineGoods); ++i) {
    ::AllGoods* entry = nullptr;
    for (auto& g : matter->AllGoods)
      if (g.kind == kOnlineGoods[i]) {
        entry = &g;
        break;
      }
    if (entry)
      entry->sellNum = allPrice[i];
    else
      pm::Log::Error("GameSet: no goods entry for ", EnumName(kOnlineGoods[i]), "; its online price is ignored");
  }
}
