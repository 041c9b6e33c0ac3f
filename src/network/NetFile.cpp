/*
 * Stores a pixel network as one little-endian double per neuron, the mean of its weights. Loading
 * gives all 1024 weights of a neuron that one value, so differences between them do not survive a
 * save and load.
 */
#include "network/NetFile.h"

#include "platform/FileIO.h"

#include <QtEndian>

QString NetFileName(const QString &chosen)
{
    return chosen.contains(u'.') ? chosen : chosen + QStringLiteral(".net");
}

double NetFileValue(const TNeuron &neuron)
{
    double sum = +0.0;
    for (int i = 1; i <= TNeuron::Size; ++i)
        sum = static_cast<double>(1.0L * neuron.GetWeight(i) + sum);
    return sum / TNeuron::Size;
}

void SaveNet(const TNet &net, const QString &fileName)
{
    QByteArray data(NetFileSize, '\0');
    for (int i = 1; i <= TNet::Size; ++i)
        qToLittleEndian(NetFileValue(net[i]), data.data() + 8 * (i - 1));
    WriteFileReplacing(fileName, data);
}

void LoadNet(TNet &net, const QString &fileName)
{
    if (!FileExists(fileName))
        return;
    // The read is finished before the first weight changes, so an exception from it leaves net as
    // it was.
    const QByteArray data = ReadFileHead(fileName, NetFileSize);
    for (int i = 1; i <= TNet::Size; ++i) {
        const double value = qFromLittleEndian<double>(data.constData() + 8 * (i - 1));
        for (int j = 1; j <= TNeuron::Size; ++j)
            net[i].SetWeight(j, value);
    }
}
