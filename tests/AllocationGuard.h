#pragma once

namespace vantles::test
{
/** Counts heap allocations and releases, and first uses of function-local statics (a lock and an initialiser),
    made on this thread while it lives; the test binary's global operator new and delete and the runtime's static
    initialisation guard report to it. */
class AllocationGuard
{
public:
    AllocationGuard() noexcept;
    ~AllocationGuard();

    AllocationGuard (const AllocationGuard&) = delete;
    AllocationGuard& operator= (const AllocationGuard&) = delete;

    /** Allocations, releases and static initialisations seen since construction. */
    int getCount() const noexcept;

private:
    int countAtStart = 0;
};
} // namespace vantles::test
