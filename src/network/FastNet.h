#pragma once

#include "network/FastKernels.h"
#include "network/Neuron.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <type_traits>

// The pixel network's neurons as TNet owns them: neuron i at place i - 1.
using TNeurons = std::array<std::unique_ptr<TNeuron>, TNeuron::Size>;

// What the fast path knows of each neuron of one pixel network, kept by the
// network beside its neurons: the value presented on its inputs, its rate
// and whether that suits the fast path, whether its weights are all finite,
// bounds on its weights and on its weighted sum, and its weights as a palette
// when they allow. The fast path defers writes to the neurons: presenting a
// value only notes it, and teaching a row kept as a palette changes only the
// palette. The neuron itself takes them when the network settles it, which it
// does before TNeuron computes with it or anyone reads it whole; a neuron
// about to change outside the fast path is settled and then forgotten, and
// looked at afresh when the fast path next uses it.
class FastNetState {
public:
    // The most distinct weights a row kept as a palette has.
    static constexpr int PaletteSize = 16;

    // Gives neuron i (1..1024) the inputs presented to it and the weights
    // taught to it, if it lacks them.
    void Settle(int i, TNeuron &neuron)
    {
        if (pending_[i - 1])
            SettleInputs(i, neuron);
        if (stale_[i - 1])
            SettleWeights(i, neuron);
    }
    // Settles neuron i, which is about to change in any way.
    void Release(int i, TNeuron &neuron)
    {
        Settle(i, neuron);
        Forget(i);
    }
    // Neuron i was replaced by another.
    void Replace(int i)
    {
        pending_[i - 1] = false;
        stale_[i - 1] = false;
        Forget(i);
    }
    // Weight j (1..1024) of neuron i as taught: from the palette while the
    // neuron's own weights lag behind it, from the neuron otherwise.
    double Weight(int i, int j, const TNeuron &neuron) const
    {
        if (stale_[i - 1])
            return palettes_->values[i - 1][palettes_->index[i - 1][j - 1]];
        return neuron.GetWeight(j);
    }

private:
    friend class FastNet;
    void SettleInputs(int i, TNeuron &neuron);
    void SettleWeights(int i, TNeuron &neuron);
    void Forget(int i)
    {
        known_[i - 1] = false;
        summed_[i - 1] = false;
        exact_[i - 1] = false;
        paletteSize_[i - 1] = 0;
    }

    // Invariants: pending_ implies known_; stale_ implies known_ and a
    // palette; summed_ holds only while the weights are those the sums were
    // taken of.
    std::array<bool, TNeuron::Size> known_{};
    std::array<bool, TNeuron::Size> pending_{};
    // The neuron's own weights lag behind its palette, which holds the
    // weights taught to it: teaching changes only the palette.
    std::array<bool, TNeuron::Size> stale_{};
    std::array<bool, TNeuron::Size> finite_{};
    // Every weight lies in [low_, high_] while finite_.
    std::array<double, TNeuron::Size> low_{};
    std::array<double, TNeuron::Size> high_{};
    // A bound on the magnitude of every weight of neuron k + 1.
    double LargestWeight(int k) const { return std::max(-low_[k], high_[k]); }
    std::array<double, TNeuron::Size> rate_{};
    std::array<bool, TNeuron::Size> rateOk_{};
    std::array<double, TNeuron::Size> input_{};
    // A row of at most PaletteSize distinct weights, as every row of a new
    // or loaded network is and stays while teaching moves equal weights
    // alike, is also kept as a palette and an index per weight: weight i has
    // the bits of values[index[i]]. Only while paletteSize_ is not 0.
    struct Palettes {
        std::array<std::array<double, PaletteSize>, TNeuron::Size> values;
        std::array<std::array<std::uint8_t, TNeuron::Size>, TNeuron::Size> index;
    };
    std::unique_ptr<Palettes> palettes_;
    std::array<std::uint8_t, TNeuron::Size> paletteSize_{};
    // Every value of the palette is a multiple of 2^gridExponent_.
    std::array<int, TNeuron::Size> gridExponent_{};
    std::array<bool, TNeuron::Size> summed_{};
    std::array<double, TNeuron::Size> roughSum_{};
    std::array<double, TNeuron::Size> roughAbsSum_{};
    // The running sum of the weights, TNeuron's sum when the inputs are 1.0,
    // as last formed; only while exact_, which holds as long as not one
    // weight has changed since. A neuron taught near its target often keeps
    // its weights, and then its sum, from one sample to the next.
    std::array<bool, TNeuron::Size> exact_{};
    std::array<double, TNeuron::Size> exactSum_{};
};

// Teaching and recognition over a whole pixel network, bit for bit as TNeuron
// does them neuron by neuron: the same weights, outputs, answers and failures,
// and the same state left behind by a failure. Neurons whose inputs are 0.0 are
// settled without arithmetic; those whose inputs are 1.0 go through the vector
// kernels; any neuron that could fault, and any other neuron, goes through
// TNeuron itself, in neuron order. Every operation works on the network's own
// storage, its neurons and what is known of them, which the network passes in.
class FastNet {
public:
    // Whether the network operations take the fast path; tests and the
    // benchmark turn it off to run the neuron-by-neuron reference.
    static bool Enabled() { return enabled_; }
    static void SetEnabled(bool on) { enabled_ = on; }

    // Presents values[k - 1] on every input of neuron k for k = 1 to count;
    // see FastNetState.
    static void Present(const TNeurons &neurons, FastNetState &state, const double *values, int count);
    // Neuron k is taught targets[k - 1] for k = 1 to 1024, as by TNeuron::Teach
    // in ascending order, stopping at the first failure.
    static void Teach(const TNeurons &neurons, FastNetState &state, const double *targets);
    // The neuron with the greatest output, the lowest index on a tie, as by
    // comparing every TNeuron::Output in ascending order; 0 when some neuron
    // could fault or is of another kind, and only that comparison can tell.
    static int Winner(const TNeurons &neurons, FastNetState &state);
    // outputs[i - 1] := the output of neuron i for i = 1 to count, failing as
    // the first failing TNeuron::Output in ascending order would.
    static void Outputs(const TNeurons &neurons, FastNetState &state, double *outputs, int count);

    // TNeuron::Sigmoid(x) to the bit, most of the time without its costly
    // extended exponential.
    static double Sigmoid(double x);
    // out[k] := Sigmoid(x[k]) for k < count.
    static void Sigmoids(const double *x, double *out, int count);
    // Bounds on TNeuron::Sigmoid(x), whatever its last-bit errors.
    static double SigmoidBelow(double x);
    static double SigmoidAbove(double x);
    // TNeuron::Sigmoid cannot fault from here up (e^-x stays within the
    // extended range), and is exactly 1.0 from SigmoidOne up.
    static constexpr double SigmoidSafe = -11356.0;
    static constexpr double SigmoidOne = 38.0;

    // The winner by bounds, shared by the fast paths of both networks: rough
    // sums bound every output, and only the neurons that might reach the
    // greatest output need their exact sum. An output proven lower can
    // neither win nor tie, so passing its neuron over changes no answer.

    // A neuron beside the bounded ones whose sum and output are known
    // exactly, as the pixel network's white neurons are; index 0 for none.
    struct Rival {
        int index = 0;
        double sum = -HUGE_VAL;
        double output = -1.0;
    };
    // Bounds on the exact sum of a row from its rough sum and the sum of its
    // magnitudes (see fastkernels::RoughSums); false when a weight may not be
    // finite.
    static bool RoughBounds(double sum, double absSum, double &low, double &high)
    {
        if (!(absSum <= 1e300))
            return false;
        const double slack = fastkernels::RoughSlack(absSum);
        low = sum - slack;
        high = sum + slack;
        return true;
    }
    // The neuron with the greatest output among rival and the neurons
    // index[k], ascending, whose sums lie within [low[k], high[k]] for
    // k < count (at most 1024); the lowest index on a tie, as comparing every
    // output in ascending order gives it. exactSums(places, n, sums) gives
    // sums[j], the exact sum of neuron index[places[j]], for the n places
    // asked for. 0 when a bound lies where the bounds on the sigmoid are not
    // meant for, and only the outputs themselves can tell.
    template <typename ExactSums>
    static int BoundedWinner(const int *index, const double *low, const double *high, int count, const Rival &rival,
                             ExactSums &&exactSums)
    {
        const auto call = [](void *context, const int *places, int n, double *sums) {
            (*static_cast<std::remove_reference_t<ExactSums> *>(context))(places, n, sums);
        };
        return BoundedWinner(index, low, high, count, rival, call, &exactSums);
    }

private:
    static inline bool enabled_ = true;

    using SumsCallback = void (*)(void *context, const int *places, int n, double *sums);
    static int BoundedWinner(const int *index, const double *low, const double *high, int count, const Rival &rival,
                             SumsCallback exactSums, void *context);

    // The storage an operation works on.
    struct Net {
        const TNeurons &neurons;
        FastNetState &state;
        TNeuron &Neuron(int i) const { return *neurons[i - 1]; }
    };
    enum class Kind { White, Ink, Other };
    static Kind Look(const Net &net, int i);
    // Notes in the state what Look needs of neuron i, which the fast path has
    // not seen since it last changed: its input, its rate, the range of its
    // weights and their palette.
    static void Inspect(const Net &net, int i);
    static int TeachFrom(const Net &net, const double *targets, int from);
    // What teaching a neuron of the given rate whose inputs are 1.0 and whose
    // sum is `sum` calls for: possible unless only TNeuron may teach it; the
    // correction added to every weight, if any.
    struct InkStep {
        bool possible;
        bool corrects;
        long double correction;
        double sum; // before the correction
    };
    static InkStep PlanInk(double rate, double sum, double target);
    // The same for a sum of at least -11356, whose output out is known.
    static InkStep PlanInk(double rate, double sum, double out, double target);
    // Teaches the ink neurons ink[0..count) whose teaching is surely possible.
    static void TeachInk(const Net &net, const double *targets, const int *ink, int count);
    // Applies step to neuron i and to what is known of it.
    static void ApplyInk(const Net &net, int i, const InkStep &step);
    // Whether the bounds known of ink neuron i prove that teaching it target
    // is possible, whatever its sum turns out to be.
    static bool SurelyPossible(const Net &net, int i, double target);
    // Neuron i with the inputs presented to it.
    static TNeuron &Settled(const Net &net, int i);
    // Notes sum as the running sum of the weights of ink neuron i.
    static void KeepSum(FastNetState &state, int i, double sum);
    // The weights of neuron i, brought up to date with its palette.
    static const double *Weights(const Net &net, int i);
};
