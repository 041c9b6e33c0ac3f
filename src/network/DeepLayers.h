#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

// The deep network's layers as plain float32 loops over fixed sizes, each
// the forward step and its gradients. Every sum runs in one fixed order, and
// the innermost loops run over independent outputs (channels or units), so
// the compiler may vectorise them with any width and the bits stay the same:
// no reduction is ever reassociated, and nothing is contracted into FMA
// (-ffp-contract=off). Activations lie pixel by pixel, channels innermost
// (row y, column x, channel c at (y · side + x) · channels + c).
namespace deeplayers {

// Four float lanes, each its own sum: GCC's vector extension, which any
// x86-64 processor runs with SSE.
typedef float V4 __attribute__((vector_size(16)));
constexpr int Lanes4 = 4;

inline V4 Load4(const float *from)
{
    V4 v;
    std::memcpy(&v, from, sizeof v);
    return v;
}

inline void Store4(float *to, V4 v)
{
    std::memcpy(to, &v, sizeof v);
}

inline V4 Splat4(float value)
{
    return V4{value, value, value, value};
}

// A 3×3 convolution over an input of InSide × InSide × In that already holds
// its zero border, giving (InSide - 2)² × Out sums: out = b + Σ in · w, the
// terms in the order row, column, input channel. Weight (ky, kx, ci, co) at
// ((ky · 3 + kx) · In + ci) · Out + co.
template <int InSide, int In, int Out>
void ConvForward(const float *__restrict in, const float *__restrict w, const float *__restrict b,
                 float *__restrict out)
{
    static_assert(Out % Lanes4 == 0, "the output channels fill whole vectors");
    constexpr int OutSide = InSide - 2, Vectors = Out / Lanes4;
    for (int y = 0; y < OutSide; ++y)
        for (int x = 0; x < OutSide; ++x) {
            V4 sum[Vectors];
            #pragma GCC unroll 16
            for (int v = 0; v < Vectors; ++v)
                sum[v] = Load4(b + Lanes4 * v);
            for (int ky = 0; ky < 3; ++ky)
                for (int kx = 0; kx < 3; ++kx) {
                    const float *pixel = in + ((y + ky) * InSide + x + kx) * In;
                    const float *weights = w + (ky * 3 + kx) * In * Out;
                    for (int ci = 0; ci < In; ++ci) {
                        const V4 value = Splat4(pixel[ci]);
                        #pragma GCC unroll 16
                        for (int v = 0; v < Vectors; ++v)
                            sum[v] += value * Load4(weights + ci * Out + Lanes4 * v);
                    }
                }
            #pragma GCC unroll 16
            for (int v = 0; v < Vectors; ++v)
                Store4(out + (y * OutSide + x) * Out + Lanes4 * v, sum[v]);
        }
}

// The gradients of ConvForward given dOut, the gradient of its sums: dw and
// db are added to (the pixels in the order of ConvForward); dIn, when not
// null, is set for the whole bordered input. wt is w with its channels
// swapped, weight (ky, kx, co, ci) at ((ky · 3 + kx) · Out + co) · In + ci,
// so that the input's gradient too is summed over independent lanes.
template <int InSide, int In, int Out>
void ConvBackward(const float *__restrict in, const float *__restrict wt, const float *__restrict dOut,
                  float *__restrict dw, float *__restrict db, float *__restrict dIn)
{
    static_assert(Out % Lanes4 == 0, "the output channels fill whole vectors");
    static_assert(In % Lanes4 == 0 || In == 1, "the input channels fill whole vectors");
    constexpr int OutSide = InSide - 2, Vectors = Out / Lanes4, InVectors = In / Lanes4;
    if (dIn)
        std::fill_n(dIn, InSide * InSide * In, 0.0f);
    for (int y = 0; y < OutSide; ++y)
        for (int x = 0; x < OutSide; ++x) {
            const float *grad = dOut + (y * OutSide + x) * Out;
            V4 grads[Vectors];
            #pragma GCC unroll 16
            for (int v = 0; v < Vectors; ++v) {
                grads[v] = Load4(grad + Lanes4 * v);
                Store4(db + Lanes4 * v, Load4(db + Lanes4 * v) + grads[v]);
            }
            for (int ky = 0; ky < 3; ++ky)
                for (int kx = 0; kx < 3; ++kx) {
                    const int at = ((y + ky) * InSide + x + kx) * In;
                    float *weightGrads = dw + (ky * 3 + kx) * In * Out;
                    for (int ci = 0; ci < In; ++ci) {
                        const V4 value = Splat4(in[at + ci]);
                        #pragma GCC unroll 16
                        for (int v = 0; v < Vectors; ++v) {
                            float *to = weightGrads + ci * Out + Lanes4 * v;
                            Store4(to, Load4(to) + value * grads[v]);
                        }
                    }
                    if constexpr (InVectors > 0) {
                        if (!dIn)
                            continue;
                        const float *swapped = wt + (ky * 3 + kx) * Out * In;
                        V4 sum[InVectors];
                        #pragma GCC unroll 16
                        for (int v = 0; v < InVectors; ++v)
                            sum[v] = Load4(dIn + at + Lanes4 * v);
                        for (int co = 0; co < Out; ++co) {
                            const V4 g = Splat4(grad[co]);
                            #pragma GCC unroll 16
                            for (int v = 0; v < InVectors; ++v)
                                sum[v] += Load4(swapped + co * In + Lanes4 * v) * g;
                        }
                        #pragma GCC unroll 16
                        for (int v = 0; v < InVectors; ++v)
                            Store4(dIn + at + Lanes4 * v, sum[v]);
                    }
                }
        }
}

// w's channels swapped for ConvBackward.
template <int In, int Out>
void SwapChannels(const float *w, float *wt)
{
    for (int k = 0; k < 9; ++k)
        for (int ci = 0; ci < In; ++ci)
            for (int co = 0; co < Out; ++co)
                wt[(k * Out + co) * In + ci] = w[(k * In + ci) * Out + co];
}

// ReLU then 2×2 max pooling of Side × Side × C sums, into the inside of an
// output of side Side / 2 + 2 · Border whose border is left as it is. which
// keeps, for each output, the place (0..3) of its maximum in its square, the
// first of equals; a square whose sums are all at most 0 gives 0.
template <int Side, int C, int Border>
void ReluPoolForward(const float *__restrict sums, float *__restrict out, std::uint8_t *__restrict which)
{
    constexpr int Half = Side / 2, OutSide = Half + 2 * Border;
    for (int y = 0; y < Half; ++y)
        for (int x = 0; x < Half; ++x)
            for (int c = 0; c < C; ++c) {
                float best = 0.0f;
                std::uint8_t place = 0;
                for (int q = 0; q < 4; ++q) {
                    const float v = sums[((2 * y + q / 2) * Side + 2 * x + q % 2) * C + c];
                    if (v > best) {
                        best = v;
                        place = std::uint8_t(q);
                    }
                }
                out[((y + Border) * OutSide + x + Border) * C + c] = best;
                which[(y * Half + x) * C + c] = place;
            }
}

// The gradient of ReluPoolForward's sums from dOut, laid out as its output
// (border included): each output's gradient goes to its maximum when that
// was above 0, every other sum gets 0.
template <int Side, int C, int Border>
void ReluPoolBackward(const float *sums, const std::uint8_t *which, const float *dOut, float *dSums)
{
    constexpr int Half = Side / 2, OutSide = Half + 2 * Border;
    std::fill_n(dSums, Side * Side * C, 0.0f);
    for (int y = 0; y < Half; ++y)
        for (int x = 0; x < Half; ++x)
            for (int c = 0; c < C; ++c) {
                const int q = which[(y * Half + x) * C + c];
                const int at = ((2 * y + q / 2) * Side + 2 * x + q % 2) * C + c;
                if (sums[at] > 0.0f)
                    dSums[at] = dOut[((y + Border) * OutSide + x + Border) * C + c];
            }
}

// A dense layer: out = b + Σ in[i] · w[i], inputs in ascending order, the
// weight of input i to output o at i · Out + o.
template <int In, int Out>
void DenseForward(const float *__restrict in, const float *__restrict w, const float *__restrict b,
                  float *__restrict out)
{
    if constexpr (Out % Lanes4 == 0) {
        constexpr int Vectors = Out / Lanes4;
        V4 sum[Vectors];
#pragma GCC unroll 16
        for (int v = 0; v < Vectors; ++v)
            sum[v] = Load4(b + Lanes4 * v);
        for (int i = 0; i < In; ++i) {
            const V4 value = Splat4(in[i]);
#pragma GCC unroll 16
            for (int v = 0; v < Vectors; ++v)
                sum[v] += value * Load4(w + i * Out + Lanes4 * v);
        }
#pragma GCC unroll 16
        for (int v = 0; v < Vectors; ++v)
            Store4(out + Lanes4 * v, sum[v]);
    } else {
        float sum[Out];
        std::copy_n(b, Out, sum);
        for (int i = 0; i < In; ++i)
            for (int o = 0; o < Out; ++o)
                sum[o] += in[i] * w[i * Out + o];
        std::copy_n(sum, Out, out);
    }
}

// Lanes of the dense layer's input gradient: each input's sum over the
// outputs is taken as this many partial sums, lane l over the outputs o with
// o % Lanes == l, added up in lane order at the end.
constexpr int DenseLanes = 8;

// The gradients of DenseForward given dOut: dw and db set, dIn (when not
// null) set too.
template <int In, int Out>
void DenseBackward(const float *__restrict in, const float *__restrict w, const float *__restrict dOut,
                   float *__restrict dw, float *__restrict db, float *__restrict dIn)
{
    std::copy_n(dOut, Out, db);
    if constexpr (Out % Lanes4 == 0) {
        for (int i = 0; i < In; ++i) {
            const V4 value = Splat4(in[i]);
#pragma GCC unroll 16
            for (int o = 0; o < Out; o += Lanes4)
                Store4(dw + i * Out + o, value * Load4(dOut + o));
        }
    } else {
        for (int i = 0; i < In; ++i)
            for (int o = 0; o < Out; ++o)
                dw[i * Out + o] = in[i] * dOut[o];
    }
    if (!dIn)
        return;
    constexpr int Whole = Out / DenseLanes * DenseLanes;
    for (int i = 0; i < In; ++i) {
        const float *row = w + i * Out;
        float lane[DenseLanes] = {};
        for (int o = 0; o < Whole; o += DenseLanes)
            for (int l = 0; l < DenseLanes; ++l)
                lane[l] += row[o + l] * dOut[o + l];
        for (int o = Whole; o < Out; ++o)
            lane[o - Whole] += row[o] * dOut[o];
        float sum = 0.0f;
        for (int l = 0; l < DenseLanes; ++l)
            sum += lane[l];
        dIn[i] = sum;
    }
}

// ReLU of sums into out; its gradient zeroes grad where the sum was not
// above 0.
template <int N>
void Relu(const float *sums, float *out)
{
    for (int n = 0; n < N; ++n)
        out[n] = sums[n] > 0.0f ? sums[n] : 0.0f;
}

template <int N>
void ReluBackward(const float *sums, float *grad)
{
    for (int n = 0; n < N; ++n)
        if (!(sums[n] > 0.0f))
            grad[n] = 0.0f;
}

} // namespace deeplayers
