/*
 * Keeps the link in use and a count of its changes, both atomic.
 */
#include "link/Link.h"

#include <atomic>

#include "link/CTX8.h"

namespace {
// Read by the S.BUS timer's thread too.
constinit std::atomic<ComDevice*> g_link{&g_adapter};
}  // namespace

ComDevice& TheLink() { return *g_link.load(std::memory_order_acquire); }

// Release pairs with the acquire in TheLink: a thread that sees the new pointer also sees earlier
// writes.
void UseLink(ComDevice& link) { g_link.store(&link, std::memory_order_release); }

namespace {
std::atomic<unsigned long> g_generation{0};
}  // namespace

unsigned long LinkGeneration() { return g_generation.load(); }
void NoteLinkChange() { g_generation.fetch_add(1); }
