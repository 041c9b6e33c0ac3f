// The kernels that differ between instruction sets only in the width of a
// vector, written once over the set's vector operations. Each set's file
// includes this inside its own namespace, within its own target options,
// after defining:
//   Vec    its vector operations (see FastKernelsSse2.cpp for what each does);
//   PaletteSums, ExpandPalette  declared, to be defined after this file.
// No header may be included from here: whatever this file brings in must be
// compiled for the set that includes it, and nothing else.
// See FastKernels.cpp for why the kernels are exact.

namespace {

using Reg = Vec::Reg;
using Marks = Vec::Marks;
constexpr int Width = Vec::Width;
// The vectors of a row of the column matrix that hold its lanes.
constexpr int ColumnVectors = (ColumnLanes + Width - 1) / Width;
// The bits of the lanes of one vector.
constexpr std::uint64_t VectorLanes = (std::uint64_t(1) << Width) - 1;

// The exact error of s = a + b (TwoSum).
inline Reg SumError(Reg a, Reg b, Reg s)
{
    const Reg bPart = Vec::Sub(s, a);
    const Reg aPart = Vec::Sub(s, bPart);
    return Vec::Add(Vec::Sub(a, aPart), Vec::Sub(b, bPart));
}

// One step of running sums: a + b, with the lanes whose double sum may differ
// from the extended one marked in risky.
inline Reg Step(Reg a, Reg b, Reg nudge, Marks &risky)
{
    const Reg sum = Vec::Add(a, b);
    Vec::MarkOddMoved(risky, sum, Vec::Nudged(SumError(a, b, sum), nudge, sum));
    return sum;
}

// The 64-bit rounding of a + b made a double: TNeuron's correction of a by b.
inline Reg RoundedSum(Reg a, Reg b)
{
    const Reg s = Vec::Add(a, b);
    const Reg error = SumError(a, b, s);
    const Reg m = Vec::Mul(Vec::And(s, Vec::Bits(ExponentBits)), Vec::Set1(RoundingMagic));
    return Vec::Add(s, Vec::Sub(Vec::Add(error, m), m));
}

inline Reg Magnitude(Reg v) { return Vec::And(v, Vec::Bits(MagnitudeBits)); }

// Calls pass(n, first) for passes of n vectors of lanes, Vectors at a time
// and what is left in one shorter pass, over the lanes of the column matrix;
// n is a std::integral_constant, for the pass's registers to be its own.
template <int Vectors, typename Pass>
inline void InPasses(Pass pass)
{
    constexpr int Whole = ColumnVectors / Vectors * Vectors;
    for (int v = 0; v < Whole; v += Vectors)
        pass(std::integral_constant<int, Vectors>(), Width * v);
    if constexpr (Whole < ColumnVectors)
        pass(std::integral_constant<int, ColumnVectors - Whole>(), Width * Whole);
}

// Running sums of Vectors vectors of lanes from `first` on.
template <int Vectors>
void ColumnPass(const double *matrix, const LitInputs &lit, int first, double *sums)
{
    const Reg nudge = Vec::Set1(NudgeFactor);
    Reg sum[Vectors];
#pragma GCC unroll 8
    for (int v = 0; v < Vectors; ++v)
        sum[v] = Vec::Zero();
    for (int block = 0; block < lit.count; block += ColumnBlock) {
        const int steps = std::min(ColumnBlock, lit.count - block);
        alignas(64) double start[Width * Vectors];
        Marks risky[Vectors];
#pragma GCC unroll 8
        for (int v = 0; v < Vectors; ++v) {
            Vec::Store(start + Width * v, sum[v]);
            risky[v] = Vec::NoMarks();
        }
        for (int t = block; t < block + steps; ++t) {
            const double *row = matrix + lit.rows[t] * ColumnStride + first;
            const Reg level = Vec::Set1(lit.levels[t]);
            const Reg inverse = Vec::Set1(lit.inverses[t]);
#pragma GCC unroll 8
            for (int v = 0; v < Vectors; ++v) {
                const Reg w = Vec::Load(row + Width * v);
                const Reg p = Vec::Mul(w, level);
                // A product that lost bits below the least normal double.
                Vec::MarkUnequal(risky[v], Vec::Mul(p, inverse), w);
                sum[v] = Step(sum[v], p, nudge, risky[v]);
            }
        }
        std::uint64_t redo = 0;
#pragma GCC unroll 8
        for (int v = 0; v < Vectors; ++v)
            redo |= std::uint64_t(Vec::Marked(risky[v])) << (Width * v);
        if (redo) {
            alignas(64) double to[Width * Vectors];
#pragma GCC unroll 8
            for (int v = 0; v < Vectors; ++v)
                Vec::Store(to + Width * v, sum[v]);
            RedoColumns(matrix + first, lit, redo, block, steps, start, to);
#pragma GCC unroll 8
            for (int v = 0; v < Vectors; ++v)
                sum[v] = Vec::Load(to + Width * v);
        }
    }
#pragma GCC unroll 8
    for (int v = 0; v < Vectors; ++v)
        Vec::Store(sums + first + Width * v, sum[v]);
}

// Rough sums of Vectors vectors of lanes from `first` on.
template <int Vectors>
void RoughPass(const double *matrix, const LitInputs &lit, int first, double *sums, double *absSums)
{
    Reg sum[Vectors], absSum[Vectors];
#pragma GCC unroll 8
    for (int v = 0; v < Vectors; ++v)
        sum[v] = absSum[v] = Vec::Zero();
    for (int t = 0; t < lit.count; ++t) {
        const double *row = matrix + lit.rows[t] * ColumnStride + first;
        const Reg level = Vec::Set1(lit.levels[t]);
#pragma GCC unroll 8
        for (int v = 0; v < Vectors; ++v) {
            const Reg w = Vec::Load(row + Width * v);
            sum[v] = Vec::ProductSum(w, level, sum[v]);
            absSum[v] = Vec::ProductSum(Magnitude(w), level, absSum[v]);
        }
    }
#pragma GCC unroll 8
    for (int v = 0; v < Vectors; ++v) {
        Vec::Store(sums + first + Width * v, sum[v]);
        Vec::Store(absSums + first + Width * v, absSum[v]);
    }
}

// The corrections of Vectors vectors of lanes from `first` on, of the lanes
// of `lanes` (bit k for lane k), or of every lane when not Masked.
template <int Vectors, bool Masked>
void CorrectionPass(double *matrix, const LitInputs &lit, int first, const double (*table)[ColumnStride],
                    std::uint64_t lanes)
{
    Vec::LaneMask mask[Vectors];
#pragma GCC unroll 8
    for (int v = 0; v < Vectors; ++v)
        mask[v] = Vec::MaskOf(lanes >> (first + Width * v));
    for (int t = 0; t < lit.count; ++t) {
        double *row = matrix + lit.rows[t] * ColumnStride + first;
        const double *correction = table[lit.shifts[t]] + first;
#pragma GCC unroll 8
        for (int v = 0; v < Vectors; ++v) {
            const Reg w = Vec::Load(row + Width * v);
            const Reg corrected = RoundedSum(w, Vec::Load(correction + Width * v));
            if (Masked)
                Vec::StoreWhere(row + Width * v, mask[v], corrected, w);
            else
                Vec::Store(row + Width * v, corrected);
        }
    }
}

// The sigmoid of each lane of x where it can be told to the bit, NaN
// elsewhere (see QuickSigmoids in FastKernels.cpp), for a set with fused
// multiply-adds.
template <typename V>
inline typename V::Reg FusedSigmoidLanes(typename V::Reg x)
{
    using R = typename V::Reg;
    const R one = V::Set1(1.0);
    const auto ok = V::NotAbove(Magnitude(x), V::Set1(700.0));
    const R y = V::ZeroUnless(ok, V::Sub(V::Zero(), x));
    const R k = V::Nearest(V::Mul(y, V::Set1(InverseStep)));
    // r = rHigh + rLow, exactly but for the last bits of k times the third part.
    const R first = V::NegMulAdd(k, V::Set1(StepFirst), y);
    const R second = V::Mul(k, V::Set1(StepSecond));
    const R secondLow = V::MulSub(k, V::Set1(StepSecond), second);
    const R rHigh = V::Sub(first, second);
    const R bPart = V::Sub(rHigh, first);
    const R aPart = V::Sub(rHigh, bPart);
    R rLow = V::Sub(V::Sub(first, aPart), V::Add(second, bPart));
    rLow = V::NegMulAdd(k, V::Set1(StepThird), V::Sub(rLow, secondLow));
    // e^r - 1 = pHigh + pLow: r, and r^2 / 2 + ... + r^8 / 8! in doubles.
    R poly = V::MulAdd(rHigh, V::Set1(1.0 / 40320), V::Set1(1.0 / 5040));
    for (const double c : {1.0 / 720, 1.0 / 120, 1.0 / 24, 1.0 / 6, 0.5})
        poly = V::MulAdd(rHigh, poly, V::Set1(c));
    const R tail = V::MulAdd(V::Mul(rHigh, rHigh), poly, V::Mul(rHigh, rLow));
    const R low = V::Add(rLow, tail);
    const R pHigh = V::Add(rHigh, low);
    const R pLow = V::Sub(low, V::Sub(pHigh, rHigh));
    // e = 2^(j/64) (1 + p) 2^m, with k = 64m + j.
    R tHigh, tLow, scale;
    V::PowerParts(k, tHigh, tLow, scale);
    const R product = V::Mul(tHigh, pHigh);
    const R productLow = V::MulSub(tHigh, pHigh, product);
    const R sum = V::Add(tHigh, product);
    R eLow = V::Sub(product, V::Sub(sum, tHigh));
    eLow = V::Add(eLow, V::Add(productLow, V::Add(tLow, V::MulAdd(tLow, pHigh, V::Mul(tHigh, pLow)))));
    R eHigh = V::Add(sum, eLow);
    eLow = V::Sub(eLow, V::Sub(eHigh, sum));
    eHigh = V::Mul(eHigh, scale);
    eLow = V::Mul(eLow, scale);
    // d = 1 + e, then its inverse q + qLow: 1 - q * dHigh is exact for the
    // rounded quotient q.
    const R dHigh = V::Add(one, eHigh);
    const R ePart = V::Sub(dHigh, one);
    const R onePart = V::Sub(dHigh, ePart);
    const R dLow = V::Add(V::Add(V::Sub(one, onePart), V::Sub(eHigh, ePart)), eLow);
    const R q = V::Div(one, dHigh);
    const R remainder = V::NegMulAdd(q, dLow, V::NegMulAdd(q, dHigh, one));
    const R qLow = V::Mul(q, remainder);
    const R band = V::Mul(q, V::Set1(0x1p-58));
    const R below = V::Add(q, V::Sub(qLow, band));
    const R above = V::Add(q, V::Add(qLow, band));
    return V::Select(V::EqualWhere(ok, below, above), below, V::Set1(NAN));
}

void ExactSums8(const double *const *rows, double *out)
{
    constexpr int Chains = 8 / Width;
    const Reg nudge = Vec::Set1(NudgeFactor);
    Reg sum[Chains];
#pragma GCC unroll 8
    for (int c = 0; c < Chains; ++c)
        sum[c] = Vec::Zero();
    for (int i = 0; i < RowSize; i += Width) {
        // With eight rows read side by side, more streams than the hardware
        // prefetcher follows well, where a step reads a whole line of each.
        if (Vec::Prefetch)
            for (int k = 0; k < 8; ++k)
                _mm_prefetch(reinterpret_cast<const char *>(rows[k] + i + PrefetchAhead), _MM_HINT_T0);
        Reg column[Chains][Width], start[Chains];
        Marks risky[Chains];
#pragma GCC unroll 8
        for (int c = 0; c < Chains; ++c) {
            Vec::Transpose(rows + Width * c, i, column[c]);
            start[c] = sum[c];
            risky[c] = Vec::NoMarks();
        }
#pragma GCC unroll 8
        for (int j = 0; j < Width; ++j)
#pragma GCC unroll 8
            for (int c = 0; c < Chains; ++c)
                sum[c] = Step(sum[c], column[c][j], nudge, risky[c]);
        Marks any = risky[0];
#pragma GCC unroll 8
        for (int c = 1; c < Chains; ++c)
            any = Vec::Either(any, risky[c]);
        if (Vec::Marked(any)) {
            alignas(64) double from[8], to[8];
            unsigned lanes = 0;
#pragma GCC unroll 8
            for (int c = 0; c < Chains; ++c) {
                Vec::Store(from + Width * c, start[c]);
                Vec::Store(to + Width * c, sum[c]);
                lanes |= Vec::Marked(risky[c]) << (Width * c);
            }
            RedoLanes(rows, lanes, i, Width, from, to);
#pragma GCC unroll 8
            for (int c = 0; c < Chains; ++c)
                sum[c] = Vec::Load(to + Width * c);
        }
    }
#pragma GCC unroll 8
    for (int c = 0; c < Chains; ++c)
        Vec::StoreU(out + Width * c, sum[c]);
}

// The running sum of one row alone with the test of the vector kernels, in
// scalar operations: cheaper than a vector kernel with one lane of use.
double ExactSumScalar(const double *row)
{
    double sum = +0.0;
    for (int i = 0; i < RowSize; i += 8) {
        const double start = sum;
        bool risky = false;
        for (int j = 0; j < 8; ++j) {
            const double a = sum, b = row[i + j];
            sum = a + b;
            const double bPart = sum - a, aPart = sum - bPart;
            const double nudged = Vec::NudgedScalar((a - aPart) + (b - bPart), NudgeFactor, sum);
            risky |= (std::bit_cast<std::uint64_t>(sum) & 1) != 0 && nudged != sum;
        }
        if (risky) {
            // Copies, so that the running sum itself can stay in a register.
            double from = start, to = sum;
            RedoLanes(&row, 1, i, 8, &from, &to);
            sum = to;
        }
    }
    return sum;
}

void RoughSum(const double *row, double *sum, double *absSum)
{
    Reg s[4], a[4];
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k)
        s[k] = a[k] = Vec::Zero();
    for (int i = 0; i < RowSize; i += 4 * Width) {
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) {
            const Reg w = Vec::LoadU(row + i + Width * k);
            s[k] = Vec::Add(s[k], w);
            a[k] = Vec::Add(a[k], Magnitude(w));
        }
    }
    *sum = Vec::HorizontalSum(Vec::Add(Vec::Add(s[0], s[1]), Vec::Add(s[2], s[3])));
    *absSum = Vec::HorizontalSum(Vec::Add(Vec::Add(a[0], a[1]), Vec::Add(a[2], a[3])));
}

void AddToRow(double *row, double c)
{
    const Reg correction = Vec::Set1(c);
#pragma GCC unroll 2
    for (int i = 0; i < RowSize; i += Width)
        Vec::StoreU(row + i, RoundedSum(Vec::LoadU(row + i), correction));
}

// out[j] := the correction of in[j] by c, as AddToRow, for j < 16; out is
// aligned to 64 bytes.
void AddTo16(const double *in, double *out, double c)
{
    const Reg correction = Vec::Set1(c);
#pragma GCC unroll 8
    for (int j = 0; j < 16; j += Width)
        Vec::Store(out + j, RoundedSum(Vec::LoadU(in + j), correction));
}

void QuickSigmoids(const double *x, double *out, int count)
{
    for (int first = 0; first < count; first += Width) {
        alignas(64) double in[Width] = {}, result[Width];
        const int n = std::min(Width, count - first);
        std::copy(x + first, x + first + n, in);
        Vec::Store(result, Vec::SigmoidLanes(Vec::Load(in)));
        std::copy(result, result + n, out + first);
    }
}

void NotZeros(const double *values, std::uint64_t *bits)
{
    for (int w = 0; w < RowSize / 64; ++w) {
        std::uint64_t word = 0;
        for (int j = 0; j < 64; j += Width)
            word |= std::uint64_t(Vec::NotZero(Vec::LoadU(values + 64 * w + j))) << j;
        bits[w] = word;
    }
}

// Vec::ColumnVectors at a time: more would want more registers than there
// are. Lanes asked for alone go a vector at a time.
void ColumnSums(const double *matrix, const LitInputs &lit, double *sums, std::uint64_t lanes)
{
    alignas(64) double out[Width * ColumnVectors];
    if (lanes == AllLanes) {
        InPasses<Vec::ColumnVectors>(
            [&](auto vectors, int first) { ColumnPass<decltype(vectors)::value>(matrix, lit, first, out); });
    } else {
        for (int first = 0; first < Width * ColumnVectors; first += Width)
            if ((lanes >> first) & VectorLanes)
                ColumnPass<1>(matrix, lit, first, out);
    }
    for (; lanes != 0; lanes &= lanes - 1)
        sums[std::countr_zero(lanes)] = out[std::countr_zero(lanes)];
}

void ColumnRoughSums(const double *matrix, const LitInputs &lit, double *sums, double *absSums)
{
    alignas(64) double s[Width * ColumnVectors], a[Width * ColumnVectors];
    InPasses<Vec::RoughVectors>([&](auto vectors, int first) { RoughPass<decltype(vectors)::value>(matrix, lit, first, s, a); });
    std::copy(s, s + ColumnLanes, sums);
    std::copy(a, a + ColumnLanes, absSums);
}

void ColumnCorrections(double *matrix, const LitInputs &lit, const double *errors, std::uint64_t lanes)
{
    alignas(64) double table[5][ColumnStride];
    CorrectionTable(errors, table);
    InPasses<Vec::CorrectionVectors>([&](auto vectors, int first) {
        const std::uint64_t span = (std::uint64_t(1) << (Width * decltype(vectors)::value)) - 1;
        const std::uint64_t asked = (lanes >> first) & span;
        // Most often every lane is corrected, and no blending is needed.
        if (asked == ((AllLanes >> first) & span))
            CorrectionPass<decltype(vectors)::value, false>(matrix, lit, first, table, lanes);
        else if (asked != 0)
            CorrectionPass<decltype(vectors)::value, true>(matrix, lit, first, table, lanes);
    });
}

} // namespace

const KernelSet Kernels = {
    .QuickSigmoids = QuickSigmoids,
    .AddTo16 = AddTo16,
    .NotZeros = NotZeros,
    .ExactSums8 = ExactSums8,
    .ExactSumScalar = ExactSumScalar,
    .PaletteSums = PaletteSums,
    .RoughSum = RoughSum,
    .AddToRow = AddToRow,
    .ExpandPalette = ExpandPalette,
    .ColumnSums = ColumnSums,
    .ColumnRoughSums = ColumnRoughSums,
    .ColumnCorrections = ColumnCorrections,
};
