#pragma once
// How both programs end on a failure: a runtime error prints its message and
// exits with its number, an allocation failure is runtime error 203, and
// anything else prints its message and exits with 1. The body runs inside, so
// the objects it owns (the terminal among them) are gone before the message.

#include <cstdio>
#include <exception>
#include <new>

#include "platform/runtime_error.hpp"

namespace vartomel {

template <typename Body>
int RunReportingFailures(const char* program, Body&& body) {
    try {
        return body();
    } catch (const RuntimeError& error) {
        std::fprintf(stderr, "%s: %s\n", program, error.what());
        return error.Number();
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: runtime error %d (%s) in allocate\n", program, kHeapOverflow,
                     RuntimeErrorName(kHeapOverflow));
        return kHeapOverflow;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", program, error.what());
        return 1;
    }
}

}  // namespace vartomel
