#pragma once

#include "engine/services/analytics.hpp"
#include "game/foundation/singleton.hpp"

namespace Valdrin::ThirdSDK {

// Stands in for the Firebase start-up: here it is the analytics start-up (Engine::Analytics).
// Starts the analytics service before its first frame and records whether it is usable. Once
// on, analytics stay on for the life of the instance; a failed check leaves them off until the
// game restarts.
class InitFirebase : public Utilities::PersistentSingleton<InitFirebase> {
public:
    // The service's answer; "unavailable for another reason" until it comes.
    Engine::AnalyticsStatus dependencyStatus = Engine::AnalyticsStatus::UnavailableOther;

    static bool IsFirebaseInitialized() { return _isFirebaseInitialized; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    void OnDependencies(Engine::AnalyticsStatus status);

    // Only the instance may switch analytics off again when it goes (the end of a test world);
    // a copy removing itself must not.
    bool _owner = false;
    static inline bool _isFirebaseInitialized = false;
};

} // namespace Valdrin::ThirdSDK
