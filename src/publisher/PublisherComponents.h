#pragma once

// The publisher layer's prefab components and its dump section:
// "advert": {"showing": null, "interstitial" or "rewarded", "placement":
// text or null, "shown": {"interstitial": n, "rewarded": n}} (this run).
void RegisterPublisherComponents();
