#pragma once

// Registers the farm stations and their producers as prefab component types.
void RegisterFarmComponents();
