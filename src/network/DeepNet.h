#pragma once

#include "letters/Alphabet.h"
#include <QtGlobal>

#include <array>
#include <cstdint>
#include <vector>

// The deep network: a 32×32 glyph through two 3×3 convolutions, each with
// ReLU and 2×2 max pooling, one dense hidden layer with ReLU and 33 outputs
// with softmax, output k - 1 standing for letter class k. All arithmetic is
// float32 in a fixed order on one thread (see network/DeepLayers.h): the same
// start and the same samples give the same weights bit for bit. Taught by
// stochastic gradient descent with momentum on the cross-entropy, one sample
// a step.
class TDeepNet {
public:
    static constexpr int Side = 32;
    static constexpr int Channels1 = 8, Channels2 = 16;
    // Both convolutions keep their side (a zero border of one pixel).
    static constexpr int Pooled1 = Side / 2, Pooled2 = Pooled1 / 2;
    static constexpr int Features = Pooled2 * Pooled2 * Channels2;
    static constexpr int Hidden = 64;
    static constexpr int Outputs = LetterCount;

    // Where each layer's weights and biases start among Parameters().
    static constexpr int Conv1Weights = 0;
    static constexpr int Conv1Biases = Conv1Weights + 9 * Channels1;
    static constexpr int Conv2Weights = Conv1Biases + Channels1;
    static constexpr int Conv2Biases = Conv2Weights + 9 * Channels1 * Channels2;
    static constexpr int HiddenWeights = Conv2Biases + Channels2;
    static constexpr int HiddenBiases = HiddenWeights + Features * Hidden;
    static constexpr int OutputWeights = HiddenBiases + Hidden;
    static constexpr int OutputBiases = OutputWeights + Hidden * Outputs;
    static constexpr int ParameterCount = OutputBiases + Outputs;

    // Chosen on font families left out of teaching (bench/DeepExperiment.cpp):
    // 0.01 runs away within a pass, 0.001 reads the families left out best.
    static constexpr float DefaultRate = 0.001f;
    static constexpr float DefaultMomentum = 0.9f;

    using TInputs = std::array<float, Side * Side>;
    using TOutputs = std::array<float, Outputs>;

    // What one forward pass leaves for the gradients, and the views' feature
    // maps: each layer's sums, and what the next layer is given.
    struct Activations {
        std::array<float, (Side + 2) * (Side + 2)> input{};
        std::array<float, Side * Side * Channels1> sums1{};
        std::array<std::uint8_t, Pooled1 * Pooled1 * Channels1> which1{};
        std::array<float, (Pooled1 + 2) * (Pooled1 + 2) * Channels1> pooled1{};
        std::array<float, Pooled1 * Pooled1 * Channels2> sums2{};
        std::array<std::uint8_t, Pooled2 * Pooled2 * Channels2> which2{};
        std::array<float, Features> features{};
        std::array<float, Hidden> hiddenSums{}, hidden{};
        std::array<float, Outputs> logits{};
        TOutputs probabilities{};
    };

    bool Exists() const { return !parameters_.empty(); }
    // New weights drawn from seed (He's uniform scale for each layer, biases
    // 0), the momentum at rest; the same seed gives the same network
    // everywhere.
    void Create(quint32 seed);
    // Takes parameters (ParameterCount of them) as the network's, the
    // momentum at rest.
    void CreateFrom(const std::vector<float> &parameters);
    void Clear();
    // Bytes of the weights, as the window states them.
    static qulonglong Bytes() { return qulonglong(ParameterCount) * sizeof(float); }

    const std::vector<float> &Parameters() const { return parameters_; }
    float Rate() const { return rate_; }
    void SetRate(float rate) { rate_ = rate; }
    float Momentum() const { return momentum_; }
    void SetMomentum(float momentum) { momentum_ = momentum; }

    // The outputs for inputs (32×32, 0 white to 1 ink, row by row) into a,
    // with every layer on the way.
    void Forward(const TInputs &inputs, Activations &a) const;
    // The gradient of the cross-entropy of letterClass (1..33) for the
    // inputs of a, which Forward filled, into gradients (ParameterCount).
    void Gradients(const Activations &a, int letterClass, std::vector<float> &gradients) const;
    // One step of teaching inputs as letter class letterClass (1..33); gives
    // the outputs before the step.
    const TOutputs &Teach(const TInputs &inputs, int letterClass);
    // The outputs for inputs, and the greatest (the first of equals).
    const TOutputs &Read(const TInputs &inputs);
    static int WinnerOf(const TOutputs &outputs);
    // The activations of the inputs given last to Teach or Outputs.
    const Activations &Last() const { return last_; }

private:
    std::vector<float> parameters_;
    std::vector<float> velocity_;
    std::vector<float> gradients_;
    float rate_ = DefaultRate;
    float momentum_ = DefaultMomentum;
    Activations last_;
};
