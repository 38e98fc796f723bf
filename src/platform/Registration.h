#pragma once

namespace pm {
// Registers every engine component type that prefabs may name.
void RegisterPlatformComponents();
}  // namespace pm
