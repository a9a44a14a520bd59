#pragma once

namespace vantles::test
{
/** Counts heap allocations and releases made on this thread while it lives; the test binary's global
    operator new and delete report to it. */
class AllocationGuard
{
public:
    AllocationGuard() noexcept;
    ~AllocationGuard();

    AllocationGuard (const AllocationGuard&) = delete;
    AllocationGuard& operator= (const AllocationGuard&) = delete;

    /** Allocations and releases seen since construction. */
    int getCount() const noexcept;

private:
    int countAtStart = 0;
};
} // namespace vantles::test
