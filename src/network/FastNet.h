#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

class TNet;
class TNeuron;

// What the fast path has learned about each neuron of one network: the value
// presented on its inputs, its rate and whether that suits the fast path,
// whether its weights are all finite, bounds on its weights and on its weighted
// sum, and its weights as a palette when they allow. Presenting a value only
// notes it: a neuron's own inputs take it when the neuron is settled, which
// the network does before it hands the neuron out. A neuron handed out for
// changing is forgotten and looked at afresh when next used.
class FastNetState {
public:
    // The most distinct weights a row kept as a palette has.
    static constexpr int PaletteSize = 16;

    // Gives neuron i (1..1024) the inputs presented to it and the weights
    // taught to it, if it lacks them.
    void Settle(int i, TNeuron &neuron)
    {
        if (pending_[i - 1])
            SettleNow(i, neuron);
        if (stale_[i - 1])
            WriteWeights(i, neuron);
    }
    // Settles neuron i, which is about to change in any way.
    void HandOut(int i, TNeuron &neuron)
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

private:
    friend class FastNet;
    void SettleNow(int i, TNeuron &neuron);
    void WriteWeights(int i, TNeuron &neuron);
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
    std::array<bool, 1024> known_{};
    std::array<bool, 1024> pending_{};
    // The neuron's own weights lag behind its palette, which holds the
    // weights taught to it: teaching changes only the palette.
    std::array<bool, 1024> stale_{};
    std::array<bool, 1024> finite_{};
    // Every weight lies in [low_, high_] while finite_.
    std::array<double, 1024> low_{};
    std::array<double, 1024> high_{};
    // A bound on the magnitude of every weight of neuron k + 1.
    double LargestWeight(int k) const { return std::max(-low_[k], high_[k]); }
    std::array<double, 1024> rate_{};
    std::array<bool, 1024> rateOk_{};
    std::array<double, 1024> input_{};
    // A row of at most PaletteSize distinct weights, as every row of a new
    // or loaded network is and stays while teaching moves equal weights
    // alike, is also kept as a palette and an index per weight: weight i has
    // the bits of values[index[i]]. Only while paletteSize_ is not 0.
    struct Palettes {
        std::array<std::array<double, PaletteSize>, 1024> values;
        std::array<std::array<std::uint8_t, 1024>, 1024> index;
    };
    std::unique_ptr<Palettes> palettes_;
    std::array<std::uint8_t, 1024> paletteSize_{};
    // Every value of the palette is a multiple of 2^gridExponent_.
    std::array<int, 1024> gridExponent_{};
    std::array<bool, 1024> summed_{};
    std::array<double, 1024> roughSum_{};
    std::array<double, 1024> roughAbsSum_{};
    // The running sum of the weights, TNeuron's sum when the inputs are 1.0,
    // as last formed; only while exact_, which holds as long as not one
    // weight has changed since. A neuron taught near its target often keeps
    // its weights, and then its sum, from one sample to the next.
    std::array<bool, 1024> exact_{};
    std::array<double, 1024> exactSum_{};
};

// Teaching and recognition over a whole network, bit for bit as TNeuron does
// them neuron by neuron: the same weights, outputs, answers and failures, and
// the same state left behind by a failure. Neurons whose inputs are 0.0 are
// settled without arithmetic; those whose inputs are 1.0 go through the vector
// kernels; any neuron that could fault, and any other neuron, goes through
// TNeuron itself, in neuron order.
class FastNet {
public:
    // Whether the network operations take the fast path; tests and the
    // benchmark turn it off to run the neuron-by-neuron reference.
    static bool Enabled() { return enabled_; }
    static void SetEnabled(bool on) { enabled_ = on; }

    // Presents values[k - 1] on every input of neuron k for k = 1 to count;
    // see FastNetState.
    static void Present(TNet &net, const double *values, int count);
    // Neuron k is taught targets[k - 1] for k = 1 to 1024, as by TNeuron::Teach
    // in ascending order, stopping at the first failure.
    static void Teach(TNet &net, const double *targets);
    // The neuron with the greatest output, the lowest index on a tie, as by
    // comparing every TNeuron::Output in ascending order; 0 when some neuron
    // could fault or is of another kind, and only that comparison can tell.
    static int FindWinner(const TNet &net);
    // outputs[i - 1] := the output of neuron i for i = 1 to count, failing as
    // the first failing TNeuron::Output in ascending order would.
    static void Outputs(const TNet &net, double *outputs, int count = 1024);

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

private:
    static inline bool enabled_ = true;

    struct Neuron;
    static Neuron Look(const TNet &net, int i);
    // What Look needs of a neuron it has not seen since it changed.
    static void Learn(const TNet &net, int i);
    static int TeachFrom(TNet &net, const double *targets, int from);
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
    static void TeachInk(TNet &net, const double *targets, const int *ink, int count);
    // Applies step to neuron i and to what is known of it.
    static void ApplyInk(TNet &net, int i, const InkStep &step);
    // Whether the bounds known of ink neuron i prove that teaching it target
    // is possible, whatever its sum turns out to be.
    static bool SurelyPossible(const TNet &net, int i, double target);
    // Neuron i with the inputs presented to it.
    static TNeuron &Settled(const TNet &net, int i);
    // Notes sum as the running sum of the weights of ink neuron i.
    static void KeepSum(FastNetState &state, int i, double sum);
    // The weights of neuron i, brought up to date with its palette.
    static const double *Weights(const TNet &net, int i);
};
