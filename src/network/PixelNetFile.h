#pragma once

#include "network/PixelNet.h"

#include <QByteArray>
#include <QString>

// A network file: 1024 little-endian doubles, one per neuron, 8192 bytes.
constexpr qsizetype NetFileSize = TNet::Size * 8;

// The name the save command writes to: chosen unchanged when it holds a "."
// anywhere (in a folder's name too), otherwise chosen followed by ".net".
QString NetFileName(const QString &chosen);

// The value the file holds for a neuron with the 1024 weights given: their
// mean, the sum of the weights as TNeuron::Output forms it with every input
// 1.0, divided by 1024. As all inputs of a neuron always hold one value, a
// neuron whose 1024 weights all take this value gives the same outputs, up to
// the last bit of the sum.
double NetFileValue(const double *weights);

// Writes the 1024 values of net (all neurons present) to fileName. The file
// is replaced as a whole only once all of it is written; on failure raises
// EInOutError and leaves an existing file as it was.
void SaveNet(const TNet &net, const QString &fileName);

// Gives record k of data to every weight of neuron k + 1; bytes after the
// first 8192 are not looked at. Shorter data raises EInOutError 100 and
// changes no neuron.
void LoadNetFromBytes(TNet &net, const QByteArray &data);

// Reads the first 8192 bytes of fileName and gives record k to every weight
// of neuron k + 1. A name that is no existing file loads nothing, silently; a
// shorter file or any failure raises EInOutError and changes no neuron.
void LoadNet(TNet &net, const QString &fileName);
