#pragma once

#include <functional>

namespace Valdrin::Testing {

// Checks that `act` changes the bound save all at once: it runs in a child process on an on-disk
// copy of the save as it stands, once killed right after each of its writes in turn and once to
// its end. After every kill the save must read exactly as before the act, and after the end as
// the act leaves it: neither half an exchange nor one given twice. Returns the writes the act
// made (a test of an exchange expects more than one).
int ExpectAllOrNothing(const std::function<void()>& act);

} // namespace Valdrin::Testing
