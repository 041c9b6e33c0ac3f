#include "network/Neuron.h"

#include "platform/Exception.h"
#include "platform/Random.h"
#include "platform/Refusals.h"

#include <QCoreApplication>
#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>

// Faults follow the x87 rules of the extended format, with invalid operation,
// division by zero and overflow raising and underflow and inexact results
// passing silently. Values that are not finite can only come from outside
// (a network file or a caller), and every fault leaves a NaN or an infinity
// behind that the arithmetic carries to the end: a finite result therefore
// proves that no step faulted. The loops run plain and only a non-finite
// result is replayed step by step through the checked operations below, which
// find the first fault without relying on floating-point status flags that
// the optimiser may reorder.
namespace {

bool isSignalling(double v)
{
    constexpr std::uint64_t quietBit = std::uint64_t(1) << 51;
    return std::isnan(v) && (std::bit_cast<std::uint64_t>(v) & quietBit) == 0;
}

// Loading a double operand: a signalling NaN is an invalid operation.
long double load(double v)
{
    if (isSignalling(v))
        throw EInvalidOp();
    return v;
}

long double multiply(long double a, long double b)
{
    if ((a == 0 && std::isinf(b)) || (std::isinf(a) && b == 0))
        throw EInvalidOp();
    return a * b;
}

long double add(long double a, long double b)
{
    if (std::isinf(a) && std::isinf(b) && std::signbit(a) != std::signbit(b))
        throw EInvalidOp();
    return a + b;
}

// Rounding to a stored double: a finite value beyond the double range overflows.
double store(long double v)
{
    const double d = static_cast<double>(v);
    if (std::isinf(d) && !std::isinf(v))
        throw EOverflow();
    return d;
}

// The weighted sum step by step, raising the first fault.
double checkedWeightedSum(const double *inputs, const double *weights)
{
    double sum = +0.0;
    for (int i = 0; i < TNeuron::Size; ++i)
        sum = store(add(multiply(load(inputs[i]), load(weights[i])), sum));
    return sum;
}

} // namespace

TNeuron::TNeuron(double rate)
{
    for (double &weight : Weights)
        weight = Random(10);
    Rate = rate;
}

TNeuron::TNeuron(double rate, const double *weights)
{
    std::copy(weights, weights + Size, Weights);
    Rate = rate;
}

void TNeuron::SetInputs(double value)
{
    std::fill(std::begin(Inputs), std::end(Inputs), value);
}

void TNeuron::SetInputs(const double *values)
{
    std::copy(values, values + Size, Inputs);
}

void TNeuron::SetWeight(int index, double value)
{
    assert(index >= 1 && index <= Size);
    Weights[index - 1] = value;
}

double TNeuron::GetWeight(int index) const
{
    assert(index >= 1 && index <= Size);
    return Weights[index - 1];
}

double TNeuron::GetInput(int index) const
{
    assert(index >= 1 && index <= Size);
    return Inputs[index - 1];
}

double TNeuron::Output() const
{
    // The sum is rounded to a double after every step, not once at the end.
    double sum = +0.0;
    for (int i = 0; i < Size; ++i)
        sum = static_cast<double>(static_cast<long double>(Inputs[i]) * Weights[i] + sum);
    if (!std::isfinite(sum))
        sum = checkedWeightedSum(Inputs, Weights);
    return Sigmoid(sum);
}

double TNeuron::Sigmoid(double x)
{
    // The exponential splits its exponent into an integer and a fraction;
    // for an infinite x that split is inf - inf.
    if (isSignalling(x) || std::isinf(x))
        throw EInvalidOp();
    const long double e = std::exp(-static_cast<long double>(x));
    if (std::isinf(e))
        throw EOverflow();
    return static_cast<double>(1.0L / (1.0L + e));
}

bool TNeuron::Teach(double target)
{
    const double out = Output();
    // An ordered comparison with a NaN is an invalid operation, quiet or not.
    if (std::isnan(target) || std::isnan(out))
        throw EInvalidOp();
    if (target == out)
        return false;

    // Every weight is corrected with the error of the one output above.
    const long double error = static_cast<long double>(target) - out;
    try {
        for (int i = 0; i < Size; ++i) {
            double weight = static_cast<double>(
                static_cast<long double>(Rate) * Inputs[i] * error + Weights[i]);
            if (!std::isfinite(weight))
                weight = store(add(multiply(multiply(load(Rate), load(Inputs[i])), error),
                                   load(Weights[i])));
            Weights[i] = weight;
        }
    } catch (const Exception &) {
        // The weights before the failing one keep their corrections; it and
        // those after it keep their old values.
        throw ETeachingFault(
            QCoreApplication::translate("Neuron", "Ошибка при наказании сети.").toStdString());
    }
    return true;
}
