/*
 * Passes a task error nobody observed to the engine's exception reporter.
 */
#include "platform/engine/Task.h"

#include "platform/engine/Engine.h"

namespace plat::detail {

void ReportUnobservedTaskError(std::exception_ptr e) { Engine::Get().ReportException(e, "unobserved task"); }

}  // namespace plat::detail
