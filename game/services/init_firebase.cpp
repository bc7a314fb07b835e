/*
 * Asks the analytics service whether it is usable and keeps the answer in a static flag, which
 * FirebaseLogger reads before sending an event.
 */
#include "game/services/init_firebase.hpp"

#include "game/foundation/extend_log.hpp"

namespace Valdrin::ThirdSDK {

using Logger::ExtendLog;

void InitFirebase::OnCreate() {
    PersistentSingleton::OnCreate();
    // Remembered for OnDestroyed, which resets the flag only for the owner.
    _owner = IsInstance();
}

void InitFirebase::OnFirstFrame() {
    ExtendLog::Log("On Init Firebase!");
    // The answer may come frames later; by then this component may be gone.
    Engine::Ref<InitFirebase> self(this);
    Engine::Analytics::Current().CheckDependencies([self](Engine::AnalyticsStatus status) {
        if (InitFirebase* alive = self.Get()) alive->OnDependencies(status);
    });
}

void InitFirebase::OnDependencies(Engine::AnalyticsStatus status) {
    dependencyStatus = status;
    if (status == Engine::AnalyticsStatus::Available) {
        _isFirebaseInitialized = true;
        ExtendLog::Log("Init Firebase successfully");
    } else {
        ExtendLog::LogError("Could not resolve all Firebase dependencies");
    }
}

void InitFirebase::OnDestroyed() {
    // The flag is static and would outlive this component, leaving the next instance switched on
    // before its own check has answered.
    if (_owner) _isFirebaseInitialized = false;
}

} // namespace Valdrin::ThirdSDK
