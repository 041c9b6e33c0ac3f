/*
 * Checks the arithmetic of the deep network at two levels. Single layers are wrapped as plain
 * functions with a claimed gradient, which is compared with measured slopes of a random weighted
 * sum of the outputs. The whole network is compared with Reference, slow loops in double that read
 * the same parameter vector: its dense gradients directly, its convolutions' by slopes of the
 * reference loss. The last tests teach small numbers of steps to check repeatability and
 * direction. Letter classes count from 1, while outputs are indexed from 0.
 */
#include "network/DeepLayers.h"
#include "network/DeepNet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace deeplayers;

namespace {

// The generator's 32 bits are cut to 24, which a float holds exactly, and scaled into [0, 1):
// 0x800000 becomes 0.5, or 0 in the default range. The standard fixes the sequence of mt19937, so
// a seed gives the same numbers with every library, which its distributions do not promise.
std::vector<float> randomValues(std::size_t count, unsigned seed, float low = -1.0f, float high = 1.0f)
{
    std::mt19937 generator(seed);
    std::vector<float> values(count);
    for (float &v : values)
        v = low + (high - low) * float(generator() >> 8) * 0x1p-24f;
    return values;
}

// A layer seen as a function of its inputs and parameters, and its claimed
// gradient of the loss Σ r · out (r fixed, random) with respect to both.
struct LayerCase {
    const char *name;
    std::size_t inputs, parameters, outputs;
    std::function<void(const float *in, const float *params, float *out)> forward;
    std::function<void(const float *in, const float *params, const float *dOut, float *dIn, float *dParams)> backward;
    // The first convolution gives no input gradient: nothing asks for it.
    bool inputGradient = true;
};

// The convolution takes no padding of its own, so the output side is 2 less than the input's, and
// the parameters are the weights followed by the biases. For <5, 4, 8> that makes 100 inputs, 288
// + 8 = 296 parameters and 3 × 3 × 8 = 72 outputs.
template <int InSide, int In, int Out>
LayerCase convCase(const char *name)
{
    constexpr int OutSide = InSide - 2;
    constexpr std::size_t Weights = 9 * In * Out;
    return {name, std::size_t(InSide * InSide * In), Weights + Out, std::size_t(OutSide * OutSide * Out),
            [](const float *in, const float *p, float *out) { ConvForward<InSide, In, Out>(in, p, p + Weights, out); },
            [](const float *in, const float *p, const float *dOut, float *dIn, float *dp) {
                // The backward pass takes the weights with their channels swapped, so they are
                // rearranged from the forward layout first.
                std::vector<float> swapped(Weights);
                SwapChannels<In, Out>(p, swapped.data());
                // Clears the marker values the test puts into dParams. The dense case passes them
                // on as they are, so there the layer itself must write over each one.
                std::fill_n(dp, Weights + Out, 0.0f);
                // With one input channel dIn is null and keeps its marker values; the flag after
                // this lambda keeps the test from reading them.
                ConvBackward<InSide, In, Out>(in, swapped.data(), dOut, dp, dp + Weights, In > 1 ? dIn : nullptr);
            },
            In > 1};
}

template <int In, int Out>
LayerCase denseCase(const char *name)
{
    return {name, In, std::size_t(In * Out + Out), Out,
            [](const float *in, const float *p, float *out) { DenseForward<In, Out>(in, p, p + In * Out, out); },
            [](const float *in, const float *p, const float *dOut, float *dIn, float *dp) {
                DenseBackward<In, Out>(in, p, dOut, dp, dp + In * Out, dIn);
            }};
}

// The output is half the side plus a ring of Border cells all round: <4, 3, 1> gives 4 / 2 + 2 =
// 4, so 4 × 4 × 3 = 48 outputs. There are no parameters, which is how the test knows to choose the
// inputs with care.
template <int Side, int C, int Border>
LayerCase poolCase(const char *name)
{
    constexpr int OutSide = Side / 2 + 2 * Border;
    return {name, std::size_t(Side * Side * C), 0, std::size_t(OutSide * OutSide * C),
            [](const float *in, const float *, float *out) {
                std::vector<std::uint8_t> which(Side * Side * C);
                std::fill_n(out, OutSide * OutSide * C, 0.0f);
                ReluPoolForward<Side, C, Border>(in, out, which.data());
            },
            [](const float *in, const float *, const float *dOut, float *dIn, float *) {
                // The two lambdas share no state, so the forward pass is run again to find which
                // input each maximum came from before the gradient is sent back.
                std::vector<std::uint8_t> which(Side * Side * C);
                std::vector<float> out(OutSide * OutSide * C);
                ReluPoolForward<Side, C, Border>(in, out.data(), which.data());
                ReluPoolBackward<Side, C, Border>(in, which.data(), dOut, dIn);
            }};
}

class DeepLayerTest : public testing::TestWithParam<LayerCase> {};

// Every gradient a layer gives is the slope of its loss, measured by central
// differences in double of the layer's float arithmetic. The pooling's inputs
// keep apart from one another and from 0, so that no step crosses a kink.
TEST_P(DeepLayerTest, GradientsMatchFiniteDifferences)
{
    const LayerCase &layer = GetParam();
    std::vector<float> in = randomValues(layer.inputs, 1), params = randomValues(layer.parameters, 2);
    // Neighbours in a 2 × 2 square of one channel never have the same i % 7 in the two pooling
    // cases: for 3 channels they lie 3, 9, 12 or 15 apart. So they differ by more than 0.2, and
    // the values nearest 0 are about 0.08 away, while a step is only about 0.016.
    if (layer.parameters == 0)
        for (std::size_t i = 0; i < in.size(); ++i)
            in[i] = (float(i % 7) - 2.5f) * 0.25f + float(i) * 1e-3f;
    const std::vector<float> r = randomValues(layer.outputs, 3);
    auto loss = [&](const std::vector<float> &x, const std::vector<float> &p) {
        std::vector<float> out(layer.outputs);
        layer.forward(x.data(), p.data(), out.data());
        double sum = 0.0;
        for (std::size_t o = 0; o < out.size(); ++o)
            sum += double(r[o]) * out[o];
        return sum;
    };
    // The loss is Σ r · out, so its gradient by the outputs is r itself, passed as dOut. The -7
    // marks entries the layer leaves unwritten, which then show up as wrong gradients.
    std::vector<float> dIn(layer.inputs, -7.0f), dParams(layer.parameters, -7.0f);
    layer.backward(in.data(), params.data(), r.data(), dIn.data(), dParams.data());
    // Each layer is linear in any single value as long as no kink is crossed, so a wide step adds
    // no error of its own and keeps float rounding small in the quotient.
    constexpr float Step = 1.0f / 64;
    // values must be in or params itself, not a copy, because loss reads those two. Each value is
    // put back before the next one moves, so one slope is measured at a time.
    auto check = [&](std::vector<float> &values, const std::vector<float> &claimed, const char *what) {
        for (std::size_t n = 0; n < values.size(); ++n) {
            const float kept = values[n];
            values[n] = kept + Step;
            const double up = loss(in, params);
            values[n] = kept - Step;
            const double down = loss(in, params);
            values[n] = kept;
            EXPECT_NEAR(claimed[n], (up - down) / (2 * Step), 2e-3) << what << " " << n;
        }
    };
    if (layer.inputGradient)
        check(in, dIn, "input");
    check(params, dParams, "parameter");
}

INSTANTIATE_TEST_SUITE_P(Layers, DeepLayerTest,
                         testing::Values(convCase<6, 1, 8>("ConvOneChannel"), convCase<5, 4, 8>("ConvFourChannels"),
                                         denseCase<7, 16>("DenseWholeLanes"), denseCase<6, 11>("DenseLanesAndTail"),
                                         denseCase<5, 3>("DenseFewerOutputsThanLanes"),
                                         poolCase<4, 2, 0>("ReluPool"), poolCase<4, 3, 1>("ReluPoolIntoBorder")),
                         [](const auto &info) { return std::string(info.param.name); });

// The network's forward pass and gradient written as plain loops over the
// layers' definitions, in double: what the fast layers must agree with.
struct Reference {
    // Only a reference is kept, so the vector must outlive the object; the tests build it and call
    // Run in one expression.
    const std::vector<float> &p;
    static constexpr int S = TDeepNet::Side, C1 = TDeepNet::Channels1, C2 = TDeepNet::Channels2,
                         H = TDeepNet::Hidden, K = TDeepNet::Outputs, P1 = S / 2, P2 = P1 / 2;

    // The output channel runs fastest, then the input channel, then the kernel's column and row.
    // With 8 and 16 channels, the second convolution's centre weight from channel 0 to 0 is at 4 ×
    // 8 × 16 = 512 within its block.
    double w1(int ky, int kx, int co) const { return p[TDeepNet::Conv1Weights + (ky * 3 + kx) * C1 + co]; }
    double w2(int ky, int kx, int ci, int co) const
    {
        return p[TDeepNet::Conv2Weights + ((ky * 3 + kx) * C1 + ci) * C2 + co];
    }
    // Input (y, x) of a padded map: 0 outside.
    static double at(const std::vector<double> &map, int side, int channels, int y, int x, int c)
    {
        return y < 0 || x < 0 || y >= side || x >= side ? 0.0 : map[(y * side + x) * channels + c];
    }

    // Probabilities, and (when letterClass > 0) the gradient of -log p[class].
    std::vector<double> Run(const TDeepNet::TInputs &inputs, int letterClass, std::vector<double> *gradient) const
    {
        std::vector<double> in(inputs.begin(), inputs.end()), sums1(S * S * C1), pooled1(P1 * P1 * C1),
            sums2(P1 * P1 * C2), features(P2 * P2 * C2), hSums(H), h(H), logits(K);
        for (int y = 0; y < S; ++y)
            for (int x = 0; x < S; ++x)
                for (int co = 0; co < C1; ++co) {
                    double s = p[TDeepNet::Conv1Biases + co];
                    for (int ky = 0; ky < 3; ++ky)
                        for (int kx = 0; kx < 3; ++kx)
                            s += at(in, S, 1, y + ky - 1, x + kx - 1, 0) * w1(ky, kx, co);
                    sums1[(y * S + x) * C1 + co] = s;
                }
        auto pool = [](const std::vector<double> &sums, int side, int c, std::vector<double> &out) {
            for (int y = 0; y < side / 2; ++y)
                for (int x = 0; x < side / 2; ++x)
                    for (int k = 0; k < c; ++k) {
                        // Starting from 0 does the ReLU and the pooling in one: sums of -1, -2,
                        // -0.5 and -3 give 0, not -0.5. The four values of q walk the square as
                        // (0, 0), (0, 1), (1, 0), (1, 1) in row and column.
                        double best = 0.0;
                        for (int q = 0; q < 4; ++q)
                            best = std::max(best, sums[((2 * y + q / 2) * side + 2 * x + q % 2) * c + k]);
                        out[(y * (side / 2) + x) * c + k] = best;
                    }
        };
        pool(sums1, S, C1, pooled1);
        for (int y = 0; y < P1; ++y)
            for (int x = 0; x < P1; ++x)
                for (int co = 0; co < C2; ++co) {
                    double s = p[TDeepNet::Conv2Biases + co];
                    for (int ky = 0; ky < 3; ++ky)
                        for (int kx = 0; kx < 3; ++kx)
                            for (int ci = 0; ci < C1; ++ci)
                                s += at(pooled1, P1, C1, y + ky - 1, x + kx - 1, ci) * w2(ky, kx, ci, co);
                    sums2[(y * P1 + x) * C2 + co] = s;
                }
        pool(sums2, P1, C2, features);
        for (int j = 0; j < H; ++j) {
            double s = p[TDeepNet::HiddenBiases + j];
            for (int i = 0; i < TDeepNet::Features; ++i)
                s += features[i] * p[TDeepNet::HiddenWeights + i * H + j];
            // The sum before ReLU is kept as well, because the backward part needs its sign.
            hSums[j] = s;
            h[j] = std::max(0.0, s);
        }
        // Subtracting the greatest score leaves the ratios as they are and makes the largest
        // exponential exactly 1, so none can overflow and total is at least 1.
        double top = -1e300, total = 0.0;
        for (int k = 0; k < K; ++k) {
            double s = p[TDeepNet::OutputBiases + k];
            for (int j = 0; j < H; ++j)
                s += h[j] * p[TDeepNet::OutputWeights + j * K + k];
            logits[k] = s;
            top = std::max(top, s);
        }
        std::vector<double> probabilities(K);
        for (int k = 0; k < K; ++k)
            total += probabilities[k] = std::exp(logits[k] - top);
        for (double &q : probabilities)
            q /= total;
        if (!gradient)
            return probabilities;
        // Backward, only the two dense layers and the last convolution's
        // biases: the convolutions' weights are checked by the layer tests.
        gradient->assign(TDeepNet::ParameterCount, 0.0);
        std::vector<double> dh(H, 0.0);
        for (int k = 0; k < K; ++k) {
            // The slope of -log p by a score is p - 1 for the taught letter and p for the others.
            // A taught letter at 0.25 gives -0.75, which pushes its score up.
            const double d = probabilities[k] - (k + 1 == letterClass);
            (*gradient)[TDeepNet::OutputBiases + k] = d;
            for (int j = 0; j < H; ++j) {
                (*gradient)[TDeepNet::OutputWeights + j * K + k] = h[j] * d;
                dh[j] += p[TDeepNet::OutputWeights + j * K + k] * d;
            }
        }
        // This needs dh summed over all outputs, so it cannot join the loop above. A hidden unit
        // cut by ReLU, at a sum of 0 too, passes nothing back.
        for (int j = 0; j < H; ++j) {
            const double d = hSums[j] > 0 ? dh[j] : 0.0;
            (*gradient)[TDeepNet::HiddenBiases + j] = d;
            for (int i = 0; i < TDeepNet::Features; ++i)
                (*gradient)[TDeepNet::HiddenWeights + i * H + j] = features[i] * d;
        }
        return probabilities;
    }
};

// A bar two pixels wide, a bar along the top and a grey diagonal from x = 30 in row 4 to x = 7 in
// row 27. The diagonal is written after the upright in each row, so where they cross, in rows 24
// and 25, the pixel is 0.5.
TDeepNet::TInputs strokes()
{
    TDeepNet::TInputs inputs{};
    for (int y = 4; y < 28; ++y) {
        inputs[y * 32 + 9] = inputs[y * 32 + 10] = 1.0f;
        inputs[y * 32 + 34 - y] = 0.5f;
    }
    for (int x = 9; x < 24; ++x)
        inputs[4 * 32 + x] = 1.0f;
    return inputs;
}

// The fast layers together give the reference loops' outputs and gradients,
// but for float rounding.
TEST(DeepNetTest, AgreesWithTheReferenceLoops)
{
    TDeepNet net;
    net.Create(5);
    // Biases away from 0, as teaching leaves them, so that the ReLUs cut.
    std::vector<float> parameters = net.Parameters();
    const std::vector<float> biases = randomValues(TDeepNet::ParameterCount, 9, -0.2f, 0.2f);
    for (int n : {TDeepNet::Conv1Biases, TDeepNet::Conv2Biases, TDeepNet::HiddenBiases, TDeepNet::OutputBiases})
        for (int b = n; b < n + 16 && b < TDeepNet::ParameterCount; ++b)
            parameters[b] += biases[b];
    net.CreateFrom(parameters);
    const TDeepNet::TInputs inputs = strokes();
    TDeepNet::Activations a;
    net.Forward(inputs, a);
    std::vector<float> gradients;
    net.Gradients(a, 4, gradients);
    std::vector<double> expected;
    // The reference reads the parameters back from the network, so both sides work on the same
    // floats, shifted biases included.
    const std::vector<double> probabilities = Reference{net.Parameters()}.Run(inputs, 4, &expected);
    for (int k = 0; k < TDeepNet::Outputs; ++k)
        EXPECT_NEAR(a.probabilities[k], probabilities[k], 1e-5) << "output " << k;
    int compared = 0;
    // Starts at the dense layers because Run leaves the convolutions' gradients at 0. The
    // tolerance grows with the value, as float rounding does.
    for (int n = TDeepNet::HiddenWeights; n < TDeepNet::ParameterCount; ++n, ++compared)
        ASSERT_NEAR(gradients[n], expected[n], 1e-5 + 1e-4 * std::abs(expected[n])) << "parameter " << n;
    // Keeps the loop from passing by comparing next to nothing: 1024 × 64 + 64 weights and biases
    // of the hidden layer and 64 × 33 + 33 of the outputs make 67745.
    EXPECT_GT(compared, 60000);
}

// The convolutions' weights, by central differences of the whole network's
// loss in double: the layers fit together as the gradient says.
TEST(DeepNetTest, WholeGradientMatchesFiniteDifferencesOfTheLoss)
{
    TDeepNet net;
    net.Create(6);
    // Grey levels of no pattern: no two sums of a pooled square are equal,
    // so that a small step crosses no kink of the pooling.
    TDeepNet::TInputs inputs;
    const std::vector<float> levels = randomValues(inputs.size(), 4, 0.0f, 1.0f);
    std::copy(levels.begin(), levels.end(), inputs.begin());
    TDeepNet::Activations a;
    net.Forward(inputs, a);
    std::vector<float> gradients;
    net.Gradients(a, 12, gradients);
    std::vector<float> parameters = net.Parameters();
    auto loss = [&](const std::vector<float> &p) {
        // Index 11 is letter 12, the one whose gradient was asked for above.
        return -std::log(Reference{p}.Run(inputs, 0, nullptr)[11]);
    };
    // Each slope costs two passes of the slow loops, so only every seventh parameter is measured.
    // As 7 shares no factor with the 8 and 16 channels, the samples still move through all of
    // them.
    for (int n = 0; n < TDeepNet::HiddenWeights; n += 7) {
        const float kept = parameters[n];
        const float step = 1.0f / 4096;
        parameters[n] = kept + step;
        const double up = loss(parameters);
        parameters[n] = kept - step;
        const double down = loss(parameters);
        parameters[n] = kept;
        EXPECT_NEAR(gradients[n], (up - down) / (2 * step), 2e-3 + 2e-2 * std::abs(gradients[n])) << "parameter " << n;
    }
}

// The same seed gives the same start and, taught the same, the same network
// bit for bit; another seed another.
TEST(DeepNetTest, SameSeedSameNetworkBitForBit)
{
    auto taught = [](quint32 seed) {
        TDeepNet net;
        net.Create(seed);
        TDeepNet::TInputs inputs = strokes();
        for (int step = 0; step < 20; ++step) {
            // The ink adds up from step to step, at pixels 0, 37, 74 and so on, and the letter
            // changes too, so the order of the steps counts in the result.
            inputs[(step * 37) % 1024] = 1.0f;
            net.Teach(inputs, step % 33 + 1);
        }
        return net.Parameters();
    };
    const std::vector<float> first = taught(3), again = taught(3), other = taught(4);
    ASSERT_EQ(first.size(), std::size_t(TDeepNet::ParameterCount));
    // Comparing bytes is stricter than comparing floats: 0 and -0 would count as different here.
    EXPECT_EQ(std::memcmp(first.data(), again.data(), first.size() * sizeof(float)), 0);
    EXPECT_NE(std::memcmp(first.data(), other.data(), first.size() * sizeof(float)), 0);
}

// Teaching moves the network towards the letter taught: after a few steps
// the glyph is read as it.
TEST(DeepNetTest, TeachingRaisesTheLetterTaught)
{
    TDeepNet net;
    net.Create(1);
    const TDeepNet::TInputs inputs = strokes();
    // Copied as a number before teaching, so that later calls cannot change it. Output 20 is
    // letter 21.
    const float before = net.Read(inputs)[20];
    for (int step = 0; step < 30; ++step)
        net.Teach(inputs, 21);
    const TDeepNet::TOutputs &after = net.Read(inputs);
    EXPECT_GT(after[20], before);
    EXPECT_EQ(TDeepNet::WinnerOf(after), 21);
}

} // namespace
