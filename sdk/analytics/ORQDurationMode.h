#pragma once

namespace orq {

// MultipleKey: keys run side by side. SingleKey: starting a key forgets the others.
enum class ORQDurationMode : int { MultipleKey = 1, SingleKey = 2 };

}  // namespace orq
