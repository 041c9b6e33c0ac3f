#pragma once

#include "Neuron.h"
#include "network/FastNet.h"
#include "platform/Bitmap.h"

#include <QString>

#include <array>
#include <memory>
#include <utility>

// The network: 1024 neurons, one per glyph pixel, indexed 1 to 1024. Neurons
// 1 to 33 also stand for the 33 letter classes; 34 to 1024 for no letter.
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
    // Neuron i (1..1024); it must exist. Keep the reference no longer than
    // until the next network operation: the fast path may then present new
    // inputs without the neuron, or change it without the fast path knowing.
    TNeuron &operator[](int i)
    {
        fast_.HandOut(i, *neurons_[i - 1]);
        return *neurons_[i - 1];
    }
    const TNeuron &operator[](int i) const
    {
        fast_.Settle(i, *neurons_[i - 1]);
        return *neurons_[i - 1];
    }
    // Puts neuron into place i (1..1024), releasing the one that stood there.
    void Put(int i, std::unique_ptr<TNeuron> neuron)
    {
        fast_.Replace(i);
        count_ += int(neuron != nullptr) - int(neurons_[i - 1] != nullptr);
        neurons_[i - 1] = std::move(neuron);
    }

private:
    friend class FastNet;
    // For the fast path, which keeps its own account of what it changes.
    TNeuron *Peek(int i) const { return neurons_[i - 1].get(); }
    FastNetState &Fast() const { return fast_; }

    std::array<std::unique_ptr<TNeuron>, Size> neurons_;
    // How many of them there are.
    int count_ = 0;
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
// Teaches neuron k toward targets[k - 1] for k = 1 to 1024 in ascending order,
// stopping at the first failure.
void TeachNet(TNet &net, const TTargets &targets);
// Presents bitmap and gives the letter of the neuron with the greatest output.
QString RecognizeImage(TNet &net, const TBitmap &bitmap);
// The neuron with the greatest output, the lowest index on a tie; a NaN
// output is an invalid operation.
int FindWinner(const TNet &net);

// Fills targets for letter (small letters folded): 1.0 at its class - 1, 0.0
// elsewhere, and all 0.0 for a character that is no letter.
void MakeTargets(char32_t letter, TTargets &targets);
