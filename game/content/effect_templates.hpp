#pragma once

namespace Valdrin::Manager {
class Factory;
}

namespace Valdrin::Content {

// Gives the factory its particle effects and floating tags.
void AuthorEffects(Manager::Factory& factory);

} // namespace Valdrin::Content
