#pragma once

#include "network/Neuron.h"
#include "network/FastNet.h"
#include "platform/Bitmap.h"

#include <QString>

#include <array>
#include <memory>
#include <utility>

// The pixel network: 1024 neurons, one per glyph pixel, indexed 1 to 1024.
// Neurons 1 to 33 also stand for the 33 letter classes; 34 to 1024 for no
// letter. The network is the one owner of its neurons and of what its fast
// path knows of them (FastNetState), and every access goes through its
// operations. The fast path defers writes: inputs presented and weights
// taught may live in the fast path's state only, and a neuron is settled
// (given them) where TNeuron's own arithmetic or a reader needs it whole.
// Weight reads whichever copy is current and changes nothing.
class TNet {
public:
    static constexpr int Size = TNeuron::Size;

    TNet() = default;
    // A network moved from is left with no neurons.
    TNet(TNet &&other) noexcept
        : neurons_(std::move(other.neurons_)), count_(std::exchange(other.count_, 0)), fast_(std::move(other.fast_))
    {
    }
    TNet &operator=(TNet &&other) noexcept
    {
        neurons_ = std::move(other.neurons_);
        count_ = std::exchange(other.count_, 0);
        fast_ = std::move(other.fast_);
        return *this;
    }

    // True once all 1024 neurons exist.
    bool Exists() const;
    // Puts neuron into place i (1..1024), releasing the one that stood there.
    void Put(int i, std::unique_ptr<TNeuron> neuron);

    // The operations below need neuron i (1..1024), or all neurons, to exist.

    // Weight j (1..1024) of neuron i as taught, bit for bit.
    double Weight(int i, int j) const { return fast_.Weight(i, j, *neurons_[i - 1]); }
    void SetWeight(int i, int j, double value);
    // All weights of neuron i, weight 1 first, settled first; valid until the
    // next operation on the network.
    const double *Weights(int i) const;
    // Sets every input of neuron i to value.
    void SetInputs(int i, double value);
    // TNeuron::Output of neuron i, settled first.
    double Output(int i) const;
    // The one value on every input of neuron i, settled first.
    double Input(int i) const { return Settled(i).GetInput(1); }
    // The learning rate of neuron i, which never changes.
    double Rate(int i) const { return neurons_[i - 1]->GetRate(); }

    // Presents values[k - 1] on every input of neuron k for k = 1 to count;
    // later neurons keep their inputs.
    void Present(const double *values, int count);
    // Teaches neuron k toward targets[k - 1] for k = 1 to 1024 in ascending
    // order, stopping at the first failure.
    void Teach(const double *targets);
    // outputs[i - 1] := Output(i) for i = 1 to count, failing as the first
    // failing Output in ascending order would.
    void Outputs(double *outputs, int count) const;
    // The neuron with the greatest output, the lowest index on a tie; a NaN
    // output is an invalid operation.
    int Winner() const;

private:
    // Neuron i with what the fast path deferred written to it.
    TNeuron &Settled(int i) const;
    // Neuron i, settled, which is about to change outside the fast path.
    TNeuron &Released(int i);

    TNeurons neurons_;
    // How many of them there are.
    int count_ = 0;
    // Reading an output or the weights whole settles a neuron and lets the
    // fast path keep sums it formed: neither changes what the network holds.
    mutable FastNetState fast_;
};

// A target vector: element k - 1 is the target of neuron k.
using TTargets = double[TNet::Size];

// Replaces all 1024 neurons by new ones (learning rate 0.5, random weights,
// inputs 0.0) in ascending order, and gives the caption "Размер сети = N байт."
// stating the neurons' real size in bytes. Throws EOutOfMemory, keeping the
// neurons already replaced.
QString CreateNet(TNet &net);
// The caption CreateNet gives.
QString NetSizeCaption();
// Presents bitmap: pixel (x, y) feeds all inputs of neuron y·W + x + 1 with
// 0.0 for white, 1.0 for any other colour; later neurons keep their inputs.
// A bitmap of more than 1024 pixels is refused before anything changes.
void SetNetInputs(TNet &net, const TBitmap &bitmap);
// Presents bitmap and teaches every neuron toward the targets of the first
// character of answerText; an empty answer is refused after presenting.
void TeachImage(TNet &net, const TBitmap &bitmap, const QString &answerText);
// net.Teach(targets) on a network that must exist.
void TeachNet(TNet &net, const TTargets &targets);
// Presents bitmap and gives the letter of the neuron with the greatest output.
QString RecognizeImage(TNet &net, const TBitmap &bitmap);
// The neuron with the greatest output, the lowest index on a tie; a NaN
// output is an invalid operation.
int FindWinner(const TNet &net);

// Fills targets for letter (small letters folded): 1.0 at its class - 1, 0.0
// elsewhere, and all 0.0 for a character that is no letter.
void MakeTargets(char32_t letter, TTargets &targets);
