#pragma once

namespace embedding { class Engine; }

namespace host {

// Registers the seventeen plug-ins with the engine, in their fixed order.
void RegisterAllPlugins(embedding::Engine* engine);

}  // namespace host
