#pragma once

namespace Engine {

// The social network SDK: the game only starts it. The program may install another
// implementation with Use(); the local one only remembers that it was started.
class SocialSdk {
public:
    virtual ~SocialSdk() = default;

    virtual void Init() = 0;
    virtual bool IsInitialized() const = 0;

    static SocialSdk& Current();
    // Null goes back to the local one. The caller keeps ownership and must unbind before the
    // object goes.
    static void Use(SocialSdk* sdk);
};

class LocalSocialSdk : public SocialSdk {
public:
    void Init() override { ++Starts; }
    bool IsInitialized() const override { return Starts > 0; }

    int Starts = 0;
};

} // namespace Engine
