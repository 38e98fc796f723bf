/*
 * Lets a script play the part of the world outside the game: the buyer at the test store's sheet
 * and the system that moves the app in and out of the foreground. Both commands act at once on
 * process-wide services and leave the Runner and the ticker unused. A word they don't know, or an
 * answer nobody is waiting for, comes back as error text.
 */
#include "headless/ServiceCommands.h"

#include "headless/Script.h"
#include "platform/services/AppFocus.h"
#include "platform/services/Services.h"

namespace panmire {

void RegisterServiceCommands() {
  ScriptCommands::Register("store",
                           {1, 2,
                            [](const std::vector<std::string>& a, Runner&, ScriptCommand::Ticker&) -> std::string {
                              // Null when another kind of store is in place; the command then
                              // fails before reading its words.
                              pm::StandInStore* store = pm::Services::standInStore();
                              if (!store) return "the store here is not the test one";
                              const std::string& what = a[0];
                              if (what == "complete") {
                                // The second word is optional: `store complete` approves, as does
                                // `store complete approve`. The check below stops a misspelt word
                                // from counting as a decline.
                                bool approve = a.size() < 2 || a[1] == "approve";
                                if (a.size() == 2 && a[1] != "approve" && a[1] != "decline")
                                  return "complete expects approve or decline, got \"" + a[1] + "\"";
                                return store->Complete(approve) ? "" : "no purchase waits for approval";
                              }
                              if (a.size() > 1) return what + " takes no argument";
                              // A member pointer lets the three sheet answers share one call and
                              // one failure message below.
                              bool (pm::StandInStore::*act)() = nullptr;
                              if (what == "approve")
                                act = &pm::StandInStore::Approve;
                              else if (what == "decline")
                                act = &pm::StandInStore::Decline;
                              else if (what == "pending")
                                act = &pm::StandInStore::Pending;
                              else
                                return "expects approve, decline, pending or complete, got \"" + what + "\"";
                              return (store->*act)() ? "" : "no purchase is on the test store's sheet";
                            },
                            "store approve|decline|pending|complete [approve|decline]",
                            "answer the test store's sheet, or settle the oldest purchase waiting for approval"});
  ScriptCommands::Register("focus",
                           {1, 1,
                            [](const std::vector<std::string>& a, Runner&, ScriptCommand::Ticker&) -> std::string {
                              if (a[0] != "lost" && a[0] != "back") return "expects lost or back, got \"" + a[0] + "\"";
                              // The check above leaves only two words, so anything that isn't
                              // "back" here is "lost".
                              pm::AppFocus::Set(a[0] == "back");
                              return "";
                            },
                            "focus lost|back",
                            "the game leaves the foreground (page hidden, window "
                            "unfocused) or comes back"});
}

}  // namespace panmire
