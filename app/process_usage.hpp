#pragma once

namespace Valdrin::App {

// What this process has used so far, for reports that must stay honest on a busy machine: the
// processor time it was given (all its threads) and the memory it holds now.
double ProcessCpuSeconds();
// Resident memory in bytes, or a negative number where the system does not tell.
double ResidentBytes();

} // namespace Valdrin::App
