/*
 * Stores each neuron as a single number, the mean of its weights, and restores it by giving that
 * number to all of them, so saving and loading flattens any differences within a neuron.
 */
#include "network/PixelNetFile.h"

#include "platform/FileIO.h"

#include <QtEndian>

QString NetFileName(const QString &chosen)
{
    return chosen.contains(u'.') ? chosen : chosen + QStringLiteral(".net");
}

double NetFileValue(const double *weights)
{
    double sum = +0.0;
    // Every step is rounded to double before the next, so the order of the weights can affect the
    // last bits.
    for (int i = 0; i < TNeuron::Size; ++i)
        sum = static_cast<double>(1.0L * weights[i] + sum);
    return sum / TNeuron::Size;
}

void SaveNet(const TNet &net, const QString &fileName)
{
    QByteArray data(NetFileSize, '\0');
    // Neuron 3 goes to byte offset 16.
    for (int i = 1; i <= TNet::Size; ++i)
        qToLittleEndian(NetFileValue(net.Weights(i)), data.data() + 8 * (i - 1));
    WriteFileReplacing(fileName, data);
}

void LoadNetFromBytes(TNet &net, const QByteArray &data)
{
    if (data.size() < NetFileSize)
        throw EInOutError(100);
    for (int i = 1; i <= TNet::Size; ++i) {
        const double value = qFromLittleEndian<double>(data.constData() + 8 * (i - 1));
        for (int j = 1; j <= TNeuron::Size; ++j)
            net.SetWeight(i, j, value);
    }
}

void LoadNet(TNet &net, const QString &fileName)
{
    if (!FileExists(fileName))
        return;
    LoadNetFromBytes(net, ReadFileHead(fileName, NetFileSize));
}
