/*
 * Replaces the global operator new and delete forms and the runtime's static-initialisation guard.
 * Each call adds one to a shared counter while the calling thread holds an AllocationGuard, then
 * does the work with malloc, aligned_alloc, free or the runtime's own guard function. A guard
 * raises a thread-local depth and records the counter at construction, and getCount returns the
 * counter less that start. The counter is global, so another thread holding its own guard over the
 * same span also adds to the result.
 */
#include "AllocationGuard.h"

#include <atomic>
#include <cstdlib>
#include <cxxabi.h>
#include <dlfcn.h>
#include <new>

namespace
{
// A depth rather than a flag lets guards nest, and because it is per thread, calls on threads
// without a guard never count.
thread_local int guardDepth = 0;
std::atomic<int> guardedCount { 0 };

void noteHeapUse() noexcept
{
    if (guardDepth > 0)
        guardedCount.fetch_add (1, std::memory_order_relaxed);
}

using GuardAcquire = int (*) (__cxxabiv1::__guard*);
// Looked up on first use and cached; threads that race both look it up and store the same address.
std::atomic<GuardAcquire> runtimeGuardAcquire { nullptr };

void* allocate (std::size_t size) noexcept
{
    noteHeapUse();
    // malloc (0) may return null, which the throwing forms would report as bad_alloc; asking for
    // one byte avoids that.
    return std::malloc (size == 0 ? 1 : size);
}

void* allocateAligned (std::size_t size, std::align_val_t alignment) noexcept
{
    noteHeapUse();
    const auto align = static_cast<std::size_t> (alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    return std::aligned_alloc (align, ((size == 0 ? 1 : size) + align - 1) / align * align);
}

void* allocateOrThrow (void* memory)
{
    if (memory == nullptr)
        throw std::bad_alloc();

    return memory;
}

void release (void* memory) noexcept
{
    // Deleting null is a no-op and is not counted.
    if (memory != nullptr)
        noteHeapUse();

    std::free (memory);
}
} // namespace

namespace vantles::test
{
AllocationGuard::AllocationGuard() noexcept
    : countAtStart (guardedCount.load())
{
    ++guardDepth;
}

AllocationGuard::~AllocationGuard()
{
    --guardDepth;
}

int AllocationGuard::getCount() const noexcept
{
    return guardedCount.load() - countAtStart;
}
} // namespace vantles::test

// Every form of the global allocation functions, so that nothing slips past the count.
void* operator new (std::size_t size) { return allocateOrThrow (allocate (size)); }
void* operator new[] (std::size_t size) { return allocateOrThrow (allocate (size)); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateOrThrow (allocateAligned (size, alignment)); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateOrThrow (allocateAligned (size, alignment)); }
void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocateAligned (size, alignment); }

// Sized, aligned and nothrow deletes all go to release; memory from aligned_alloc is freed with
// free, as the C library allows.
void operator delete (void* memory) noexcept { release (memory); }
void operator delete[] (void* memory) noexcept { release (memory); }
void operator delete (void* memory, std::size_t) noexcept { release (memory); }
void operator delete[] (void* memory, std::size_t) noexcept { release (memory); }
void operator delete (void* memory, const std::nothrow_t&) noexcept { release (memory); }
void operator delete[] (void* memory, const std::nothrow_t&) noexcept { release (memory); }
void operator delete (void* memory, std::align_val_t) noexcept { release (memory); }
void operator delete[] (void* memory, std::align_val_t) noexcept { release (memory); }
void operator delete (void* memory, std::size_t, std::align_val_t) noexcept { release (memory); }
void operator delete[] (void* memory, std::size_t, std::align_val_t) noexcept { release (memory); }
void operator delete (void* memory, std::align_val_t, const std::nothrow_t&) noexcept { release (memory); }
void operator delete[] (void* memory, std::align_val_t, const std::nothrow_t&) noexcept { release (memory); }

// The runtime calls this only for a function-local static that is not yet initialised: its first use, which takes a
// lock and runs the initialiser, counts like an allocation. The runtime's own function does the work.
namespace __cxxabiv1
{
extern "C" int __cxa_guard_acquire (__guard* guard)
{
    noteHeapUse();
    auto acquire = runtimeGuardAcquire.load();

    if (acquire == nullptr)
    {
        // RTLD_NEXT finds the definition after this binary's, which is the runtime's own function.
        acquire = reinterpret_cast<GuardAcquire> (dlsym (RTLD_NEXT, "__cxa_guard_acquire"));
        runtimeGuardAcquire.store (acquire);
    }

    return acquire (guard);
}
} // namespace __cxxabiv1
