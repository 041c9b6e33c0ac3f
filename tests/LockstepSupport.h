#pragma once

// What the lockstep tests of both networks share: running a step one way or
// the other, catching its failure, and putting the fast path on the
// instruction set a test is given.

#include "network/FastKernels.h"
#include "network/FastNet.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <exception>
#include <string>
#include <typeinfo>

namespace lockstep {

inline std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// action(outcome) by the fast path or by the reference; a failure is kept in
// outcome.failure as its class and message, so that two ways can be compared.
template <typename Outcome, typename Action>
Outcome RunWay(bool fast, Action action)
{
    FastNet::SetEnabled(fast);
    Outcome outcome;
    try {
        action(outcome);
    } catch (const std::exception &e) {
        outcome.failure = std::string(typeid(e).name()) + ": " + e.what();
    }
    FastNet::SetEnabled(true);
    return outcome;
}

// A test over (instruction set, scenario): skipped where the processor lacks
// the set, which is put back to the best one afterwards.
template <typename Scenario>
class IsaTest : public testing::TestWithParam<std::tuple<fastkernels::Isa, Scenario>> {
protected:
    void SetUp() override
    {
        const fastkernels::Isa isa = std::get<0>(this->GetParam());
        if (fastkernels::SetActiveIsa(isa) != isa)
            GTEST_SKIP() << "this processor lacks " << fastkernels::IsaName(isa);
    }
    void TearDown() override { fastkernels::SetActiveIsa(fastkernels::SupportedIsa()); }
    const Scenario &TheScenario() const { return std::get<1>(this->GetParam()); }
    // The other instruction sets repeat a shorter run of the same steps.
    bool OnTheBestIsa() const { return std::get<0>(this->GetParam()) == fastkernels::SupportedIsa(); }
};

} // namespace lockstep
