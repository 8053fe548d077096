#pragma once
// A value or the reason there is none: what every reader of outside bytes in
// the tools returns, so that the caller can name the problem to the user.
#include <string>
#include <utility>

namespace zelt::tools {

template <typename T>
struct Outcome {
    T value{};
    std::string problem;  // empty when `value` holds the answer

    bool ok() const { return problem.empty(); }

    static Outcome failure(std::string why) { return Outcome{T{}, std::move(why)}; }
};

}  // namespace zelt::tools
