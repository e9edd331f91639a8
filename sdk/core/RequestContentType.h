#pragma once

namespace orq {

// Only switches the login and event-batch paths; bodies are JSON either way.
enum class RequestContentType : int { Json = 0, MessagePack = 1 };

}  // namespace orq
