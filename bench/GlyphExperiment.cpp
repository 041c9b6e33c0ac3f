// Measures what each step of glyph preparation and of teaching adds to the
// whole-glyph network's recognition of fonts it was not taught.
//
//   velmikocr-glyph-experiment IMAGES steps
//   velmikocr-glyph-experiment IMAGES run [key=value...] [final]
//
// steps, and run without final, teach a model of the network (the same rule
// in doubles) on the fonts of IMAGES/*.bmp with four folds of fonts left out
// in turn, and report the mean accuracy on the left-out fonts as drawn and
// thinned to one-pixel strokes: the ground for choosing preparation and
// variations. run ... final teaches the exact network on every font of IMAGES
// and reports it on each folder of IMAGES/проверка; run it once per choice.
// Keys: v (variations per sample), per (1: each sample its own), shuffle,
// passes, radius, degrees, shear, scale, aspect, shift, bend, step (0 as
// drawn, 1 box, 2 thinned and widened, 3 blurred, 4 quantised).
#include "glyph/Prepare.h"
#include "glyph/Variations.h"
#include "network/WholeNet.h"
#include "platform/Random.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace {

const QString Letters = QStringLiteral("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");

struct TSample {
    TBitmap glyph;
    int letter; // 1..33
    QString font;
};

std::vector<TSample> loadFolder(const QString &path)
{
    std::vector<TSample> samples;
    const QDir dir(path);
    for (const QString &name : dir.entryList({"*.bmp"}, QDir::Files, QDir::Name)) {
        const int letter = Letters.indexOf(name.left(1)) + 1;
        if (letter == 0)
            continue;
        samples.push_back({BitmapFromQImage(QImage(dir.filePath(name))), letter,
                           name.mid(2, name.size() - 6)});
    }
    return samples;
}

TBitmap strokes(const TBitmap &glyph)
{
    TGlyphInputs ink{};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ink[y * 32 + x] = glyph.Pixel(x, y) != clWhite ? 1.0 : 0.0;
    const TGlyphInputs thin = ThinGlyph(ink);
    TBitmap out(32, 32);
    for (int i = 0; i < 1024; ++i)
        if (thin[i] > 0)
            out.SetPixel(i % 32, i / 32, clBlack);
    return out;
}

enum class Step { Drawn, Box, ThinWiden, Blur, Quantised };

struct TConfig {
    Step step = Step::Quantised;
    bool thin = true;
    int radius = 1;
    int quant = 0; // 0 nearest by logarithm, 1 nearest, 2 down to a power of two
    int variations = 0;
    TVariationRanges ranges;
    bool shuffle = true;
    int passes = 20;
    bool perSample = false; // each sample its own variations
};

double quantise(double g, int mode)
{
    if (mode == 0)
        return QuantiseGlyph(TGlyphInputs{g})[0];
    static const double levels[6] = {0.0, 1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 2, 1.0};
    if (mode == 1) {
        double best = 0;
        for (double l : levels)
            if (std::abs(g - l) < std::abs(g - best))
                best = l;
        return best;
    }
    double best = 0;
    for (double l : levels)
        if (l <= g)
            best = l;
    return best;
}

TGlyphInputs prepare(const TBitmap &glyph, const TVariation &v, const TConfig &c)
{
    if (c.step == Step::Drawn) {
        TGlyphInputs in{};
        for (int i = 0; i < 1024; ++i)
            in[i] = glyph.Pixel(i % 32, i / 32) != clWhite ? 1.0 : 0.0;
        return in;
    }
    TGlyphInputs g = BoxGlyph(glyph, v);
    if (c.step == Step::Box)
        return g;
    g = WidenGlyph(c.thin ? ThinGlyph(g) : g, c.radius);
    if (c.step == Step::ThinWiden)
        return g;
    g = BlurGlyph(g);
    if (c.step == Step::Blur)
        return g;
    for (double &x : g)
        x = quantise(x, c.quant);
    return g;
}

// The network's rule in doubles, the neurons side by side so that each sum
// still runs over the inputs in order; inputs that are 0.0 add nothing.
class TModel {
public:
    explicit TModel(quint32 seed) : w_(1024 * 33)
    {
        RandSeed(seed);
        for (int k = 0; k < 33; ++k)
            for (int i = 0; i < 1024; ++i)
                w_[i * 33 + k] = Random(10);
    }
    void outputs(const float *x, double *out) const
    {
        double sum[33] = {};
        for (int i = 0; i < 1024; ++i)
            if (x[i] != 0)
                for (int k = 0; k < 33; ++k)
                    sum[k] += x[i] * w_[i * 33 + k];
        for (int k = 0; k < 33; ++k)
            out[k] = 1.0 / (1.0 + std::exp(-sum[k]));
    }
    void teach(const float *x, int letter)
    {
        double out[33], err[33];
        outputs(x, out);
        for (int k = 0; k < 33; ++k)
            err[k] = (k + 1 == letter ? 1.0 : 0.0) - out[k];
        for (int i = 0; i < 1024; ++i)
            if (x[i] != 0)
                for (int k = 0; k < 33; ++k)
                    w_[i * 33 + k] += 0.5 * x[i] * err[k];
    }
    int winner(const float *x) const
    {
        double out[33];
        outputs(x, out);
        int best = 0;
        for (int k = 1; k < 33; ++k)
            if (out[k] > out[best])
                best = k;
        return best + 1;
    }

private:
    std::vector<double> w_;
};

struct TItem {
    std::vector<float> x;
    int letter;
};

TItem item(const TGlyphInputs &in, int letter)
{
    return {std::vector<float>(in.begin(), in.end()), letter};
}

std::vector<int> shuffled(int n, TVariationRandom &random)
{
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i)
        order[i] = i;
    for (int i = n - 1; i > 0; --i)
        std::swap(order[i], order[random.Next() % quint32(i + 1)]);
    return order;
}

std::vector<TItem> teachingItems(const std::vector<const TSample *> &taught, const TConfig &c)
{
    std::vector<TItem> items;
    for (size_t n = 0; n < taught.size(); ++n) {
        items.push_back(item(prepare(taught[n]->glyph, {}, c), taught[n]->letter));
        // Each sample its own set: the seed plus its place in name order.
        const std::vector<TVariation> own = c.perSample ? MakeVariations(c.variations, 20261216 + n, c.ranges)
                                                        : MakeVariations(c.variations, 20261216, c.ranges);
        for (const TVariation &v : own)
            items.push_back(item(prepare(taught[n]->glyph, v, c), taught[n]->letter));
    }
    return items;
}

void teachModel(TModel &model, const std::vector<TItem> &items, const TConfig &c)
{
    TVariationRandom random(7);
    for (int pass = 0; pass < c.passes; ++pass) {
        if (c.shuffle) {
            for (int n : shuffled(int(items.size()), random))
                model.teach(items[n].x.data(), items[n].letter);
        } else {
            // By letter, as a folder listed by name gives them.
            std::vector<int> order(items.size());
            for (size_t n = 0; n < items.size(); ++n)
                order[n] = int(n);
            std::stable_sort(order.begin(), order.end(),
                             [&](int a, int b) { return items[a].letter < items[b].letter; });
            for (int n : order)
                model.teach(items[n].x.data(), items[n].letter);
        }
    }
}

double accuracy(const TModel &model, const std::vector<TItem> &tests)
{
    int right = 0;
    for (const TItem &t : tests)
        right += model.winner(t.x.data()) == t.letter;
    return 100.0 * right / tests.size();
}

// Mean accuracy over four folds of fonts, on print and on one-pixel strokes.
void folds(const std::vector<TSample> &samples, const TConfig &c, const char *label)
{
    std::map<QString, int> fold;
    for (const TSample &s : samples)
        fold.emplace(s.font, 0);
    int n = 0;
    for (auto &[font, f] : fold)
        f = n++ % 4;
    double print = 0, stroke = 0;
    for (int f = 0; f < 4; ++f) {
        std::vector<const TSample *> taught;
        std::vector<TItem> printTests, strokeTests;
        for (const TSample &s : samples)
            if (fold[s.font] != f)
                taught.push_back(&s);
            else {
                printTests.push_back(item(prepare(s.glyph, {}, c), s.letter));
                strokeTests.push_back(item(prepare(strokes(s.glyph), {}, c), s.letter));
            }
        TModel model(1000 + f);
        teachModel(model, teachingItems(taught, c), c);
        print += accuracy(model, printTests) / 4;
        stroke += accuracy(model, strokeTests) / 4;
    }
    std::printf("%-44s print %5.1f%%  strokes %5.1f%%\n", label, print, stroke);
    std::fflush(stdout);
}

void steps(const std::vector<TSample> &samples)
{
    TConfig c;
    c.step = Step::Drawn;
    folds(samples, c, "as drawn");
    c.step = Step::Box;
    folds(samples, c, "box scaled");
    c.step = Step::ThinWiden;
    c.thin = false;
    c.radius = 0;
    for (int r : {1, 2}) {
        c.thin = true;
        c.radius = r;
        folds(samples, c, qPrintable(QString("thinned, widened to %1").arg(2 * r + 1)));
    }
    c.step = Step::Blur;
    for (int r : {0, 1, 2}) {
        c.radius = r;
        folds(samples, c, qPrintable(QString("thinned, widened to %1, blurred").arg(2 * r + 1)));
    }
    c.radius = 1;
    c.thin = false;
    folds(samples, c, "not thinned, widened to 3, blurred");
    c.thin = true;
    c.step = Step::Quantised;
    for (int q : {0, 1, 2}) {
        c.quant = q;
        folds(samples, c, qPrintable(QString("... quantised %1").arg(q)));
    }
}

// The exact network taught on every sample, measured on each held-out folder.
void finalRun(const std::vector<TSample> &samples, const QString &images, const TConfig &c)
{
    std::vector<const TSample *> taught;
    for (const TSample &s : samples)
        taught.push_back(&s);
    const std::vector<TItem> items = teachingItems(taught, c);
    RandSeed(1251);
    TWholeNet net;
    net.Create();
    TVariationRandom random(7);
    TGlyphInputs in;
    for (int pass = 0; pass < c.passes; ++pass)
        for (int n : shuffled(int(items.size()), random)) {
            std::copy(items[n].x.begin(), items[n].x.end(), in.begin());
            net.Present(in);
            net.Teach(items[n].letter);
        }
    const QDir held(images + "/проверка");
    for (const QString &sub : held.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        int right = 0, all = 0;
        for (const TSample &s : loadFolder(held.filePath(sub))) {
            net.Present(PrepareGlyph(s.glyph));
            right += net.Winner() == s.letter;
            ++all;
        }
        std::printf("held out %s: %.1f%% (%d/%d)\n", qPrintable(sub), 100.0 * right / all, right, all);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s IMAGES steps | run [key=value...] [final]\n", argv[0]);
        return 2;
    }
    const QString images = QString::fromLocal8Bit(argv[1]);
    const std::vector<TSample> samples = loadFolder(images);
    std::printf("%zu samples\n", samples.size());
    const QString mode = argv[2];
    if (mode == "steps")
        steps(samples);
    // run key=value...: one configuration, e.g. "run v=4 degrees=7 bend=1".
    if (mode == "run") {
        TConfig c;
        QString label;
        for (int a = 3; a < argc; ++a) {
            const QStringList kv = QString(argv[a]).split('=');
            const double v = kv.value(1).toDouble();
            const QString k = kv[0];
            if (k == "v") c.variations = int(v);
            else if (k == "per") c.perSample = v != 0;
            else if (k == "shuffle") c.shuffle = v != 0;
            else if (k == "passes") c.passes = int(v);
            else if (k == "radius") c.radius = int(v);
            else if (k == "degrees") c.ranges.degrees = v;
            else if (k == "shear") c.ranges.shear = v;
            else if (k == "scale") c.ranges.scale = v;
            else if (k == "aspect") c.ranges.aspect = v;
            else if (k == "shift") c.ranges.shift = v;
            else if (k == "bend") c.ranges.bend = v;
            else if (k == "step") c.step = Step(int(v));
            else if (k == "final") {}
            else { std::fprintf(stderr, "unknown %s\n", argv[a]); return 2; }
            label += QString(argv[a]) + ' ';
        }
        if (label.contains("final"))
            finalRun(samples, images, c);
        else
            folds(samples, c, qPrintable(label));
    }
    return 0;
}
