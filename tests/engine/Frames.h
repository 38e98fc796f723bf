#pragma once

// One frame at 60 frames a second: the step the engine tests advance by.
inline constexpr float kFrame = 1.0f / 60.0f;
