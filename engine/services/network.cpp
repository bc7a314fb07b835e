/*
 * Holds the installed network object, with a static online one standing in for null.
 */
#include "engine/services/network.hpp"

namespace Engine {

namespace {
LocalNetwork s_online;
Network* s_current = &s_online;
} // namespace

Network& Network::Current() { return *s_current; }

void Network::Use(Network* network) { s_current = network ? network : &s_online; }

} // namespace Engine
