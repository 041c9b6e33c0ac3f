/*
 * Runs and teaches a small convolutional classifier whose parameters lie in one flat vector, cut
 * into layers by constant offsets. Forward fills an Activations from the inputs up to the
 * probabilities, and Gradients walks the same layers backwards from what Forward left there, so
 * both must see the same parameters. Teach runs the two on the shared last_ and then moves the
 * weights through velocity_, while Read runs Forward alone. Create or CreateFrom has to come
 * first, as the passes read parameters_ without asking Exists.
 */
#include "network/DeepNet.h"

#include "network/DeepLayers.h"

#include <algorithm>
#include <cmath>

using namespace deeplayers;

namespace {

using Net = TDeepNet;
constexpr int Bordered1 = Net::Side + 2, Bordered2 = Net::Pooled1 + 2;

// A small generator of its own, so that a network's start depends on its
// seed alone and on no library's distributions.
class StartRandom {
public:
    explicit StartRandom(quint32 seed) : state_(quint64(seed) * 0x9E3779B97F4A7C15u + 0x632BE59BD9B4E019u) {}
    // Uniform over (0, 1), 53 bits.
    double Open()
    {
        state_ += 0x9E3779B97F4A7C15u;
        quint64 z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        z ^= z >> 31;
        return (double(z >> 11) + 0.5) * 0x1p-53;
    }
    // Uniform over (-1, 1).
    double Centred() { return 2.0 * Open() - 1.0; }

private:
    quint64 state_;
};

// He's uniform start: the variance 2 / fanIn that keeps ReLU layers' sums
// of one size. Only sqrt, which IEEE rounds exactly, and no library's exp or
// log: the start is the same on every machine.
void drawLayer(StartRandom &random, float *weights, int count, int fanIn)
{
    // Values uniform over (-b, b) have variance b * b / 3, so b = sqrt(6 / fanIn) gives 2 / fanIn.
    // A fanIn of 9 gives about 0.816, one of 1024 about 0.077.
    const double bound = std::sqrt(6.0 / fanIn);
    for (int n = 0; n < count; ++n)
        weights[n] = float(bound * random.Centred());
}

} // namespace

void TDeepNet::Create(quint32 seed)
{
    std::vector<float> parameters(ParameterCount, 0.0f);
    StartRandom random(seed);
    // The layers draw from one generator in turn, so the order of these calls is part of what a
    // seed means: swapping two would give other weights for the same seed.
    drawLayer(random, parameters.data() + Conv1Weights, 9 * Channels1, 9);
    drawLayer(random, parameters.data() + Conv2Weights, 9 * Channels1 * Channels2, 9 * Channels1);
    drawLayer(random, parameters.data() + HiddenWeights, Features * Hidden, Features);
    drawLayer(random, parameters.data() + OutputWeights, Hidden * Outputs, Hidden);
    CreateFrom(parameters);
}

void TDeepNet::CreateFrom(const std::vector<float> &parameters)
{
    std::vector<float> velocity(ParameterCount, 0.0f), gradients(ParameterCount, 0.0f);
    // Copied before a member changes, so parameters may be this network's own Parameters(), and a
    // failed allocation leaves the network as it was.
    std::vector<float> copy(parameters);
    copy.resize(ParameterCount, 0.0f);
    parameters_ = std::move(copy);
    velocity_ = std::move(velocity);
    gradients_ = std::move(gradients);
    last_ = Activations{};
}

void TDeepNet::Clear()
{
    parameters_.clear();
    velocity_.clear();
    gradients_.clear();
    last_ = Activations{};
}

void TDeepNet::Forward(const TInputs &inputs, Activations &a) const
{
    const float *p = parameters_.data();
    // Only the inside of the bordered picture is written, its first pixel at 34 + 1 = 35; the
    // border keeps the 0 that Activations starts with.
    for (int y = 0; y < Side; ++y)
        std::copy_n(inputs.data() + y * Side, Side, a.input.data() + (y + 1) * Bordered1 + 1);
    ConvForward<Bordered1, 1, Channels1>(a.input.data(), p + Conv1Weights, p + Conv1Biases, a.sums1.data());
    ReluPoolForward<Side, Channels1, 1>(a.sums1.data(), a.pooled1.data(), a.which1.data());
    ConvForward<Bordered2, Channels1, Channels2>(a.pooled1.data(), p + Conv2Weights, p + Conv2Biases,
                                                 a.sums2.data());
    ReluPoolForward<Pooled1, Channels2, 0>(a.sums2.data(), a.features.data(), a.which2.data());
    DenseForward<Features, Hidden>(a.features.data(), p + HiddenWeights, p + HiddenBiases, a.hiddenSums.data());
    Relu<Hidden>(a.hiddenSums.data(), a.hidden.data());
    DenseForward<Hidden, Outputs>(a.hidden.data(), p + OutputWeights, p + OutputBiases, a.logits.data());
    // Softmax in double, rounded once: exp of float arguments in double is
    // the same on every machine but for values within a hair of a rounding
    // boundary.
    const float top = *std::max_element(a.logits.begin(), a.logits.end());
    double exps[Outputs], total = 0.0;
    for (int k = 0; k < Outputs; ++k) {
        // Taking the greatest logit away makes the greatest power exp(0) = 1, so large logits
        // can't overflow and total can't be 0. Logits 1000 and 998, the others far below, give 1
        // and 0.135, thus about 0.88 and 0.12. An infinite top gives NaN in its own place, and
        // through total everywhere.
        exps[k] = std::exp(double(a.logits[k]) - double(top));
        total += exps[k];
    }
    for (int k = 0; k < Outputs; ++k)
        a.probabilities[k] = float(exps[k] / total);
}

void TDeepNet::Gradients(const Activations &a, int letterClass, std::vector<float> &gradients) const
{
    const float *p = parameters_.data();
    gradients.assign(ParameterCount, 0.0f);
    float *g = gradients.data();
    float dLogits[Outputs];
    // For softmax with cross-entropy the gradient by a logit is the probability less the target.
    // Classes count from 1 and outputs from 0: for class 3, output 2 at 0.7 gives -0.3, and
    // another output at 0.1 gives 0.1.
    for (int k = 0; k < Outputs; ++k)
        dLogits[k] = a.probabilities[k] - (k + 1 == letterClass ? 1.0f : 0.0f);
    float dHidden[Hidden];
    DenseBackward<Hidden, Outputs>(a.hidden.data(), p + OutputWeights, dLogits, g + OutputWeights, g + OutputBiases,
                                   dHidden);
    ReluBackward<Hidden>(a.hiddenSums.data(), dHidden);
    // The large buffers are static to stay off the stack (dSums1 alone is 8192 floats) and
    // thread_local so that calls on different threads don't share them.
    static thread_local std::array<float, Features> dFeatures;
    DenseBackward<Features, Hidden>(a.features.data(), p + HiddenWeights, dHidden, g + HiddenWeights,
                                    g + HiddenBiases, dFeatures.data());
    static thread_local std::array<float, Pooled1 * Pooled1 * Channels2> dSums2;
    ReluPoolBackward<Pooled1, Channels2, 0>(a.sums2.data(), a.which2.data(), dFeatures.data(), dSums2.data());
    static thread_local std::array<float, 9 * Channels1 * Channels2> swapped;
    SwapChannels<Channels1, Channels2>(p + Conv2Weights, swapped.data());
    static thread_local std::array<float, Bordered2 * Bordered2 * Channels1> dPooled1;
    ConvBackward<Bordered2, Channels1, Channels2>(a.pooled1.data(), swapped.data(), dSums2.data(), g + Conv2Weights,
                                                  g + Conv2Biases, dPooled1.data());
    static thread_local std::array<float, Side * Side * Channels1> dSums1;
    ReluPoolBackward<Side, Channels1, 1>(a.sums1.data(), a.which1.data(), dPooled1.data(), dSums1.data());
    // Nothing lies below the first convolution, so no gradient by its input is asked for.
    ConvBackward<Bordered1, 1, Channels1>(a.input.data(), nullptr, dSums1.data(), g + Conv1Weights, g + Conv1Biases,
                                          nullptr);
}

const TDeepNet::TOutputs &TDeepNet::Teach(const TInputs &inputs, int letterClass)
{
    Forward(inputs, last_);
    Gradients(last_, letterClass, gradients_);
    float *w = parameters_.data(), *v = velocity_.data();
    const float *g = gradients_.data();
    const float momentum = momentum_, rate = rate_;
    const V4 momenta = Splat4(momentum), rates = Splat4(rate);
    // The vector loop stops at the last full group of lanes, and the loop after it applies the
    // same rule to the rest. With momentum 0.9 and a steady gradient of 1 the velocity goes 1,
    // 1.9, 2.71.
    constexpr int Whole = ParameterCount / Lanes4 * Lanes4;
    for (int n = 0; n < Whole; n += Lanes4) {
        const V4 speed = momenta * Load4(v + n) + Load4(g + n);
        Store4(v + n, speed);
        Store4(w + n, Load4(w + n) - rates * speed);
    }
    for (int n = Whole; n < ParameterCount; ++n) {
        v[n] = momentum * v[n] + g[n];
        w[n] -= rate * v[n];
    }
    return last_.probabilities;
}

const TDeepNet::TOutputs &TDeepNet::Read(const TInputs &inputs)
{
    // Overwrites last_, and with it what a reference returned by an earlier Teach or Read shows.
    Forward(inputs, last_);
    return last_.probabilities;
}

int TDeepNet::WinnerOf(const TOutputs &outputs)
{
    return int(std::max_element(outputs.begin(), outputs.end()) - outputs.begin()) + 1;
}
