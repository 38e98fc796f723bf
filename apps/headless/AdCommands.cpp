/*
 * Registers the script command that ends the test advert on screen in one of three ways, answering
 * an empty string on success and a reason otherwise.
 */
#include "headless/AdCommands.h"

#include "headless/Script.h"
#include "platform/services/Services.h"

namespace panmire {

void RegisterAdCommands() {
  ScriptCommands::Register(
      "ad", {1, 1,
             [](const std::vector<std::string>& a, Runner&, ScriptCommand::Ticker&) -> std::string {
               pm::StandInAdNetwork* ads = pm::Services::standInAds();
               if (!ads) return "the advert network here is not the test one";
               // The word picks a member function first and the call comes after, so an unknown
               // word is reported even with no advert showing, and the three actions share one
               // check of the result.
               bool (pm::StandInAdNetwork::*act)() = nullptr;
               if (a[0] == "finish")
                 act = &pm::StandInAdNetwork::Finish;
               else if (a[0] == "skip")
                 act = &pm::StandInAdNetwork::Close;
               else if (a[0] == "fail")
                 act = &pm::StandInAdNetwork::FailPlaying;
               else
                 return "expects finish, skip or fail, got \"" + a[0] + "\"";
               if (!(ads->*act)()) return "no advert on screen";
               return "";
             },
             "ad finish|skip|fail",
             "the test advert on screen: watched to the end (a rewarded one pays), closed early, or failing"});
}

}  // namespace panmire
