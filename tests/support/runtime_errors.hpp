#pragma once
// Checking that an operation ends the run as it must: with the runtime error
// of the right number, naming the right file.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/runtime_error.hpp"

namespace vartomel::testing {

// Runs body and expects the runtime error `number` naming `file`: the whole
// name, or a path that ends in "/" + file. When detail is given, the error's
// message must contain it too.
template <typename Body>
void ExpectRuntimeError(int number, std::string_view file, Body&& body,
                        std::string_view detail = {}) {
    try {
        body();
        ADD_FAILURE() << "no runtime error; expected " << number << " naming " << file;
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.Number(), number) << error.what();
        const std::string& named = error.File();
        const std::string ending = "/" + std::string(file);
        EXPECT_TRUE(named == file || named.ends_with(ending))
            << "names " << named << " instead of " << file << ": " << error.what();
        if (!detail.empty()) {
            EXPECT_NE(std::string(error.what()).find(detail), std::string::npos) << error.what();
        }
    }
}

}  // namespace vartomel::testing
