#pragma once

namespace Engine {

// Whether the device can reach the network. The program installs one implementation with
// Use(); until it does the device counts as online.
class Network {
public:
    virtual ~Network() = default;
    virtual bool IsReachable() const = 0;

    static Network& Current();
    // Null goes back to the default. The caller keeps ownership and must unbind before the
    // object goes.
    static void Use(Network* network);
};

// The desktop build has no radio to ask: online unless the player said otherwise (--offline),
// so the offline paths can be tried by hand.
class LocalNetwork : public Network {
public:
    explicit LocalNetwork(bool offline = false) : _offline(offline) {}
    bool IsReachable() const override { return !_offline; }

private:
    bool _offline;
};

// For tests: reachable or not as set, at any moment.
class ScriptedNetwork : public Network {
public:
    bool Reachable = true;
    bool IsReachable() const override { return Reachable; }
};

} // namespace Engine
