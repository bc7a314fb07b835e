#pragma once

namespace Engine {
class World;
}

namespace Valdrin::Content {

// The solid ground ("Environment"), the four screen-edge walls and the dead zone below.
void PlaceArenaBounds(Engine::World& w);

} // namespace Valdrin::Content
