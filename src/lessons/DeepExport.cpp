/*
 * Turns the deep network's flat parameter vector into CSV text, cutting it into named layers by
 * their first offsets.
 */
#include "lessons/DeepExport.h"

#include "network/DeepNet.h"

#include <iterator>

QString DeepWeightsCsv(const std::vector<double> &parameters)
{
    using Net = TDeepNet;
    if (parameters.size() != std::size_t(Net::ParameterCount))
        return {};
    static const struct {
        const char *name;
        int first;
    } layers[] = {{"conv1_weights", Net::Conv1Weights},   {"conv1_biases", Net::Conv1Biases},
                  {"conv2_weights", Net::Conv2Weights},   {"conv2_biases", Net::Conv2Biases},
                  {"hidden_weights", Net::HiddenWeights}, {"hidden_biases", Net::HiddenBiases},
                  {"output_weights", Net::OutputWeights}, {"output_biases", Net::OutputBiases}};
    QString csv = QStringLiteral("layer,index,weight\n");
    csv.reserve(parameters.size() * 32);
    for (std::size_t l = 0; l < std::size(layers); ++l) {
        // A layer ends where the next one begins and the last at ParameterCount, so the table must
        // stay in ascending order of offsets.
        const int end = l + 1 < std::size(layers) ? layers[l + 1].first : Net::ParameterCount;
        const QString name = QString::fromLatin1(layers[l].name);
        // The running offset n finds the value, while the row shows n less the layer's first; 17
        // significant digits are enough to restore any double.
        for (int n = layers[l].first; n < end; ++n)
            csv += name + u',' + QString::number(n - layers[l].first) + u','
                   + QString::number(parameters[std::size_t(n)], 'g', 17) + u'\n';
    }
    return csv;
}
