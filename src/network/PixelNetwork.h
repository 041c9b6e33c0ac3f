#pragma once

#include "network/LetterNetwork.h"
#include "network/PixelNet.h"

// The network of 1024 neurons, one per pixel, behind the common interface:
// every operation is the classic network's own, message for message.
class TPixelNetwork final : public TLetterNetwork {
public:
    // Works on net, which the caller keeps alive.
    explicit TPixelNetwork(TNet &net) : net_(net) {}
    // Works on a network of its own.
    TPixelNetwork() : owned_(std::make_unique<TNet>()), net_(*owned_) {}

    TNetKind Kind() const override { return TNetKind::Pixel; }
    bool Exists() const override { return net_.Exists(); }
    QString Create() override { return CreateNet(net_); }
    QString Caption() const override { return NetSizeCaption(); }
    void Discard() override;
    void Teach(const TBitmap &glyph, const QString &answerText, TTaught *taught = nullptr) override;
    TNetworkState State() override;
    void TeachOnce(const TBitmap &glyph, const QString &answerText) override { TeachImage(net_, glyph, answerText); }
    std::vector<double> AllWeights() const override;
    void SetAllWeights(const std::vector<double> &weights) override;
    QString Recognize(const TBitmap &glyph) override { return RecognizeImage(net_, glyph); }
    int ShuffledVisits() const override { return 0; }
    void Save(const QString &fileName) const override;
    // Into an existing network, the file's values overwrite its weights; with
    // none yet, a new network is made to take them.
    bool Load(const QString &fileName) override;

    TNet &Net() { return net_; }

private:
    std::unique_ptr<TNet> owned_;
    TNet &net_;
};
