#pragma once

// The message a step fails with, for a test that compares it: none where the step succeeds.

#include <QString>

#include "Failure.h"

#include <functional>
#include <optional>

namespace Testing {

inline std::optional<QString> failureOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const Geometry::Failure &failure) {
        return failure.message();
    }
    return std::nullopt;
}

} // namespace Testing
