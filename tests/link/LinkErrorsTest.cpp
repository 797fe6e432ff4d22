/*
 * Throws each link exception type, and the compatibility one, through a single pair of handlers to
 * pin down which handler takes it and that its text is empty.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <type_traits>

#include "link/CTX8.h"
#include "link/CompatibilityError.h"

namespace {

// The family adds only the cause to its standard base (its text stays empty),
// and a compatibility failure is not a link failure.
static_assert(sizeof(CTX8::ReadError) == sizeof(CTX8::ConnectionError));
// Equal sizes stand for "no fields of its own": a member added to CompatibilityError would
// normally stop the build here.
static_assert(sizeof(CompatibilityError) == sizeof(std::runtime_error));
static_assert(!std::is_base_of_v<CTX8::ConnectionError, CompatibilityError>);

// What a caller's handler list sees: the link handler, or only the general ones.
enum class Caught { ByConnectionError, ByRuntimeError };

// The ConnectionError handler must stay first, since the first matching handler wins; an exception
// outside both types passes through to the caller.
Caught Classify(const std::function<void()>& thrower, std::string* what) {
    try {
        thrower();
    } catch (const CTX8::ConnectionError& e) {
        *what = e.what();
        return Caught::ByConnectionError;
    } catch (const std::runtime_error& e) {
        *what = e.what();
        return Caught::ByRuntimeError;
    }
    // Reached only when `thrower` returns normally; `*what` is then left as the caller set it.
    ADD_FAILURE() << "nothing thrown";
    return Caught::ByRuntimeError;
}

TEST(LinkErrors, HandlersTakeTheFamilyByTypeAndAllCarryNoText) {
    struct Case {
        const char* name;
        std::function<void()> thrower;
        Caught expected;
    };
    const Case cases[] = {
        {"InitializeError", [] { throw CTX8::InitializeError(); }, Caught::ByConnectionError},
        {"OpenError", [] { throw CTX8::OpenError(); }, Caught::ByConnectionError},
        {"OpenError with a cause", [] { throw CTX8::OpenError({LinkCause::Kind::OpenRefused, "FT_Open", 3}); },
         Caught::ByConnectionError},
        {"ReadError", [] { throw CTX8::ReadError(); }, Caught::ByConnectionError},
        {"WriteError", [] { throw CTX8::WriteError(); }, Caught::ByConnectionError},
        {"ConnectionError", [] { throw CTX8::ConnectionError(""); }, Caught::ByConnectionError},
        {"CompatibilityError", [] { throw CompatibilityError(""); }, Caught::ByRuntimeError},
    };
    for (const Case& c : cases) {
        // Starts non-empty so that the check for "" proves a handler wrote the text.
        std::string what = "not set";
        EXPECT_EQ(Classify(c.thrower, &what), c.expected) << c.name;
        EXPECT_EQ(what, "") << c.name;
        // Runs the thrower a second time, now against the widest standard handler.
        EXPECT_THROW(c.thrower(), std::exception) << c.name;
    }
}

}  // namespace
