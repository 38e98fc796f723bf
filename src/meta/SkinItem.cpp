/*
 * Shows one skin as owned, for sale for gems or earned by adverts, and wires the matching button.
 * SetState rebuilds the item from the configuration and the user's record; a purchase or a watched
 * advert changes the record and then calls the panel's SetUIState to redraw.
 */
#include "meta/SkinItem.h"

#include "core/AudioManager.h"
#include "core/GameSet.h"
#include "core/GameTerms.h"
#include "core/NodeDisplay.h"
#include "meta/SkinNode.h"
#include "meta/SkinUI.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void SkinItem::SetState(int index, const std::string& id, SkinUI& panel) {
  NodeDisplay::Show(buyByRock.get(), false);
  NodeDisplay::Show(buyByAD.get(), false);
  NodeDisplay::Show(isHaveNode.get(), false);
  // SetState can run again on the same item, so old handlers go first; otherwise one click would
  // run several, some for an earlier skin.
  for (auto* b : {buyByRockBtn.get(), buyByADBtn.get()})
    if (b) b->onClick.Clear();
  if (SkinNode* spots = panel.skinNode()) spots->SetShowSkinState(index, id);
  GameSet& g = GameSet::Instance();
  const SkinConfig* config = g.matter ? g.matter->FindSkin(id) : nullptr;
  const SkinData* data = g.userData.FindSkin(id);
  // An unknown skin leaves all three states hidden and the buttons without handlers.
  if (!config || !data) return;
  if (data->isHave) {
    NodeDisplay::Show(isHaveNode.get(), true);
    return;
  }
  auto me = pm::Handle<SkinUI>::From(&panel);
  if (config->kind == SkinKind::rock) {
    NodeDisplay::Show(buyByRock.get(), true);
    NodeDisplay::SetText(priceLab.get(), std::to_string(config->value));
    if (pm::Button* b = buyByRockBtn.get())
      b->onClick.Add([me, id] {
        AudioManager::Play(&Matter::BtnAudio);
        GameSet& game = GameSet::Instance();
        // Looked up again by id at the click, so no pointer from the time of drawing is kept.
        const SkinConfig* skin = game.matter ? game.matter->FindSkin(id) : nullptr;
        SkinData* owned = game.userData.FindSkin(id);
        if (!skin || !owned) return;
        if (!game.userData.Buyable_Rock(skin->value)) {
          game.ShowToastTerm(GameTerms::NoRock);
          return;
        }
        // Set before the payment because Pay_Rock saves, so ownership and the gems spent are
        // stored together.
        owned->isHave = true;
        game.Pay_Rock(skin->value);  // saves
        if (SkinUI* p = me.get()) p->SetUIState();
        game.ShowToastTerm(GameTerms::buySuccess);
      });
    return;
  }
  NodeDisplay::Show(buyByAD.get(), true);
  // Adverts watched out of those needed, such as "2/5".
  NodeDisplay::SetText(adLab.get(), std::to_string(data->adNum) + "/" + std::to_string(config->value));
  if (pm::Button* b = buyByADBtn.get())
    b->onClick.Add([me, id] {
      AudioManager::Play(&Matter::BtnAudio);
      GameSet::Instance().PlayVideoAD(kPlacement, [me, id] {
        GameSet& game = GameSet::Instance();
        SkinData* owned = game.userData.FindSkin(id);
        if (!owned) return;
        ++owned->adNum;
        game.ShowToastTerm(GameTerms::lookSuccess);
        // The panel may be gone when the advert ends; the view is counted and saved all the same.
        if (SkinUI* p = me.get()) p->SetUIState();
        game.SaveUserData();
      });
    });
}

void SkinItem::Deserialize(pm::PrefabReader& r) {
  r.NodeRef("buyByRock", buyByRock);
  r.NodeRef("isHaveNode", isHaveNode);
  r.NodeRef("buyByAD", buyByAD);
  r.Ref("priceLab", priceLab);
  r.Ref("adLab", adLab);
  r.Ref("buyByRockBtn", buyByRockBtn);
  r.Ref("buyByADBtn", buyByADBtn);
  r.Ref("view", view);
}
