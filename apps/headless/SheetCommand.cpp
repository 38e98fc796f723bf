/*
 * Reads a range of a sheet through the game's own data reader and reports the rows as a dump line.
 * The read needs a component to run on, so a temporary node is created for it, and the ticker
 * holds the script until the read ends.
 */
#include "headless/SheetCommand.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "core/GameSet.h"
#include "core/SheetDataRead.h"
#include "headless/Runner.h"
#include "headless/Script.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"

namespace panmire {

namespace {
std::string Sheet(const std::vector<std::string>& a, Runner& r, ScriptCommand::Ticker& ticker) {
  pm::Node* node = r.engine().activeScene().CreateNode("SheetReader");
  pm::Component* driver = node->AddComponent<pm::Component>();
  // Shared by the callback and the ticker, which both outlive this function. It stays null if no
  // data is delivered.
  auto rows = std::make_shared<nlohmann::json>(nullptr);
  auto read = GameSet::Instance().GetData(a[0], a[1], [rows](const nlohmann::json& got) { *rows = got; });
  if (!read->Start(driver)) return "the sheet reader could not start";
  // Copies the arguments, and holds the driver by handle so its destruction can be noticed.
  ticker = [&r, read, rows, id = a[0], range = a[1], driver = pm::Handle<pm::Component>::From(driver)]() {
    // A scene load takes the driver, and the read, with it.
    if (!read->done() && driver) return true;
    r.WriteDump("sheet", [&](nlohmann::json& j) { j["sheet"] = {{"id", id}, {"range", range}, {"rows", *rows}}; });
    if (pm::Component* d = driver.get()) pm::Destroy(d->node());
    return false;
  };
  return "";
}
}  // namespace

void RegisterSheetCommand() {
  ScriptCommands::Register("sheet",
                           {2, 2, Sheet, "sheet ID RANGE",
                            "read RANGE of sheet ID from the spreadsheet service; a dump line shows the rows"});
}

}  // namespace panmire
