#pragma once

namespace panmire {

// `ad finish|skip|fail`: acts on the test advert on screen, as its viewer would.
void RegisterAdCommands();

}  // namespace panmire
